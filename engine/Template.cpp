/*
 * Builds a tree of game objects from a JSON template. Template finds the JSON and hands it to a
 * Builder, which creates each object, places it, and adds its components through the functions
 * registered for their type names. Those functions read their values through TemplateProps, which
 * remembers the keys asked for so that the rest can be reported as unknown. References to other
 * objects are collected on the way and resolved once the whole tree exists. A malformed tree is
 * destroyed and answers null, while a component property of the wrong type is logged and skipped.
 * Types have to be registered before a template that uses them is built.
 */
#include "engine/Template.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// How to make and fill one component type. The builder calls add unchecked, so it has to be set;
// apply may be empty for a type that reads no properties.
struct TypeEntry {
    ComponentRegistry::AddFn add;
    ComponentRegistry::ApplyFn apply;
};

// Made on first use, so types can register from static initialisers in any order. The transparent
// comparator lets a string_view be looked up without building a string.
std::map<std::string, TypeEntry, std::less<>>& Types() {
    static std::map<std::string, TypeEntry, std::less<>> types;
    return types;
}

// "Type.key" pairs already reported, so a template used a thousand times logs once.
void WarnOnce(const std::string& type, const std::string& key, const std::string& message,
              LogLevel level = LogLevel::Warning) {
    // Shared by all templates for the whole run, so the log names the first template that showed a
    // pair.
    static std::set<std::string> warned;
    if (warned.insert(type + "." + key).second) Log::Write(level, message);
}

bool IsNumber(const Json& j) {
    return j.is_number();
}

