#pragma once

#include "engine/core/Engine.h"

namespace ff::game {

// Sits on the persistent sound manager, so that its settings panel's OK also reaches the live
// main menu (a binding to the menu itself would outlive that menu's scene). Outside the main
// menu it does nothing.
class SettingsToMenu : public Behaviour {
    FF_CLASS(SettingsToMenu, Behaviour)
public:
    void Ok();
};

}  // namespace ff::game
