#pragma once

#include <SDL.h>

#include <optional>
#include <set>

#include "engine/platform/KeyCode.h"

namespace ff {
class InputState;
}

namespace ff::app {

// Turns SDL's keyboard, mouse and touch events into the engine's input. Positions become
// drawable pixels from the bottom-left; the first finger down acts as mouse button 0 (the
// mouse events SDL makes up from touches are dropped, so a touch does not count twice).
class SdlInput {
public:
    // The window's size in screen units and its drawable size in pixels (they differ on
    // high-density screens).
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // True when the event was input and went into `input`.
    bool Handle(const SDL_Event& event, InputState& input);
    // Lets go of every key and button held, as when the window loses focus mid-press.
    void ReleaseAll(InputState& input);

    // The engine's key for an SDL key; the phone's back key is Escape. Nothing for keys the
    // engine does not know.
    [[nodiscard]] static std::optional<KeyCode> KeyFromSdl(SDL_Keycode key);
    // SDL's button numbers (1 left, 2 middle, 3 right, 4, 5 extra) as the engine's (0 left,
    // 1 right, 2 middle, 3, 4); -1 for others.
    [[nodiscard]] static int ButtonFromSdl(int button);

private:
    [[nodiscard]] float ScaleX() const;
    [[nodiscard]] float ScaleY() const;
    void SetKey(InputState& input, KeyCode key, bool down);
    void SetButton(InputState& input, int button, bool down);

    int windowWidth_ = 1;
    int windowHeight_ = 1;
    int drawableWidth_ = 1;
    int drawableHeight_ = 1;
    std::optional<SDL_FingerID> finger_;
    std::set<KeyCode> keysDown_;
    std::set<int> buttonsDown_;
};

}  // namespace ff::app
