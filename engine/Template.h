#pragma once
// Object templates: JSON trees of named objects with their components, made into scene
// objects under a parent. Windows, cards, fish and effects are templates, so layouts
// live in data and code finds children by name.
//
//   {"name": "TipsPopup", "active": true, "layer": 5, "tag": "",
//    "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//    "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
//             "anchoredPosition": [0, 0], "sizeDelta": [100, 100]},
//    "components": [{"type": "Image", "sprite": "UI/bg"}],
//    "children": [{"name": "Bg", ...}]}
//
// Components are added and given their properties while the new tree is inactive, so
// their Awake and OnEnable see the template's values.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {

class JsonAsset;

// One component's properties in a template. Every key read is marked; keys nobody
// read are logged once per component type. A value of the wrong type is logged and
// leaves the field as it was.
class TemplateProps {
public:
    TemplateProps(const nlohmann::ordered_json& json, std::string componentType, std::string where);

    bool Has(std::string_view key) const;
    // Each answers true when the key was there with a value of the right type.
    bool Read(std::string_view key, bool& out);
    bool Read(std::string_view key, int& out);
    bool Read(std::string_view key, float& out);
    bool Read(std::string_view key, double& out);
    bool Read(std::string_view key, std::string& out);
    bool Read(std::string_view key, Vec2& out);  // [x, y] or {"x":, "y":}
    bool Read(std::string_view key, Vec3& out);  // [x, y, z] or {"x":, "y":, "z":}; z may be left out
    bool Read(std::string_view key,
              Color& out);  // [r, g, b, a] (a may be left out) or "#RRGGBB" / "#RRGGBBAA"
    bool Read(std::string_view key, std::vector<std::string>& out);
    template <class E>
    requires std::is_enum_v<E>
    bool Read(std::string_view key, E& out) {
        int v = 0;
        if (!Read(key, v)) return false;
        out = static_cast<E>(v);
        return true;
    }
    // The raw value (null when absent); marks the key read.
    const nlohmann::ordered_json* Raw(std::string_view key);
    // An object of the same template by its path below the template's root ("" is the
    // root), handed to set once the whole tree exists; null (and a log line) when missing.
    void ReadReference(std::string_view key, std::function<void(GameObject*)> set);

    const std::string& componentType() const { return mType; }
    // Keys present and never read ("type" excepted).
    std::vector<std::string> Unread() const;
    // Where in which template these properties are, for log lines.
    const std::string& where() const { return mWhere; }
    // The references asked for, handed over to the template builder.
    using Reference = std::pair<std::string, std::function<void(GameObject*)>>;
    std::vector<Reference> TakeReferences() { return std::move(mReferences); }

private:
    const nlohmann::ordered_json* Mark(std::string_view key);
    void WrongType(std::string_view key, const char* expected) const;

    const nlohmann::ordered_json& mJson;
    std::string mType;
    std::string mWhere;
    std::vector<std::string> mRead;
    std::vector<Reference> mReferences;
};

// Component types that templates may name.
class ComponentRegistry {
public:
    using AddFn = std::function<Component*(GameObject&)>;
    using ApplyFn = std::function<void(Component&, TemplateProps&)>;

    // Replaces any earlier registration of that name.
    static void Register(std::string typeName, AddFn add, ApplyFn apply = nullptr);
    template <class T>
    static void Register(std::string typeName, std::function<void(T&, TemplateProps&)> apply = nullptr) {
        ApplyFn any;
        if (apply) any = [apply](Component& c, TemplateProps& p) { apply(static_cast<T&>(c), p); };
        Register(
            std::move(typeName), [](GameObject& go) -> Component* { return go.AddComponent<T>(); },
            std::move(any));
    }
    static bool IsRegistered(std::string_view typeName);
    // Adds a registered component without properties; null when the name is unknown.
    static Component* Add(std::string_view typeName, GameObject& go);
};

class Template {
public:
    // Loads the template resource at path (a JSON file under the assets folder) and makes
    // it under parent (the scene root when null). Answers the new root, or null with a log
    // line when the template is missing or malformed (nothing is left in the scene then).
    static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);
    static GameObject* Instantiate(const JsonAsset& asset, GameObject* parent = nullptr);
    // The same from a JSON tree; source names it in log lines.
    static GameObject* FromJson(const nlohmann::ordered_json& tree, GameObject* parent = nullptr,
                                std::string_view source = "template");
};

}  // namespace engine