// Reads an array by position or an object by names. The first need values must be there; a missing
// optional one leaves its slot in out as the caller preset it. With need 2 and optional 1, [5, 6]
// fills two slots and keeps the third, while one or four elements are refused. A failure may come
// after some slots were written, so callers pass a scratch array and copy it on success.
bool ReadFloats(const Json& j, float* out, size_t need, size_t optional, const char* const* names) {
    if (j.is_array()) {
        if (j.size() < need || j.size() > need + optional) return false;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!IsNumber(j[i])) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        for (size_t i = 0; i < need + optional; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) {
                if (i < need) return false;
                continue;
            }
            if (!IsNumber(*it)) return false;
            out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Thrown inside the builder for a malformed tree; caught in FromJson.
struct Malformed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Makes one tree and is then done with: mReferences gathers over the run and is not emptied. The
// source text serves the log messages.
class Builder {
public:
    Builder(std::string source) : mSource(std::move(source)) {}

    GameObject* Run(const Json& tree, GameObject* parent) {
        GameObject* root = nullptr;
        try {
            if (!tree.is_object()) throw Malformed("the template is not a JSON object");
            bool active = true;
            // The root's own active flag comes back through the pointer instead of being applied,
            // because the root has to stay inactive until the end.
            root = Create(tree, parent, "", &active);
            root->SetActive(false);  // nothing wakes until the whole tree has its values
            Fill(tree, root, root->name());
            // Resolved after Fill, so a reference may name an object that stands later in the
            // tree. Paths start below the root and an empty one means the root itself. The setter
            // runs even when nothing was found, and then gets null.
            for (auto& [path, set] : mReferences) {
                GameObject* target = path.empty() ? root : root->FindChild(path);
                if (!target)
                    Log::Warning("template " + mSource + ": no object \"" + path + "\" for a reference");
                set(target);
            }
            root->SetActive(active);
            return root;
        } catch (const Malformed& e) {
            Log::Error("template " + mSource + ": " + e.what());
        } catch (const std::exception& e) {
            Log::Error("template " + mSource + ": " + e.what());
        }
        // No caller sees a half-built tree. When Create itself threw for the root, there is
        // nothing to destroy yet.
        if (root) GameObject::DestroyImmediate(root);
        return nullptr;
    }

private:
    // The answer points into node, so it is good for as long as that JSON is neither changed nor
    // freed.
    static const Json* Member(const Json& node, const char* key) {
        auto it = node.find(key);
        return it == node.end() ? nullptr : &*it;
    }

    // Checks name and active before making the object, so a throw here leaves no stray object
    // behind. A node without them becomes an active "GameObject".
    GameObject* Create(const Json& node, GameObject* parent, const std::string& where, bool* activeOut) {
        std::string name = "GameObject";
        if (const Json* n = Member(node, "name")) {
            if (!n->is_string()) throw Malformed("\"name\" is not a text at " + Where(where));
            name = n->get<std::string>();
        }
        bool active = true;
        if (const Json* a = Member(node, "active")) {
            if (!a->is_boolean())
                throw Malformed("\"active\" is not true or false at " + Where(where + name));
            active = a->get<bool>();
        }
        GameObject* go = GameObject::Create(name, parent);
        if (activeOut)
            *activeOut = active;
        else
            go->SetActive(active);
        return go;
    }

    std::string Where(const std::string& path) const {
        return path.empty() ? "the root" : "\"" + path + "\"";
    }

    // Applies a node depth first: its own keys in JSON order, then its components, then each child
    // in full. The path serves messages and starts with the root's name, so child "B" of root "A"
    // is "A/B".
    void Fill(const Json& node, GameObject* go, const std::string& path) {
        for (const auto& [key, value] : node.items()) {
            // Name and active were used by Create; components and children are taken below,
            // whatever their place in the JSON.
            if (key == "name" || key == "active" || key == "components" || key == "children") continue;
            if (key == "layer") {
                if (!value.is_number_integer())
                    throw Malformed("\"layer\" is not an integer at " + Where(path));
                go->setLayer(value.get<int>());
            } else if (key == "tag") {
                if (!value.is_string()) throw Malformed("\"tag\" is not a text at " + Where(path));
                go->setTag(value.get<std::string>());
            } else if (key == "transform") {
                ApplyTransform(value, go, path);
            } else if (key == "rect") {
                ApplyRect(value, go, path);
            } else {
                WarnOnce("(object)", key,
                         "template " + mSource + ": unknown object key \"" + key + "\" at " + Where(path));
            }
        }
        // An apply function finds layer, tag and placement already set, but the children listed in
        // this node do not exist yet; it reaches them with ReadReference.
        if (const Json* comps = Member(node, "components")) {
            if (!comps->is_array()) throw Malformed("\"components\" is not a list at " + Where(path));
            for (const Json& c : *comps) AddComponent(c, go, path);
        }
        if (const Json* kids = Member(node, "children")) {
            if (!kids->is_array()) throw Malformed("\"children\" is not a list at " + Where(path));
            for (const Json& k : *kids) {
                if (!k.is_object())
                    throw Malformed("\"children\" holds a child that is not a JSON object at " + Where(path));
                GameObject* child = Create(k, go, path + "/", nullptr);
                Fill(k, child, path + "/" + child->name());
            }
        }
    }

    // A setter is called just for a key that is present and well formed, so a partial "transform"
    // leaves the other values as the object was created with.
    void ApplyTransform(const Json& value, GameObject* go, const std::string& path) {
        if (!value.is_object()) throw Malformed("\"transform\" is not a JSON object at " + Where(path));
        TemplateProps props(value, "Transform", Where(path) + " in " + mSource);
        Transform* t = go->transform();
        Vec3 v = t->localPosition();
        if (props.Read("position", v)) t->setLocalPosition(v);
        v = t->localEulerAngles();
        if (props.Read("rotation", v)) t->setLocalEulerAngles(v);
        v = t->localScale();
        if (props.Read("scale", v)) t->setLocalScale(v);
        ReportUnread(props);
    }

    void ApplyRect(const Json& value, GameObject* go, const std::string& path) {
        if (!value.is_object()) throw Malformed("\"rect\" is not a JSON object at " + Where(path));
        auto* rect = go->GetComponent<RectTransform>();
        if (!rect) rect = go->AddComponent<RectTransform>();
        TemplateProps props(value, "RectTransform", Where(path) + " in " + mSource);
        Vec2 v;
        // The order of these reads is fixed here and not by the JSON: anchors and pivot first, and
        // "size" after "sizeDelta", so it has the last word when both are given. Each current
        // value is fetched right before its read and so reflects the setters above it.
        if (props.Read("anchorMin", v = rect->anchorMin())) rect->setAnchorMin(v);
        if (props.Read("anchorMax", v = rect->anchorMax())) rect->setAnchorMax(v);
        if (props.Read("pivot", v = rect->pivot())) rect->setPivot(v);
        if (props.Read("sizeDelta", v = rect->sizeDelta())) rect->setSizeDelta(v);
        if (props.Read("size", v = rect->size())) rect->setSize(v);
        if (props.Read("anchoredPosition", v = rect->anchoredPosition())) rect->setAnchoredPosition(v);
        bool fills = false;
        if (props.Read("fillsWindow", fills)) rect->setFillsWindow(fills);
        ReportUnread(props);
    }

    void AddComponent(const Json& c, GameObject* go, const std::string& path) {
        if (!c.is_object())
            throw Malformed("\"components\" holds a component that is not a JSON object at " + Where(path));
        const Json* type = Member(c, "type");
        if (!type || !type->is_string()) throw Malformed("a component has no \"type\" at " + Where(path));
        const std::string typeName = type->get<std::string>();
        auto& types = Types();
        auto it = types.find(typeName);
        // An unknown type ends the whole build, unlike an unknown property, which costs a warning.
        if (it == types.end())
            throw Malformed("unknown component type \"" + typeName + "\" at " + Where(path));
        const TypeEntry entry = it->second;  // an apply may register more types
        Component* component = entry.add(*go);
        if (!component)
            throw Malformed("component \"" + typeName + "\" could not be added at " + Where(path));
        TemplateProps props(c, typeName, Where(path) + " in " + mSource);
        if (entry.apply) entry.apply(*component, props);
        ReportUnread(props);
        // The props end with this call, so their references move to the builder, which resolves
        // them in Run.
        for (auto& ref : props.TakeReferences()) mReferences.push_back(std::move(ref));
    }

    // Has to follow the reads, since a key counts as known once it was asked for. A key that an
    // apply function skips under some condition is therefore reported too.
    void ReportUnread(const TemplateProps& props) {
        for (const auto& key : props.Unread())
            WarnOnce(props.componentType(), key,
                     "template " + mSource + ": " + props.componentType() + " has no property \"" + key +
                         "\" (" + props.where() + ")");
    }

    std::string mSource;
    // Paths with their setters, in the order they were read.
    std::vector<std::pair<std::string, std::function<void(GameObject*)>>> mReferences;
};

}  // namespace

