#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Drives the network package's own app-open manager instead of the hub: it asks for an ad
// before its first frame, and ShowOpenAppAd shows it when one is available.
class OpenAppDemoScript : public Behaviour {
    FF_CLASS(OpenAppDemoScript, Behaviour)
public:
    void Start() override;
    void ShowOpenAppAd();
};

}  // namespace ff::game
