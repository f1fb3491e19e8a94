#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEventSender.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/PoseBlender.h"
#include "engine/core/Behaviour.h"

namespace ff {

// Plays clips by name on its object: one at a time (Play), or blending from the playing ones
// to another (CrossFade). Clips advance, move their transforms and send their events in the
// animation phase after LateUpdate (see AnimationSystem), in scaled game time.
class Animation : public Behaviour {
    FF_CLASS(Animation, Behaviour)
public:
    Ref<AnimationClip> clip;  // the default clip, played on enabling when playAutomatically
    std::vector<Ref<AnimationClip>> clips;
    bool playAutomatically = true;

    // The default clip.
    bool Play();
    // Plays the named clip alone at full weight, stopping the others. A clip that is already
    // playing carries on from where it is (it does not restart). False (logged once per name)
    // for a name it does not have.
    bool Play(const std::string& name);
    // Fades the named clip in and every other playing clip out over `fadeLength` seconds; the
    // ones faded out stop. A clip already playing is not restarted, so asking every frame
    // simply lets the fade run.
    void CrossFade(const std::string& name, float fadeLength = 0.3f);
    // Plays the clip once nothing else plays (at once when nothing does).
    void PlayQueued(const std::string& name);
    void Stop();
    void Stop(const std::string& name);
    [[nodiscard]] bool IsPlaying(const std::string& name);
    [[nodiscard]] bool isPlaying();

    // The state of a clip by name; nullptr when it has none.
    [[nodiscard]] AnimationState* GetState(const std::string& name);
    [[nodiscard]] AnimationClip* GetClip(const std::string& name);
    // Adds a clip under a name of its own (the clip's name when empty).
    void AddClip(AnimationClip* newClip, const std::string& name = "");
    [[nodiscard]] int clipCount();

    void OnEnable() override;

    // One step of `seconds` of game time: advance, fade, pose, then the events passed.
    void Evaluate(double seconds);

private:
    void Sync();
    AnimationState* Lookup(const std::string& name, const char* call);
    void StopState(AnimationState& s);
    void StartState(AnimationState& s, float weight);

    struct Added {
        Ref<AnimationClip> clip;
        std::string name;
    };
    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<Added> added_;
    std::vector<AnimationClip*> synced_;  // the clips the states were made from
    std::vector<AnimationClip*> syncScratch_;
    std::string queued_;
    std::set<std::string> unknown_;
    PoseBlender pose_;
    AnimationEventSender sender_;
    bool registered_ = false;
    bool evaluating_ = false;
    bool warnedReentry_ = false;
    bool warnedSpeed_ = false;
    struct Hit {
        Ref<AnimationClip> clip;
        int index;
    };
    std::vector<AnimationClip::EventHit> scratch_;
    std::vector<Hit> hits_;
};

}  // namespace ff
