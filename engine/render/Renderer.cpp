/*
 * Keeps the material slots and makes private copies of what is in them when asked, and computes
 * world boxes for the derived renderers. A slot points either at a material owned elsewhere or at
 * one held in instances_; Owns tells the two apart. OwnCopyOf turns the first kind into the
 * second, and CopiedFrom does the same for slots that belonged to the renderer copied from.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

namespace ff {

FF_REGISTER(Renderer) {
    t.FF_FIELD(sharedMaterials).FF_FIELD(sortingOrder);
}

Material* Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
}

void Renderer::SetSharedMaterial(Material* m) {
    if (sharedMaterials.empty()) sharedMaterials.emplace_back();
    sharedMaterials[0] = m;
}

void Renderer::SetMaterials(const std::vector<Material*>& list) {
    // The slot count follows the list, so surplus slots go and a null entry stays as an empty
    // slot.
    sharedMaterials.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        sharedMaterials[i] = list[i];
}

bool Renderer::Owns(const Material* m) const {
    return std::any_of(instances_.begin(), instances_.end(), [&](const auto& own) { return own.get() == m; });
}

Material* Renderer::OwnCopyOf(std::size_t slot) {
    Material* current = sharedMaterials[slot].get();
    // Two slots with the same shared material still end up with a copy each, because the first
    // copy replaces only its own slot.
    if (current != nullptr && Owns(current)) return current;
    std::unique_ptr<Material> copy = current != nullptr ? current->Clone() : std::make_unique<Material>();
    if (current == nullptr) copy->SetId("(default instance)");
    Material* raw = copy.get();
    // Nothing here removes from instances_, so a pointer handed out earlier stays valid after its
    // slot is given another material.
    instances_.push_back(std::move(copy));
    sharedMaterials[slot] = raw;
    return raw;
}

void Renderer::CopiedFrom(const Component& original) {
    const auto* from = dynamic_cast<const Renderer*>(&original);
    if (from == nullptr) return;
    for (Ref<Material>& slot : sharedMaterials) {
        const Material* m = slot.get();
        // The slots must already hold the original's pointers at this point; materials the
        // original does not own stay shared.
        if (m == nullptr || !from->Owns(m)) continue;
        std::unique_ptr<Material> copy = m->Clone();
        slot = copy.get();
        instances_.push_back(std::move(copy));
    }
}

Material* Renderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.emplace_back();
    return OwnCopyOf(0);
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    out.reserve(sharedMaterials.size());
    for (std::size_t i = 0; i < sharedMaterials.size(); ++i)
        out.push_back(OwnCopyOf(i));
    return out;
}

Bounds Renderer::ToWorld(const Bounds& local, const Matrix4x4& m) {
    const Vector3 c = m.MultiplyPoint3x4(local.center);
    // Each world axis gets the absolute sum of what the local extents contribute to it.
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        float sum = 0;
        for (int col = 0; col < 3; ++col) {
            // Without the absolute value, terms of opposite sign would cancel and shrink the box.
            // Extents (1, 1, 0) turned 45 degrees about z give about 1.41 in x and y.
            const float a = m(row, col);
            sum += (a < 0 ? -a : a) * local.extents[col];
        }
        e[row] = sum;
    }
    return {c, e};
}

}  // namespace ff
