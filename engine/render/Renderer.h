#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"

namespace ff {

// Base of everything drawn in the scene. Switched off (`enabled` false) it is not drawn.
//
// Materials: `sharedMaterials` are what the scene gave, usually library assets shared by
// many renderers. `material()` and `materials()` give this renderer copies of its own, made
// on first request and put in place of the shared ones, so changing them changes only this
// renderer; later requests return the same copies, which live as long as the renderer.
class Renderer : public Behaviour {
    FF_CLASS(Renderer, Behaviour)
public:
    std::vector<Ref<Material>> sharedMaterials;
    // Among renderers drawn in the same queue, higher orders draw later (over the others).
    int sortingOrder = 0;

    // The first material as given, or nullptr.
    [[nodiscard]] Material* sharedMaterial() const;
    // Puts the material in the first slot (an empty renderer gets one slot).
    void SetSharedMaterial(Material* material);
    // The first material as this renderer's own copy. Never nullptr: a renderer without any
    // material gets a default one of its own.
    [[nodiscard]] Material* material();
    // Every slot as this renderer's own copy (empty slots get a default material).
    [[nodiscard]] std::vector<Material*> materials();
    // Gives the renderer these materials as they are (no copy is made), like assigning shared ones.
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    void SetMaterials(const std::vector<Material*>& list);

    // The box in world space that holds what is drawn.
    [[nodiscard]] virtual Bounds bounds() const = 0;

protected:
    // The axis-aligned world box around a local box moved by a transform.
    static Bounds ToWorld(const Bounds& local, const Matrix4x4& localToWorld);

private:
    Material* OwnCopyOf(std::size_t slot);
    // A copy of a renderer gets copies of the original's own materials: they go with the
    // original, and the copy must keep its look.
    void CopiedFrom(const Component& original) override;
    [[nodiscard]] bool Owns(const Material* m) const;

    std::vector<std::unique_ptr<Material>> instances_;
};

}  // namespace ff
