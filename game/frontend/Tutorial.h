#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// References to the race hints of a scene, published for whatever shows them.
class Tutorial : public Behaviour {
    FF_CLASS(Tutorial, Behaviour)
public:
    Ref<GameObject> tapToRace;
    Ref<GameObject> ReleaseToStop;
    Ref<GameObject> HereYouGo;
    static inline Ref<Tutorial> instance;

    void Awake() override;
};

}  // namespace ff::game
