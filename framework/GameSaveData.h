#pragma once
// Saved records as one compact JSON text per key in the preference store. Every Save
// flushes the store, so a record is durable the moment it is saved.
//
// Loading contains damage to the smallest part that holds it. A text that is not JSON, or
// not the record's shape, is logged, kept aside under key + ".corrupt" and answered as
// absent, so its owner starts that record from defaults. A record that reads but holds a bad
// entry (a list element or map entry that cannot be read) or a bad field loses only that
// entry, or that field takes its default; each loss is logged, the whole text is kept aside
// the same way, and the rest of the record is answered.
//
// Records describe their members with SAVE_RECORD_FIELDS(Type, member, ...) next to the
// type: members are written in that order and missing ones keep their defaults on load.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/Singleton.h"

// Records are written in declaration order; they are read through a key-sorted tree, so
// a map of a million members parses in n log n rather than by a scan per member.
using SaveJson = nlohmann::ordered_json;
using SaveReadJson = nlohmann::json;

// What one load of a record had to drop or replace: one line per entry or field.
class SaveDamage {
public:
    // The largest number a saved count may hold: far beyond any play, and far enough from
    // the int range that the game's arithmetic on it (a count times 6) cannot overflow.
    static constexpr int kMaxCount = 100'000'000;
    // The largest saved amount (coins, experience, stars); shown as an int, it still fits.
    static constexpr double kMaxAmount = 1e9;

    void Note(std::string what) { mNotes.push_back(std::move(what)); }
    // Says what became of the part the last note is about.
    void Then(std::string_view outcome) {
        if (!mNotes.empty()) mNotes.back() += "; " + std::string(outcome);
    }
    bool empty() const { return mNotes.empty(); }
    const std::vector<std::string>& notes() const { return mNotes; }

    // A loaded number outside [lo, hi] (or not finite) takes fallback, noted under name.
    template <class T>
    void Limit(T& value, T lo, T hi, std::string_view name, T fallback) {
        bool ok = value >= lo && value <= hi;
        if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
        if (ok) return;
        Note("\"" + std::string(name) + "\" holds " + nlohmann::json(value).dump() + ", outside " +
             nlohmann::json(lo).dump() + " to " + nlohmann::json(hi).dump() + "; it takes " +
             nlohmann::json(fallback).dump());
        value = fallback;
    }

private:
    std::vector<std::string> mNotes;
};

// A saved count moved by add, kept within 0 to SaveDamage::kMaxCount instead of wrapping round.
inline int AddToCount(int count, int add) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{count} + add, 0, SaveDamage::kMaxCount));
}

// A saved amount (coins, experience, stars) moved by add, kept within 0 to
// SaveDamage::kMaxAmount: the range a load accepts, so a balance earned is a balance loaded.
inline double AddToAmount(double amount, double add) {
    if (!std::isfinite(add)) return amount;
    return std::clamp(amount + add, 0.0, SaveDamage::kMaxAmount);
}

namespace saverecord {

// Where in a record a value sits, formatted only when something there is noted.
struct Where {
    const Where* parent = nullptr;
    std::string_view member;
    size_t index = 0;
    bool isIndex = false;
    std::string Text() const;
};

void NoteAt(SaveDamage& damage, const Where& at, std::string_view why);
std::string Shape(const SaveReadJson& v);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

// Reads v into out by the record rules. False, with the reason noted, when v is not of
// out's kind; a list drops only its unreadable elements, a record keeps its readable members.
template <class T>
bool ReadValue(const SaveReadJson& v, T& out, SaveDamage& damage, const Where& at) {
    auto fail = [&](std::string_view expected) {
        NoteAt(damage, at, "holds " + Shape(v) + ", expected " + std::string(expected));
        return false;
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (!v.is_boolean()) return fail("true or false");
        out = v.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> n{};
        if (!ReadValue(v, n, damage, at)) return false;
        out = static_cast<T>(n);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (v.is_number_unsigned()) {
            const auto n = v.get<uint64_t>();
            if (n > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                return fail("a smaller whole number");
            out = static_cast<T>(n);
            return true;
        }
        if (!v.is_number_integer()) return fail("a whole number");
        const auto n = v.get<int64_t>();
        if (n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            (std::is_signed_v<T> && n > static_cast<int64_t>(std::numeric_limits<T>::max())))
            return fail("a smaller whole number");
        out = static_cast<T>(n);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.is_number()) return fail("a number");
        const double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return fail("a finite number");
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.is_string()) return fail("a text");
        out = v.get<std::string>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!v.is_array()) return fail("a list");
        out.clear();
        out.reserve(v.size());
        // An element is all or nothing: half an order is worse than none.
        for (size_t i = 0; i < v.size(); ++i) {
            typename T::value_type e{};
            const size_t before = damage.notes().size();
            const bool read = ReadValue(v[i], e, damage, Where{&at, {}, i, true});
            if (read && damage.notes().size() == before)
                out.push_back(std::move(e));
            else
                damage.Then("the entry is dropped");
        }
        return true;
    } else {
        // A record described by SAVE_RECORD_FIELDS.
        if (!v.is_object()) return fail("an object");
        SaveRecordRead(v, out, damage, at);
        return true;
    }
}

