/*
 * Plays the named clips of one component: starts, stops, queues and crossfades them, and blends
 * the running ones into a pose. Play, CrossFade and Stop only set times, weights and flags on the
 * states; Evaluate does the work later, moving time and fades, adding to the pose, applying it and
 * then sending the events it collected. Lookups by name go through Sync first, so the states match
 * the clip fields before one is picked.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace ff {

FF_REGISTER(Animation) {
    t.FF_FIELD(clip)
        .FF_FIELD(clips)
        .FF_FIELD(playAutomatically)
        .FF_OP_SIG(Play, bool(const std::string&))
        .FF_OP(PlayQueued)
        .FF_OP_SIG(Stop, void());
}

void Animation::OnEnable() {
    if (!registered_) {
        registered_ = true;
        world().GetSystem<AnimationSystem>().Add(*this);
    }
    // A clip still enabled from before carries on instead of restarting when the component is
    // enabled again.
    if (playAutomatically && clip && !isPlaying()) Play();
}

// Order matters: the default clip comes first, then the list, then added clips, and GetState
// returns the first match, so the default clip wins a shared name.
void Animation::Sync() {
    // The clip fields may be changed by code at any time; states follow them, keeping the
    // time and weight of clips that stay.
    std::vector<AnimationClip*>& now = syncScratch_;  // kept: asked on every call, it allocates once
    now.clear();
    if (clip) now.push_back(clip.get());
    for (const Ref<AnimationClip>& c : clips)
        if (c && std::find(now.begin(), now.end(), c.get()) == now.end()) now.push_back(c.get());
    if (now == synced_) return;
    synced_ = now;
    // States that match by clip and name move across at the same address, so pointers to them stay
    // valid; the unmatched ones are destroyed when old goes out of scope.
    std::vector<std::unique_ptr<AnimationState>> old = std::move(states_);
    states_.clear();
    auto keep = [&](AnimationClip* c, const std::string& name) {
        for (auto& s : old) {
            // Slots already moved out are null, hence the check on s.
            if (s && s->clip() == c && s->name() == name) {
                states_.push_back(std::move(s));
                return;
            }
        }
        states_.push_back(std::make_unique<AnimationState>(c, name));
    };
    for (AnimationClip* c : now)
        keep(c, c->name);
    for (const Added& a : added_)
        if (a.clip) keep(a.clip.get(), a.name);
}

AnimationState* Animation::GetState(const std::string& name) {
    Sync();
    for (auto& s : states_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Reports an unknown name once per component, whichever call asked first, so a Play repeated every
// frame does not flood the log.
AnimationState* Animation::Lookup(const std::string& name, const char* call) {
    AnimationState* s = GetState(name);
    if (s == nullptr && unknown_.insert(name).second)
        world().log().Error(std::string("Animation.") + call + ": " + gameObject().DebugName() +
                            " has no clip named '" + name + "': add it to the component's clips");
    return s;
}

AnimationClip* Animation::GetClip(const std::string& name) {
    AnimationState* s = GetState(name);
    return s != nullptr ? s->clip() : nullptr;
}

// One clip may be added under several names; only the same clip and name pair is ignored. An empty
// name takes the clip's own.
void Animation::AddClip(AnimationClip* newClip, const std::string& name) {
    if (newClip == nullptr) return;
    std::string n = name.empty() ? newClip->name : name;
    for (const Added& a : added_)
        if (a.name == n && a.clip.get() == newClip) return;
    added_.push_back(Added{Ref<AnimationClip>(newClip), n});
    synced_.push_back(nullptr);  // forces the states to be rebuilt
}

int Animation::clipCount() {
    Sync();
    return static_cast<int>(states_.size());
}

void Animation::StopState(AnimationState& s) {
    s.enabled_ = false;
    s.time_ = 0;
    s.weight_ = 0;
    s.targetWeight_ = 0;
    s.fadeRate_ = 0;
    s.stopWhenFaded_ = false;
    s.fresh_ = false;
}

void Animation::StartState(AnimationState& s, float weight) {
    s.enabled_ = true;
    s.time_ = 0;
    // Makes the next Evaluate show time 0 without advancing.
    s.fresh_ = true;
    s.weight_ = weight;
    s.targetWeight_ = weight;
    s.fadeRate_ = 0;
    s.stopWhenFaded_ = false;
}

bool Animation::Play() {
    if (!clip) {
        if (unknown_.insert("").second)
            world().log().Error("Animation.Play: " + gameObject().DebugName() +
                                " has no default clip: set the component's clip");
        return false;
    }
    return Play(clip->name);
}

bool Animation::Play(const std::string& name) {
    AnimationState* target = Lookup(name, "Play");
    if (target == nullptr) return false;
    for (auto& s : states_)
        if (s.get() != target && s->enabled_) StopState(*s);
    // A target already running keeps its time; only its weight is restored and any fade-out
    // cancelled.
    if (target->enabled_) {
        target->SetWeight(1);
        target->fadeRate_ = 0;
        target->stopWhenFaded_ = false;
    } else {
        StartState(*target, 1);
    }
    queued_.clear();
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
    AnimationState* target = Lookup(name, "CrossFade");
    if (target == nullptr) return;
    // Written as a negation so that NaN, like zero and negative lengths, becomes a plain Play and
    // never reaches the division.
    if (!(fadeLength > 0)) {
        Play(name);
        return;
    }
    // Weight per second: a fadeLength of 0.5 gives 2, so a step of 0.1 s moves a weight by 0.2 and
    // a full fade takes about five steps.
    const float rate = 1.0f / fadeLength;
    for (auto& s : states_) {
        if (s.get() == target || !s->enabled_) continue;
        s->targetWeight_ = 0;
        s->fadeRate_ = rate;
        s->stopWhenFaded_ = true;
    }
    // A target that is already running, even one fading out, fades up from its present weight and
    // time.
    if (!target->enabled_) StartState(*target, 0);
    target->stopWhenFaded_ = false;
    target->targetWeight_ = 1;
    target->fadeRate_ = target->weight_ < 1 ? rate : 0;
    queued_.clear();
}

// There is one waiting slot: a later call replaces the earlier name, and a successful Play or
// CrossFade, or a full Stop, empties it.
void Animation::PlayQueued(const std::string& name) {
    if (Lookup(name, "PlayQueued") == nullptr) return;
    if (!isPlaying()) {
        Play(name);
    } else {
        queued_ = name;
    }
}

void Animation::Stop() {
    Sync();
    for (auto& s : states_)
        StopState(*s);
    queued_.clear();
}

// Leaves the queue alone, so stopping the last running clip lets the queued one start at the next
// Evaluate.
void Animation::Stop(const std::string& name) {
    if (AnimationState* s = Lookup(name, "Stop")) StopState(*s);
}

bool Animation::IsPlaying(const std::string& name) {
    AnimationState* s = GetState(name);
    return s != nullptr && s->enabled_;
}

bool Animation::isPlaying() {
    Sync();
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

void Animation::Evaluate(double seconds) {
    if (evaluating_) {
        // From one of its own events: a nested step would reuse the lists being walked.
        if (!std::exchange(warnedReentry_, true))
            world().log().Error("Animation.Evaluate: " + gameObject().DebugName() +
                                " was asked to step while it is being stepped (from its own event); ignored");
        return;
    }
    evaluating_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{evaluating_};
    Sync();
    hits_.clear();
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        AnimationClip* c = s.clip();
        if (!s.enabled_ || c == nullptr) continue;
        double from = s.time_;
        if (s.fresh_) {
            from = -1;  // takes in the events at the start
            s.fresh_ = false;
        } else {
            const double advance = seconds * static_cast<double>(s.speed);
            // A NaN or infinity added to the time would stay there even after the speed was put
            // right.
            if (std::isfinite(advance)) {
                s.time_ += advance;
            } else if (!std::exchange(warnedSpeed_, true)) {
                world().log().Error("Animation: speed of clip '" + s.name() + "' on " +
                                    gameObject().DebugName() +
                                    " is not a number; the clip holds still until it is one");
            }
        }
        scratch_.clear();
        c->CollectEvents(from, s.time_, scratch_);
        for (const AnimationClip::EventHit& h : scratch_)
            hits_.push_back(Hit{Ref<AnimationClip>(c), h.index});

        if (s.fadeRate_ > 0) {
            // Fades run on the step's own seconds, not scaled by the clip's speed.
            const float step = s.fadeRate_ * static_cast<float>(seconds);
            if (s.weight_ < s.targetWeight_) {
                s.weight_ = std::min(s.targetWeight_, s.weight_ + step);
            } else {
                s.weight_ = std::max(s.targetWeight_, s.weight_ - step);
            }
            if (s.weight_ == s.targetWeight_) s.fadeRate_ = 0;
        }
        const bool ended = c->wrapMode == WrapMode::Once && s.time_ + AnimationClip::kTimeSlack >= c->length;
        // Added before the stop below, which zeroes time and weight, so a clip that ends still
        // contributes its last pose.
        if (!c->curves.empty()) pose_.Add(*this, *c, c->LocalTime(s.time_), s.weight_);
        if (ended || (s.stopWhenFaded_ && s.weight_ <= 0)) StopState(s);
    }
    if (!queued_.empty() && !isPlaying()) {
        std::string next = std::move(queued_);
        // Emptied before Play, which returns early if the name is no longer known and would leave
        // it to be tried again every step.
        queued_.clear();
        Play(next);
    }
    pose_.Apply();

    Ref<Animation> self(this);
    // Sent after the walk over the states, because a handler may play, stop or change clips. It
    // may also destroy this component or a clip, or shorten the event list, so the references and
    // the index are checked again before each send.
    for (const Hit& h : hits_) {
        if (!self || destroying() || !h.clip) break;
        const AnimationClip& c = *h.clip;
        if (h.index < 0 || static_cast<std::size_t>(h.index) >= c.events.size()) continue;
        sender_.Send(*this, c, c.events[static_cast<std::size_t>(h.index)]);
    }
}

}  // namespace ff
