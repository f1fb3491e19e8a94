/*
 * Translates between layer names and indices through one constant table and packs layers into int
 * bit masks. Input that matches no layer gives a neutral result (-1, an empty name or 0) instead
 * of an error.
 */
#include "engine/data/Layers.h"

#include <array>

namespace ff {

namespace {
// Index -> name; "" is an unnamed layer. Project layers go in the free slots from 8 up.
constexpr std::array<std::string_view, Layers::kCount> kNames = {
    "Default",
    "TransparentFX",
    "Ignore Raycast",
    "",
    "Water",
    "UI",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Without this test an empty name would match the first unnamed slot.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (kNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return kNames[static_cast<std::size_t>(layer)];
}

int Layers::MaskOf(int layer) {
    if (layer < 0 || layer >= kCount) return 0;
    // Shifted as unsigned because layer 31 lands on the sign bit; its mask comes back as a
    // negative int.
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // "Default" (0) and "UI" (5) give 1 | 32 = 33. The test also keeps -1 from being used as a
        // shift count.
        if (layer >= 0) mask |= 1u << static_cast<unsigned>(layer);
    }
    return static_cast<int>(mask);
}

std::vector<std::string_view> Layers::Names() {
    std::vector<std::string_view> out;
    for (std::string_view n : kNames)
        if (!n.empty()) out.push_back(n);
    return out;
}

}  // namespace ff
