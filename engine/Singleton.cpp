/*
 * Turns type names into dotted ones and keeps the list of resets that singleton types register.
 */
#include "engine/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {

std::string DottedTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> raw(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                               std::free);
    // When demangling fails, the raw type name is used instead.
    std::string name = status == 0 && raw ? raw.get() : type.name();
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
        name.replace(at, 2, ".");
    return name;
}

namespace singleton_core {

namespace {
std::vector<void (*)()>& Resets() {
    // Made on first use, so a registration during static initialisation finds it ready.
    static std::vector<void (*)()> resets;
    return resets;
}
}  // namespace

void RegisterReset(void (*reset)()) {
    Resets().push_back(reset);
}

void ResetAll() {
    for (auto reset : Resets()) reset();
}

}  // namespace singleton_core
}  // namespace engine
