#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

namespace ff {

// The named object layers (0..31), kept in one table in Layers.cpp: scene files name layers
// through it and physics builds its collision masks from it. Masks are ints with bit n for
// layer n, so game fields can hold them.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kEverything = -1;

    // -1 for a name not in the table.
    [[nodiscard]] static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or an index outside 0..31.
    [[nodiscard]] static std::string_view LayerToName(int layer);
    // The bit of one layer; 0 outside 0..31.
    [[nodiscard]] static int MaskOf(int layer);
    // The mask of several named layers; unknown names add nothing.
    [[nodiscard]] static int GetMask(std::initializer_list<std::string_view> names);
    // The named layers in index order, for messages.
    [[nodiscard]] static std::vector<std::string_view> Names();
};

}  // namespace ff
