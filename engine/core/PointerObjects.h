#pragma once

#include <functional>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace ff {

class GameObject;
class InputState;
class World;

// Sends OnMouseDown, OnMouseDrag and OnMouseUp to the behaviours of the object the pointer
// (mouse button 0, or the first finger) pressed. The modules that know cameras and colliders
// install the two halves of "what is under the pointer": the screen ray of the main camera,
// and the first object a ray hits. Without both, nothing is sent.
//
// The pressed object gets OnMouseDown on the press, OnMouseDrag every later frame the button
// stays down, and OnMouseUp on the release, wherever the pointer then is. An object destroyed
// or deactivated meanwhile gets nothing more.
class PointerObjects {
public:
    using ScreenRay = std::function<std::optional<Ray>(const Vector3& screenPoint)>;
    using RayPicker = std::function<GameObject*(const Ray& ray)>;

    // `owner` is the installing system; it clears its half when it goes.
    void SetScreenRay(const void* owner, ScreenRay fn);
    void SetRayPicker(const void* owner, RayPicker fn);
    void Clear(const void* owner);

    // Once a frame, after input is sampled and before Update.
    void Dispatch(World& world, const InputState& input);

    [[nodiscard]] GameObject* pressed() const { return pressed_.get(); }

private:
    GameObject* Pick(const Vector3& screenPoint) const;

    ScreenRay screenRay_;
    const void* screenRayOwner_ = nullptr;
    RayPicker picker_;
    const void* pickerOwner_ = nullptr;
    Ref<GameObject> pressed_;
};

}  // namespace ff
