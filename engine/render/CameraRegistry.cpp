/*
 * Keeps a list of camera references in enabling order and answers lookups by filtering it on each
 * call. Entries may be dead, being destroyed or inactive, so the lookups test for that instead of
 * relying on Remove having run.
 */
#include "engine/render/CameraRegistry.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace ff {

CameraRegistry::CameraRegistry(World& world) : world_(world) {
    // The callback captures this, so the destructor has to clear it. The main camera is looked up
    // per call, so a change of tag or enabled state takes effect at once.
    world.pointerObjects().SetScreenRay(this, [this](const Vector3& screen) -> std::optional<Ray> {
        Camera* camera = main();
        if (camera == nullptr) return std::nullopt;
        return camera->ScreenPointToRay(screen);
    });
}

CameraRegistry::~CameraRegistry() {
    world_.pointerObjects().Clear(this);
}

void CameraRegistry::Add(Camera& camera) {
    for (const auto& c : cameras_)
        if (c.get() == &camera) return;
    cameras_.emplace_back(&camera);
}

void CameraRegistry::Remove(Camera& camera) {
    // Also sweeps out references whose camera is already gone.
    std::erase_if(cameras_, [&](const Ref<Camera>& c) { return c.get() == &camera || !c; });
}

Camera* CameraRegistry::main() const {
    for (const auto& ref : cameras_) {
        Camera* c = ref.get();
        if (c != nullptr && !c->destroying() && c->isActiveAndEnabled() && c->CompareTag("MainCamera"))
            return c;
    }
    return nullptr;
}

Camera* CameraRegistry::current() const {
    if (Camera* c = current_.get(); c != nullptr && !c->destroying() && c->isActiveAndEnabled()) return c;
    for (const auto& ref : cameras_) {
        Camera* c = ref.get();
        if (c != nullptr && !c->destroying() && c->isActiveAndEnabled()) return c;
    }
    return nullptr;
}

std::vector<Camera*> CameraRegistry::cameras() const {
    std::vector<Camera*> out;
    for (const auto& ref : cameras_) {
        Camera* c = ref.get();
        if (c != nullptr && !c->destroying() && c->isActiveAndEnabled()) out.push_back(c);
    }
    return out;
}

}  // namespace ff
