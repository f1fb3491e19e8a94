/*
 * Plays sounds and random scare effects when tagged colliders enter. PlayFx draws a child index of
 * FxContainer and plays the fx_class record at the same index, so the two must keep the same
 * order; OnStart fills the records from those children.
 */
#include "game/fx/ScaryFX.h"

#include <string>

#include "addons/haptics/Haptics.h"

namespace ff::game {

FF_REGISTER(ScaryFX) {
    t.FF_FIELD(FxContainer).FF_FIELD(fx_class).FF_FIELD(RandomNum).FF_FIELD(Isplaying).FF_OP(PlayFx).FF_OP(OnStart);
}

void ScaryFX::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Ghoost")) StartCoroutine(PlayFx());
    if (other.CompareTag("ScarySFX")) {
        Ref<AudioSource> sound("ScaryFX: the AudioSource of the \"ScarySFX\" collider's object");
        sound = other.GetComponent<AudioSource>();
        sound->Play();
    }
}

Routine ScaryFX::PlayFx() {
    if (Isplaying) co_return;
    RandomNum = Rand::Range(0, FxContainer->transform().childCount());
    if (RandomNum >= static_cast<int>(fx_class.size())) {
        // More effects under the container than records of them: this one cannot play.
        Debug::LogWarning("ScaryFX on " + gameObject().DebugName() + ": no fx_class entry for effect " +
                          std::to_string(RandomNum) + " of " + FxContainer->DebugName());
        // Leaves before Isplaying is set, so the next trigger can draw again at once.
        co_return;
    }
    // Refers into the vector, so its last use comes before the wait, during which the list could
    // change.
    const FX_Class& fx = fx_class[static_cast<std::size_t>(RandomNum)];
    if (fx.FX) fx.FX->Play();
    if (fx.audioSource) fx.audioSource->Play();
    Haptics::Vibrate();
    // No wait lies between the check at the top and this line, so a second call cannot slip
    // through.
    Isplaying = true;
    co_await Wait(kQuietTime);
    Isplaying = false;
}

Routine ScaryFX::OnStart() {
    co_await Wait(1);
    const Transform& container = FxContainer->transform();
    for (std::size_t k = 0; k < fx_class.size(); ++k) {
        // Stops at the shorter of the two: five records and three children fill records 0 to 2 and
        // leave the rest as they were.
        if (static_cast<int>(k) >= container.childCount()) break;
        const GameObject& child = container.GetChild(static_cast<int>(k))->gameObject();
        fx_class[k].audioSource = child.GetComponent<AudioSource>();
        fx_class[k].FX = child.GetComponent<ParticleSystem>();
    }
}

}  // namespace ff::game
