#pragma once
// Typed reads of the members of an asset's JSON. A value of the wrong type throws a
// JsonFieldError whose text names the key by its path in the file ("items/TapBtn/volume"),
// so the reader can report file and key in one line instead of letting the library's
// type error (which names neither) end the program.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// A member of the wrong type; what() is "\"path/key\" is not <what was expected>".
class JsonFieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The reads; each names the key it failed on by its path below `where`.
struct JsonFields {
    // "where/key", or "key" at the top of the file.
    static std::string Join(std::string_view where, std::string_view key) {
        return where.empty() ? std::string(key) : std::string(where) + "/" + std::string(key);
    }

    [[noreturn]] static void Fail(std::string_view path, std::string_view expected) {
        throw JsonFieldError("\"" + std::string(path) + "\" is not " + std::string(expected));
    }

    // The value itself as T; a JsonFieldError naming `path` when it is of another type. Whole
    // numbers must fit the type.
    template <class T, class J>
    static T As(const J& value, std::string_view path) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!value.is_boolean()) Fail(path, "true or false");
            return value.template get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            if (!value.is_number_integer()) Fail(path, "a whole number");
            if (value.is_number_unsigned()) {
                const auto v = value.template get<uint64_t>();
                if (v > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                    Fail(path, "a whole number in range");
                return static_cast<T>(v);
            }
            const auto v = value.template get<int64_t>();
            if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (v > 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                Fail(path, "a whole number in range");
            return static_cast<T>(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!value.is_number()) Fail(path, "a number");
            return value.template get<T>();
        } else {
            static_assert(std::is_same_v<T, std::string>, "As reads bool, numbers and text");
            if (!value.is_string()) Fail(path, "a text");
            return value.template get<std::string>();
        }
    }

    // The member `key` of the object `node` as T; the fallback when it is absent.
    template <class T, class J>
    static T Get(const J& node, std::string_view key, T fallback, std::string_view where = {}) {
        if (!node.is_object()) return fallback;
        auto it = node.find(key);
        if (it == node.end()) return fallback;
        return As<T>(*it, Join(where, key));
    }

    // Text members read with a literal fallback: Get(node, "clip", "", where).
    template <class J>
    static std::string Get(const J& node, std::string_view key, const char* fallback,
                           std::string_view where = {}) {
        return Get<std::string>(node, key, std::string(fallback), where);
    }

    // The member `key` as a list (an empty one when absent); a JsonFieldError when it is something else.
    template <class J>
    static const J& List(const J& node, std::string_view key, std::string_view where = {}) {
        static const J empty = J::array();
        if (!node.is_object()) return empty;
        auto it = node.find(key);
        if (it == node.end()) return empty;
        if (!it->is_array()) Fail(Join(where, key), "a list");
        return *it;
    }

    // The member `key` as an object (an empty one when absent); a JsonFieldError when it is something else.
    template <class J>
    static const J& Object(const J& node, std::string_view key, std::string_view where = {}) {
        static const J empty = J::object();
        if (!node.is_object()) return empty;
        auto it = node.find(key);
        if (it == node.end()) return empty;
        if (!it->is_object()) Fail(Join(where, key), "an object");
        return *it;
    }
};

}  // namespace engine
