#pragma once
// The one form of a late-bound service. A lower layer declares what it needs of a higher one
// as a struct of std::function members with a `seamName`; app/ installs the calls once at start
// and tests install fakes the same way. A call whose member was never installed logs an error
// the first time and answers the result type's default, so a missing wire-up shows in the log
// instead of silently doing nothing.
//
//   struct TableServices {
//       static constexpr const char* seamName = "TableServices";
//       std::function<void(const std::string&)> playSound;
//   };
//   engine::Seam<TableServices>::Install(services);
//   engine::Seam<TableServices>::Call<&TableServices::playSound>("PlaceCard");
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/Log.h"

namespace engine {

namespace seam_detail {
// The member's name as the compiler spells the template argument ("playSound"), for the log.
template <auto M>
std::string_view MemberName() {
    std::string_view f = __PRETTY_FUNCTION__;
    size_t at = f.find("M = ");
    if (at == std::string_view::npos) return "a call";
    f.remove_prefix(at + 4);
    f = f.substr(0, f.find_first_of(";]"));
    if (size_t colons = f.rfind("::"); colons != std::string_view::npos) f.remove_prefix(colons + 2);
    return f;
}

template <class T>
struct FunctionOf;
template <class S, class R, class... Args>
struct FunctionOf<std::function<R(Args...)> S::*> {
    using Result = R;
};
}  // namespace seam_detail

template <class S>
class Seam {
public:
    // Installs (or replaces) every call of the service.
    static void Install(S calls) {
        Slot() = std::move(calls);
        sInstalled = true;
        ++sGeneration;
    }
    // Forgets the calls (tests, shutdown); the next unset call logs again.
    static void Uninstall() {
        Slot() = S{};
        sInstalled = false;
        ++sGeneration;
    }
    static bool IsInstalled() { return sInstalled; }
    // The installed calls (a default S when none were installed).
    static const S& Get() { return Slot(); }
    // Whether member M can be called: installed and set.
    template <auto M>
    static bool Has() {
        return static_cast<bool>(Slot().*M);
    }

    // Calls member M. Unset: one error line per member until the next Install, then the result's
    // default value.
    template <auto M, class... A>
    static typename seam_detail::FunctionOf<decltype(M)>::Result Call(A&&... args) {
        using R = typename seam_detail::FunctionOf<decltype(M)>::Result;
        auto& fn = Slot().*M;
        if (fn) return fn(std::forward<A>(args)...);
        static int loggedGeneration = -1;
        if (loggedGeneration != sGeneration) {
            loggedGeneration = sGeneration;
            Log::Error(std::string(S::seamName) + "." + std::string(seam_detail::MemberName<M>()) +
                       " was called but never installed");
        }
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    static S& Slot() {
        static S calls;
        return calls;
    }
    static inline bool sInstalled = false;
    static inline int sGeneration = 0;
};

}  // namespace engine
