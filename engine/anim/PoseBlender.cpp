/*
 * Blends the clips that play on one object during a frame. Each Add samples a clip and folds its
 * values into one entry per transform and property, and Apply then writes the entries out and
 * empties the list. Entries hold raw transform pointers between the two calls, so both belong in
 * the same evaluation.
 */
#include "engine/anim/PoseBlender.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace ff {

void PoseBlender::Add(Component& owner, const AnimationClip& clip, double localTime, float weight) {
    // A weight that is not a finite positive number would write NaN into the transforms.
    if (!(weight > 0) || !std::isfinite(weight)) return;
    const float t = static_cast<float>(localTime);
    for (const AnimationClipCurve& curve : clip.curves) {
        Transform* target = curve.path.empty() ? &owner.transform() : owner.transform().Find(curve.path);
        if (target == nullptr) {
            // The insert succeeds only for a new clip and path pair, so a broken curve does not
            // log every frame; the other curves still play.
            if (reported_.insert(clip.name + "|" + curve.path).second)
                owner.world().log().Error("clip '" + clip.name + "' animates '" + curve.path +
                                          "', which is not below " + owner.gameObject().DebugName() +
                                          ": fix the curve's path or add the object");
            continue;
        }
        const int property = static_cast<int>(curve.property);
        const Vector3 value = curve.Evaluate(t);
        Entry* entry = nullptr;
        for (Entry& e : entries_)
            if (e.target == target && e.property == property) entry = &e;
        if (entry == nullptr) entry = &entries_.emplace_back(Entry{target, property, Vector3::zero, {}, 0});
        const float total = entry->weight + weight;
        if (curve.property == ClipProperty::LocalRotation) {
            Quaternion q = Quaternion::Euler(value);
            // Rotations are averaged step by step, since they cannot be summed like vectors. With
            // weights 1, 1 and 2 the second turns the result 1/2 of the way towards itself, and
            // the third 2/4.
            entry->rotation = entry->weight == 0 ? q : Quaternion::Slerp(entry->rotation, q, weight / total);
        } else {
            entry->sum = entry->sum + value * weight;
        }
        entry->weight = total;
    }
}

void PoseBlender::Apply() {
    for (const Entry& e : entries_) {
        // A transform removed during the frame is no longer reachable from the owner; callers
        // apply in the same evaluation that found it.
        switch (static_cast<ClipProperty>(e.property)) {
            case ClipProperty::LocalPosition:
                // The divisor is above zero because Add turns away other weights before it makes
                // an entry. Values 2 and 6 at weights 1 and 3 give 20 / 4 = 5.
                e.target->SetLocalPosition(e.sum / e.weight);
                break;
            case ClipProperty::LocalRotation:
                e.target->SetLocalRotation(e.rotation);
                break;
            case ClipProperty::LocalScale:
                e.target->SetLocalScale(e.sum / e.weight);
                break;
        }
    }
    entries_.clear();
}

}  // namespace ff
