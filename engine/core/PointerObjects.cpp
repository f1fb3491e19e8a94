/*
 * Finds the object under the pointer by chaining two installed functions, a screen ray and a ray
 * picker, and sends it the press, drag and release callbacks. Dispatch keeps the pressed object in
 * a weak Ref between frames, so drags and the release go to it without picking again.
 */
#include "engine/core/PointerObjects.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/InputState.h"

namespace ff {

void PointerObjects::SetScreenRay(const void* owner, ScreenRay fn) {
    screenRayOwner_ = owner;
    screenRay_ = std::move(fn);
}

void PointerObjects::SetRayPicker(const void* owner, RayPicker fn) {
    pickerOwner_ = owner;
    picker_ = std::move(fn);
}

// Each half is cleared only while this owner still holds it, so a system that goes late leaves its
// successor's function in place.
void PointerObjects::Clear(const void* owner) {
    if (owner == screenRayOwner_) {
        screenRay_ = nullptr;
        screenRayOwner_ = nullptr;
    }
    if (owner == pickerOwner_) {
        picker_ = nullptr;
        pickerOwner_ = nullptr;
    }
}

GameObject* PointerObjects::Pick(const Vector3& screenPoint) const {
    if (!screenRay_ || !picker_) return nullptr;
    std::optional<Ray> ray = screenRay_(screenPoint);
    return ray ? picker_(*ray) : nullptr;
}

namespace {
// The behaviours of `go` that take the hook, taken first: a callback may add or remove some.
std::vector<Ref<Behaviour>> Listeners(GameObject& go, Hook hook) {
    std::vector<Ref<Behaviour>> out;
    for (Behaviour* b : go.GetComponents<Behaviour>())
        if (b->HasHook(hook)) out.emplace_back(b);
    return out;
}
}  // namespace

void PointerObjects::Dispatch(World& world, const InputState& input) {
    auto send = [&world](GameObject& go, Hook hook, const char* name, void (Behaviour::*fn)()) {
        for (const Ref<Behaviour>& ref : Listeners(go, hook)) {
            Behaviour* b = ref.get();
            // Checked again before each call, because an earlier listener may have destroyed or
            // disabled this one.
            if (b == nullptr || !b->isActiveAndEnabled()) continue;
            world.Guard(b, name, [b, fn] { (b->*fn)(); });
        }
    };
    if (input.GetMouseButtonDown(0)) {
        // A press on empty space stores null, so the drag and release that follow send nothing.
        pressed_ = Pick(input.mousePosition());
        if (GameObject* go = pressed_.get(); go != nullptr && go->activeInHierarchy())
            send(*go, kHookOnMouseDown, "OnMouseDown", &Behaviour::OnMouseDown);
        return;
    }
    GameObject* go = pressed_.get();
    if (go == nullptr) return;
    // The second test catches a release whose up event was not seen here. If press and release
    // fall in one frame, the press branch returns first and OnMouseUp goes out on the next frame,
    // when the button is no longer held.
    if (input.GetMouseButtonUp(0) || !input.GetMouseButton(0)) {
        // Cleared before sending, so pressed() is already empty inside OnMouseUp and an inactive
        // object is forgotten too.
        pressed_ = nullptr;
        if (go->activeInHierarchy()) send(*go, kHookOnMouseUp, "OnMouseUp", &Behaviour::OnMouseUp);
    } else if (go->activeInHierarchy()) {
        send(*go, kHookOnMouseDrag, "OnMouseDrag", &Behaviour::OnMouseDrag);
    }
}

}  // namespace ff