TemplateProps::TemplateProps(const Json& json, std::string componentType, std::string where)
    : mJson(json), mType(std::move(componentType)), mWhere(std::move(where)) {}

// Does not mark the key as read: one that is tested here and never read still turns up in Unread.
bool TemplateProps::Has(std::string_view key) const {
    return mJson.is_object() && mJson.contains(key);
}

// Finds a key and records it once as read, even if its value then proves to be of the wrong type,
// so that it is not reported as unknown as well. A key holding JSON null is present and gives a
// pointer, not null.
const Json* TemplateProps::Mark(std::string_view key) {
    if (!mJson.is_object()) return nullptr;
    auto it = mJson.find(key);
    if (it == mJson.end()) return nullptr;
    if (std::find(mRead.begin(), mRead.end(), key) == mRead.end()) mRead.emplace_back(key);
    return &*it;
}

void TemplateProps::WrongType(std::string_view key, const char* expected) const {
    // An error, not a warning: the start-up log keeps errors only, and a wrong type is a
    // designer's mistake to fix.
    std::string value;
    if (mJson.is_object())
        if (auto it = mJson.find(key); it != mJson.end()) value = it->dump();
    // A value of 41 characters or more is cut to 37 and three dots, 40 in all.
    if (value.size() > 40) value = value.substr(0, 37) + "...";
    const std::string message = "template: " + mType + "." + std::string(key) + " is not " + expected +
                                " but " + value + " (" + mWhere + ")";
    // The whole message is the key, so the same mistake at another place or with another value is
    // logged again.
    WarnOnce(mType, message, message, LogLevel::Error);
}

// Leaves the type check to the caller, but the key counts as read.
const Json* TemplateProps::Raw(std::string_view key) {
    return Mark(key);
}

// The pattern of the Read overloads: true means out was set. A missing key answers false silently,
// a wrong type answers false with an error in the log, and in both cases out keeps its value, so
// callers can preset a default.
bool TemplateProps::Read(std::string_view key, bool& out) {
    const Json* j = Mark(key);
    if (!j) return false;
    if (!j->is_boolean()) return WrongType(key, "true or false"), false;
    out = j->get<bool>();
    return true;
}

bool TemplateProps::Read(std::string_view key, int& out) {
    const Json* j = Mark(key);
    if (!j) return false;
    // Strict: 2 is taken, 2.0 is not.
    if (!j->is_number_integer()) return WrongType(key, "an integer"), false;
    out = j->get<int>();
    return true;
}

bool TemplateProps::Read(std::string_view key, float& out) {
    const Json* j = Mark(key);
    if (!j) return false;
    // Whole numbers are taken too, so 2 reads as 2.0.
    if (!j->is_number()) return WrongType(key, "a number"), false;
    out = j->get<float>();
    return true;
}

bool TemplateProps::Read(std::string_view key, double& out) {
    const Json* j = Mark(key);
    if (!j) return false;
    if (!j->is_number()) return WrongType(key, "a number"), false;
    out = j->get<double>();
    return true;
}

bool TemplateProps::Read(std::string_view key, std::string& out) {
    const Json* j = Mark(key);
    if (!j) return false;
    if (!j->is_string()) return WrongType(key, "a text"), false;
    out = j->get<std::string>();
    return true;
}

