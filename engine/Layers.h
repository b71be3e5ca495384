#pragma once
// Names for object layers (what cameras draw and what pointer hit tests look at) and
// for sorting layers (the coarse draw order of renderers and canvases).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    // The layer index of a name; -1 when no layer has it. "Default" is 0, "UI" is 5.
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static void Define(int layer, std::string name);
    // A bit mask of the named layers (unknown names add nothing).
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr int32_t kEverything = -1;
};

class SortingLayers {
public:
    // Sorting layers in draw order, back to front; "Default" is always present.
    static void Set(std::vector<std::string> names);
    // The position of a sorting layer in the draw order; unknown names sort as "Default".
    static int IndexOf(std::string_view name);
    static const std::vector<std::string>& names();
};

}  // namespace engine
