#pragma once

// Keyboard and mouse: key codes and the per-frame input state.
#include "engine/platform/InputState.h"
#include "engine/platform/KeyCode.h"