// One member of a record: absent keeps the default quietly; present but unreadable takes
// the default and is noted.
template <class T>
void ReadMember(const SaveReadJson& j, const char* name, T& field, const T& fallback, SaveDamage& damage,
                const Where& parent) {
    auto it = j.find(name);
    if (it == j.end()) {
        field = fallback;
        return;
    }
    const Where at{&parent, name};
    if (it->is_null()) {
        NoteAt(damage, at, "is null; it takes its default");
        field = fallback;
        return;
    }
    if (!ReadValue(*it, field, damage, at)) {
        field = fallback;
        damage.Then("it takes its default");
    }
}

}  // namespace saverecord

#define SAVE_RECORD_READ_MEMBER(m) \
    ::saverecord::ReadMember(save_j, #m, save_t.m, save_default.m, save_damage, save_at);

#define SAVE_RECORD_FIELDS(Type, ...)                                                             \
    inline void to_json(nlohmann::ordered_json& nlohmann_json_j, const Type& nlohmann_json_t) {   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                  \
    }                                                                                             \
    inline void SaveRecordRead(const SaveReadJson& save_j, Type& save_t, SaveDamage& save_damage, \
                               const ::saverecord::Where& save_at) {                              \
        const Type save_default{};                                                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(SAVE_RECORD_READ_MEMBER, __VA_ARGS__))           \
    }

// The preference keys under which the player-state hub keeps the player's records.
struct SaveDataDefine {
    static constexpr const char* FishData = "FishData";
    static constexpr const char* ArchitectureData = "ArchitectureData";
    static constexpr const char* UserData = "UserData";
    static constexpr const char* SettingData = "SettingData";
    static constexpr const char* AdsMethodsData = "AdsMethodsData";
    static constexpr const char* StarBoxLimitData = "StarBoxLimitData";
};

class GameSaveData : public Singleton<GameSaveData> {
public:
    // Stores the JSON text of data under name and flushes the store.
    // The operations are static so a save still works while the scene is torn down,
    // when Instance() already answers null.
    template <class T>
    static void Save(const std::string& name, const T& data) {
        DefaultSave(name, data);
        Flush();
    }
    // Stores without a flush.
    template <class T>
    static void DefaultSave(const std::string& name, const T& data) {
        StoreText(name, ToText(data));
    }

    // The record under name; none for an absent key, "null", an empty text or a text that is
    // not JSON or not a T (the last two are also logged and kept aside: the game never writes
    // them). check(record, damage)
    // runs on what was read, to range-check it with damage.Limit; any damage is logged and
    // the text kept aside, and the repaired record is answered.
    template <class T, class Check>
    static std::optional<T> Load(const std::string& name, Check&& check) {
        const std::string text = GetData(name);
        if (text.empty()) {
            if (Exist(name)) KeepCorrupt(name, text, "an empty text");
            return std::nullopt;
        }
        const SaveReadJson json = SaveReadJson::parse(text, nullptr, false);
        if (json.is_discarded()) {
            KeepCorrupt(name, text, "not JSON");
            return std::nullopt;
        }
        if (json.is_null()) return std::nullopt;
        T value{};
        SaveDamage damage;
        if (!saverecord::ReadValue(json, value, damage, saverecord::Where{})) {
            KeepCorrupt(name, text, damage.notes().front());
            return std::nullopt;
        }
        check(value, damage);
        if (!damage.empty()) KeepDamaged(name, text, damage);
        return value;
    }
    template <class T>
    static std::optional<T> Load(const std::string& name) {
        return Load<T>(name, [](T&, SaveDamage&) {});
    }

    // The raw stored text, "" for an absent key.
    static std::string GetData(const std::string& name);
    static bool Exist(const std::string& name);

    // Logs the unreadable text of name and keeps it under name + ".corrupt". Owners that
    // read their records with their own rules call it too.
    static void KeepCorrupt(const std::string& name, const std::string& text, const std::string& why);
    // Logs each part of name's record that a load dropped or replaced, and keeps the whole
    // text under name + ".corrupt".
    static void KeepDamaged(const std::string& name, const std::string& text, const SaveDamage& damage);
    static std::string CorruptKey(const std::string& name) { return name + ".corrupt"; }

private:
    template <class T>
    static std::string ToText(const T& data) {
        return SaveJson(data).dump();
    }
    template <class T>
    static std::string ToText(const std::optional<T>& data) {
        return data ? SaveJson(*data).dump() : std::string("null");
    }
    static void StoreText(const std::string& name, const std::string& text);
    static void KeepText(const std::string& name, const std::string& text);
    static void Flush();
};
