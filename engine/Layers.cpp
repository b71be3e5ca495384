/*
 * Keeps two name tables: fixed layer slots, whose index is also the bit in a mask, and an ordered
 * list of sorting layers, where the position is the value. Both are built on first use, so they
 * are ready whoever asks first.
 */
#include "engine/Layers.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& LayerNames() {
    static std::array<std::string, Layers::kCount> names = [] {
        std::array<std::string, Layers::kCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

std::vector<std::string>& SortingNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    const auto& n = LayerNames();
    // Unnamed slots never match, and of two slots with the same name the lower wins.
    for (int i = 0; i < kCount; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? LayerNames()[layer] : "";
}

void Layers::Define(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) LayerNames()[layer] = std::move(name);
}

int32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // Unknown names add no bit: with the initial names, "Default" and "UI" give 1 | 32 = 33.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return static_cast<int32_t>(mask);
}

void SortingLayers::Set(std::vector<std::string> names) {
    // IndexOf falls back on "Default", so it must be in the list. {"Back"} becomes {"Default",
    // "Back"}; a list that already names it keeps its order.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    SortingNames() = std::move(names);
}

int SortingLayers::IndexOf(std::string_view name) {
    const auto& n = SortingNames();
    auto it = std::find(n.begin(), n.end(), name.empty() ? std::string_view("Default") : name);
    if (it == n.end()) it = std::find(n.begin(), n.end(), "Default");
    return static_cast<int>(it - n.begin());
}

const std::vector<std::string>& SortingLayers::names() {
    return SortingNames();
}

}  // namespace engine
