/*
 * Records what animation code calls on behaviours, as text that tests can compare. AnimProbe and
 * AnimIkProbe keep their records in the instance, so these go away with the object.
 * AnimTraceBehaviour writes to two process-wide containers instead, which outlive any one world.
 * Nothing here empties those, so a test that reads them has to clear them first. Entries end in
 * the frame number, except the bare layer numbers of AnimIkProbe.
 */
#include "tests/engine/anim/AnimTestTypes.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Services.h"

namespace ff {

std::vector<std::string>& AnimTrace() {
    static std::vector<std::string> trace;
    return trace;
}

// Keys and values are addresses used for identity, not for access, as the objects may be gone. Two
// animators in one set mean that they shared a behaviour instance.
std::map<const void*, std::set<const Animator*>>& AnimOwners() {
    static std::map<const void*, std::set<const Animator*>> owners;
    return owners;
}

// Clip events find operations by these names.
FF_REGISTER(AnimProbe) {
    t.FF_OP(Hit)
        .FF_OP(HitInt)
        .FF_OP(HitFloat)
        .FF_OP(HitString)
        .FF_OP(HitPair)
        .FF_OP(Vanish);
}

namespace {
std::string Frame() {
    return "@" + std::to_string(Time::frameCount());
}
}  // namespace

void AnimProbe::Hit() {
    calls.push_back("Hit" + Frame());
}
void AnimProbe::HitInt(int value) {
    calls.push_back("HitInt(" + std::to_string(value) + ")" + Frame());
}
void AnimProbe::HitFloat(float value) {
    calls.push_back("HitFloat(" + std::to_string(value) + ")" + Frame());
}
void AnimProbe::HitString(std::string value) {
    calls.push_back("HitString(" + value + ")" + Frame());
}
void AnimProbe::HitPair(int count, std::string what) {
    calls.push_back("HitPair(" + std::to_string(count) + "," + what + ")" + Frame());
}
// The call is recorded before Destroy, while the probe is certainly alive.
void AnimProbe::Vanish() {
    calls.push_back("Vanish" + Frame());
    Destroy(&gameObject());
}

FF_REGISTER(AnimIkProbe) {
    t.FF_FIELD(active);
}

void AnimIkProbe::OnAnimatorIK(int layer) {
    // The layer is noted before the checks, so an inactive probe still shows that it was called.
    layers.push_back(layer);
    Animator* animator = GetComponent<Animator>();
    if (animator == nullptr || !active) return;
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    animator->SetIKRotationWeight(AvatarIKGoal::RightHand, 2);  // clamped
    animator->SetIKPosition(AvatarIKGoal::RightHand, hand);
    animator->SetIKRotation(AvatarIKGoal::RightHand, Quaternion::Euler(0, 90, 0));
    animator->SetLookAtWeight(0.5f);
    animator->SetLookAtPosition({0, 1, 5});
}

FF_REGISTER(AnimTraceBehaviour) {
    t.FF_FIELD(label).FF_FIELD(fail);
}

// A hash cannot be turned back, so each known name is hashed and compared. An unlisted one comes
// out as its number, such as "#42"; new state names must be added here to be readable.
std::string AnimName(int hash) {
    for (const char* name :
         {"Idle", "Walk", "Run", "Fall", "Dead", "Reload", "Aim", "Base", "Base.Death", "Hurt"})
        if (AnimatorStateInfo::StringToHash(name) == hash) return name;
    return "#" + std::to_string(hash);
}

void AnimTraceBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) {
    // The owner is stored before the throw, so a failing behaviour is still counted here but
    // leaves no trace line.
    AnimOwners()[this].insert(&animator);
    if (fail) throw MissingReference("AnimTraceBehaviour.target");
    // The layer appears only when it is not 0: "b enter Idle@3" on layer 0, "b enter Idle L1@3" on
    // layer 1.
    AnimTrace().push_back(label + " enter " + AnimName(info.shortNameHash()) +
                          (layer != 0 ? " L" + std::to_string(layer) : "") + "@" +
                          std::to_string(Time::frameCount()));
}
void AnimTraceBehaviour::OnStateExit(Animator&, const AnimatorStateInfo& info, int layer) {
    AnimTrace().push_back(label + " exit " + AnimName(info.shortNameHash()) +
                          (layer != 0 ? " L" + std::to_string(layer) : "") + "@" +
                          std::to_string(Time::frameCount()));
}
// Machines are identified by the hash of their path, such as Base.Death, and the line carries no
// layer.
void AnimTraceBehaviour::OnStateMachineEnter(Animator&, int pathHash) {
    AnimTrace().push_back(label + " machine-enter " + AnimName(pathHash) + "@" +
                          std::to_string(Time::frameCount()));
}
void AnimTraceBehaviour::OnStateMachineExit(Animator&, int pathHash) {
    AnimTrace().push_back(label + " machine-exit " + AnimName(pathHash) + "@" +
                          std::to_string(Time::frameCount()));
}

}  // namespace ff
