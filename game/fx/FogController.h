#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace ff::game {

// The kind of place a level is set in; each has its own scenery object.
enum class EnvironmentType { City = 0, Desert = 1, Subway = 2, Beach = 3 };

// A level's look and sound, set before its first frame: the scene's fog becomes linear with
// this range and colour (whether fog is on stays the scene's setting), the scenery of its
// environment (Env_ entry City 0, Desert 1, Subway 2, Beach 3) comes on, and BGM takes the
// suggested tune, playing or stopped as the saved music switch says.
class FogController : public Behaviour {
    FF_CLASS(FogController, Behaviour)
public:
    Ref<AudioSource> BGM;
    Ref<AudioClip> SuggestedBgm;
    float fogStartDistance = 0;
    float fogEndDistance = 0;
    Color fogColor;
    EnvironmentType environment = EnvironmentType::City;
    std::vector<Ref<GameObject>> Env_;

    void Start() override;

private:
    void ShowEnvironment();
    void StartMusic();
};

}  // namespace ff::game

namespace ff {
FF_ENUM(game::EnvironmentType, {"City", 0}, {"Desert", 1}, {"Subway", 2}, {"Beach", 3})
}  // namespace ff
