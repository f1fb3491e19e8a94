#pragma once

#include <functional>

#include "addons/tween/Ease.h"
#include "addons/tween/Tween.h"
#include "engine/math/Vector3.h"

namespace ff {

class Camera;
class Graphic;
class Image;
class Object;
class Transform;

// Game code's tweens. Each starts from the target's value when the tween starts (after its
// delay) and runs in scaled game time with the default ease unless told otherwise, in the
// world of its target (or owner):
//
//   Tweens::ScaleY(blade, 1, lightSpeed).WhenStarted([this] { PlayHum(); });
//   Tweens::FieldOfView(camera, 40, 1).SetEase(Ease::InExpo);
//
// Several tweens may run on the same target and field at once; each writes its value in turn
// (the newest last). Durations below 0 count as 0: such a tween ends on its first update.
struct Tweens {
    // World position.
    static Tween Move(Transform& target, const Vector3& to, float seconds);
    static Tween MoveLocal(Transform& target, const Vector3& to, float seconds);
    // Local scale: the whole vector, all three axes to one value, or one axis alone.
    static Tween Scale(Transform& target, const Vector3& to, float seconds);
    static Tween Scale(Transform& target, float to, float seconds);
    static Tween ScaleX(Transform& target, float to, float seconds);
    static Tween ScaleY(Transform& target, float to, float seconds);
    static Tween ScaleZ(Transform& target, float to, float seconds);
    // Swings the local scale out by `punch` and back about where it started, `vibrato` swings
    // a second, each swing back past the start scaled by `elasticity` (0..1: 0 never goes
    // below the start, 1 as far below as above), dying away to end exactly on the start.
    // Linear unless an ease is set.
    static Tween PunchScale(Transform& target, const Vector3& punch, float seconds, int vibrato = 10,
                            float elasticity = 1);

    // The alpha of an interface graphic's colour (an image, a text), the rest of it untouched.
    static Tween Fade(Graphic& target, float alpha, float seconds);
    // An image's fill amount (drawn clamped to 0..1 by the image; the tween does not clamp).
    static Tween Fill(Image& target, float amount, float seconds);

    static Tween FieldOfView(Camera& target, float to, float seconds);
    static Tween OrthographicSize(Camera& target, float to, float seconds);

    // Anything else, through a getter (read once, when the tween starts) and a setter, on
    // behalf of `owner`: the object the functions touch. The tween ends quietly with it and
    // counts as one of its tweens for CancelAll / FinishAll.
    static Tween Float(Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
                       float seconds);
    static Tween Vector(Object& owner, std::function<Vector3()> get, std::function<void(const Vector3&)> set,
                        const Vector3& to, float seconds);

    // Ends every tween on `target` (for a game object: on any of its components, or linked
    // to it), without or with completing them. Returns how many.
    static int CancelAll(Object& target);
    static int FinishAll(Object& target);
    [[nodiscard]] static bool IsTweening(Object& target);
};

}  // namespace ff
