#pragma once

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"

namespace ff {

// The playing state of one clip of an Animation component: its time, speed, weight and
// whether it plays. Owned by the component; a pointer to it stays valid until the clip leaves
// the component's clips (or the component goes), so look it up again after changing them.
class AnimationState {
public:
    AnimationState(AnimationClip* clip, std::string name) : clip_(clip), name_(std::move(name)) {}

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] AnimationClip* clip() const { return clip_.get(); }
    [[nodiscard]] float length() const { return clip_ ? clip_->length : 0.0f; }

    // Seconds since the clip started, unwrapped: a looping clip counts on past its length.
    [[nodiscard]] float time() const { return static_cast<float>(time_); }
    void SetTime(float seconds) {
        time_ = seconds;
        fresh_ = false;
    }
    // Time over length (1 is one pass).
    [[nodiscard]] float normalizedTime() const;
    void SetNormalizedTime(float value) { SetTime(value * length()); }

    float speed = 1;

    [[nodiscard]] float weight() const { return weight_; }
    void SetWeight(float weight) {
        weight_ = weight;
        targetWeight_ = weight;
    }
    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

private:
    friend class Animation;

    Ref<AnimationClip> clip_;
    std::string name_;
    double time_ = 0;
    float weight_ = 0;
    float targetWeight_ = 0;
    float fadeRate_ = 0;  // weight per second towards targetWeight_
    bool enabled_ = false;
    bool stopWhenFaded_ = false;  // fading out: stops once its weight reaches 0
    bool fresh_ = false;          // started this frame: shows time 0 and sends events at 0
};

}  // namespace ff
