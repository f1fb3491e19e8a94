/*
 * Applies a level's fog, then its scenery, then its music. The last two steps check their own
 * references and return early with a warning, so a missing piece in one does not stop the other.
 */
#include "game/fx/FogController.h"

#include <string>

#include "engine/render/SceneRenderSettings.h"
#include "game/core/PrefKeys.h"

namespace ff::game {

FF_REGISTER(FogController) {
    t.FF_FIELD(BGM)
        .FF_FIELD(SuggestedBgm)
        .FF_FIELD(fogStartDistance)
        .FF_FIELD(fogEndDistance)
        .FF_FIELD(fogColor)
        .FF_FIELD(environment)
        .FF_FIELD(Env_);
}

void FogController::Start() {
    RenderSettings::SetFogMode(FogMode::Linear);
    RenderSettings::SetFogStartDistance(fogStartDistance);
    RenderSettings::SetFogEndDistance(fogEndDistance);
    RenderSettings::SetFogColor(fogColor);
    ShowEnvironment();
    StartMusic();
}

void FogController::ShowEnvironment() {
    const int index = static_cast<int>(environment);
    // Checked before it is used as an index: 4 or -1 leaves silently here, while 3 with only three
    // entries in Env_ goes on to the warning.
    if (index < 0 || index > static_cast<int>(EnvironmentType::Beach)) return;  // not a place: none shows
    const std::string where = "FogController on " + gameObject().DebugName() + ": ";
    if (static_cast<std::size_t>(index) >= Env_.size() || !Env_[static_cast<std::size_t>(index)]) {
        Debug::LogWarning(where + "no scenery at Env_[" + std::to_string(index) + "] for its environment; none shown");
        return;
    }
    Env_[static_cast<std::size_t>(index)]->SetActive(true);
}

void FogController::StartMusic() {
    if (!BGM) {
        Debug::LogWarning("FogController on " + gameObject().DebugName() + ": no BGM source; the level plays no tune");
        return;
    }
    // Set before Play so that the suggested tune is what starts; with music off it is still in
    // place.
    BGM->clip = SuggestedBgm;
    const int music = Prefs::GetInt(keys::Music);
    // A saved value other than 0 or 1 leaves the source as it was.
    if (music == 1) {
        BGM->Play();
    } else if (music == 0) {
        BGM->Stop();
    }
}

}  // namespace ff::game