bool TemplateProps::Read(std::string_view key, Vec2& out) {
    const Json* j = Mark(key);
    if (!j) return false;
    static const char* const names[] = {"x", "y"};
    float v[2] = {out.x, out.y};
    if (!ReadFloats(*j, v, 2, 0, names)) return WrongType(key, "[x, y]"), false;
    out = {v[0], v[1]};
    return true;
}

bool TemplateProps::Read(std::string_view key, Vec3& out) {
    const Json* j = Mark(key);
    if (!j) return false;
    static const char* const names[] = {"x", "y", "z"};
    // A missing z becomes 0 and not the z of out: [3, 4] reads as (3, 4, 0).
    float v[3] = {out.x, out.y, 0};
    if (!ReadFloats(*j, v, 2, 1, names)) return WrongType(key, "[x, y, z]"), false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool TemplateProps::Read(std::string_view key, Color& out) {
    const Json* j = Mark(key);
    if (!j) return false;
    if (j->is_string()) {
        const std::string s = j->get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha stays 1 for the seven-character form. "#FF8000" gives 255/255 = 1, 128/255 =
            // about 0.5, 0 and alpha 1; nine characters fill all four parts and no more.
            float parts[4] = {0, 0, 0, 1};
            bool ok = true;
            for (size_t i = 1, p = 0; i < s.size(); i += 2, ++p) {
                const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                // The part computed from a bad digit is meaningless, but ok keeps it from reaching
                // out.
                if (hi < 0 || lo < 0) ok = false;
                parts[p] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {parts[0], parts[1], parts[2], parts[3]};
                return true;
            }
        }
        return WrongType(key, "a colour"), false;
    }
    static const char* const names[] = {"r", "g", "b", "a"};
    // Three numbers give an opaque colour, whatever alpha out had. Numbers are taken as they are,
    // neither clamped nor divided by 255.
    float v[4] = {out.r, out.g, out.b, 1};
    if (!ReadFloats(*j, v, 3, 1, names)) return WrongType(key, "a colour"), false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool TemplateProps::Read(std::string_view key, std::vector<std::string>& out) {
    const Json* j = Mark(key);
    if (!j) return false;
    // Every element is checked before out is cleared, so a bad list leaves it whole. An empty list
    // is valid and empties out.
    if (!j->is_array() || !std::all_of(j->begin(), j->end(), [](const Json& e) { return e.is_string(); }))
        return WrongType(key, "a list of texts"), false;
    out.clear();
    for (const Json& e : *j) out.push_back(e.get<std::string>());
    return true;
}

// Stores the path and the setter for the builder to run after the tree is filled, so whatever the
// setter captures must live until then. Without the key, or with a value that is not a text, the
// setter is never called.
void TemplateProps::ReadReference(std::string_view key, std::function<void(GameObject*)> set) {
    std::string path;
    if (Read(key, path)) mReferences.emplace_back(std::move(path), std::move(set));
}

std::vector<std::string> TemplateProps::Unread() const {
    std::vector<std::string> out;
    if (!mJson.is_object()) return out;
    // "type" is exempt because AddComponent takes it straight from the JSON without marking it.
    for (const auto& [key, value] : mJson.items())
        if (key != "type" && std::find(mRead.begin(), mRead.end(), key) == mRead.end()) out.push_back(key);
    return out;
}

// Registering a name again replaces its functions.
void ComponentRegistry::Register(std::string typeName, AddFn add, ApplyFn apply) {
    Types().insert_or_assign(std::move(typeName), TypeEntry{std::move(add), std::move(apply)});
}

bool ComponentRegistry::IsRegistered(std::string_view typeName) {
    return Types().find(typeName) != Types().end();
}

// Adds the component without applying any properties; null for a name that is not registered.
Component* ComponentRegistry::Add(std::string_view typeName, GameObject& go) {
    auto it = Types().find(typeName);
    return it == Types().end() ? nullptr : it->second.add(go);
}

GameObject* Template::Instantiate(std::string_view path, GameObject* parent) {
    auto asset = Resources::Load<JsonAsset>(path);
    if (!asset) {
        Log::Error("template: nothing to make at \"" + std::string(path) + "\"");
        return nullptr;
    }
    // The path doubles as the source name in the log messages.
    return FromJson(asset->json(), parent, path);
}

GameObject* Template::Instantiate(const JsonAsset& asset, GameObject* parent) {
    return FromJson(asset.json(), parent, asset.name());
}

GameObject* Template::FromJson(const Json& tree, GameObject* parent, std::string_view source) {
    return Builder(std::string(source)).Run(tree, parent);
}

}  // namespace engine
