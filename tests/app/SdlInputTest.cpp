/*
 * Builds SDL events by hand, passes them to SdlInput and checks what InputState then reports.
 * Where input state is read, the order is the same: Handle the events, call BeginFrame, then
 * query, so a press shows as "down" in the frame begun after it and as merely held in the next.
 * Positions and movements arrive in SDL's terms, with y growing downwards, and are expected in
 * drawable pixels with y growing upwards.
 */
#include <gtest/gtest.h>

#include "app/SdlInput.h"
#include "engine/platform/InputState.h"
#include "engine/platform/Log.h"

namespace ff {
namespace {

using app::SdlInput;

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// The position is in window units from the top-left. `which` names the device: SDL_TOUCH_MOUSEID
// marks a mouse event that SDL made from a touch.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// The movement is given separately from the position, so the two need not agree between calls; a
// positive `dy` is down the screen.
SDL_Event Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.which = which;
    return e;
}

// Finger positions and movements are fractions of the window, from 0 to 1 with y from the top, not
// pixels as for the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.dx = dx;
    e.tfinger.dy = dy;
    return e;
}

TEST(SdlInputTest, KeysMapToTheEnginesCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Both ends of the letter and digit ranges are listed, to catch a range mapped one off. Escape
    // appears twice because the Android back key must act as Escape too.
    const Case cases[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_9, KeyCode::Alpha9},
        {SDLK_F12, KeyCode::F12},
        {SDLK_KP_0, KeyCode::Keypad0},
        {SDLK_KP_9, KeyCode::Keypad9},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_AC_BACK, KeyCode::Escape},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_BACKQUOTE, KeyCode::BackQuote},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlInput::KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    // A key the engine has no code for gives an empty optional.
    EXPECT_FALSE(SdlInput::KeyFromSdl(SDLK_CAPSLOCK));
    // SDL numbers the buttons left 1, middle 2, right 3, while the engine has right as 1 and
    // middle as 2, so subtracting one would swap those two. An unknown button gives -1.
    EXPECT_EQ(SdlInput::ButtonFromSdl(SDL_BUTTON_LEFT), 0);
    EXPECT_EQ(SdlInput::ButtonFromSdl(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(SdlInput::ButtonFromSdl(SDL_BUTTON_MIDDLE), 2);
    EXPECT_EQ(SdlInput::ButtonFromSdl(9), -1);
}

TEST(SdlInputTest, KeyPressesReachTheInputOnceAndFocusLossReleasesThem) {
    Log log;
    InputState in(log);
    SdlInput sdl;
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_d), in);
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_d, 1), in);  // auto-repeat: not a new press
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetKeyDown(KeyCode::D));
    EXPECT_GT(in.GetAxisRaw("Horizontal"), 0);
    // No event came in between, so D must stay held from frame to frame until something releases
    // it.
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetKey(KeyCode::D));
    // A release of a key pressed elsewhere is not a release here.
    sdl.Handle(Key(SDL_KEYUP, SDLK_q), in);
    // Only keys that went down through this SdlInput are released: D reports a key up, while Q,
    // never pressed here, does not.
    sdl.ReleaseAll(in);
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetKeyUp(KeyCode::D));
    EXPECT_FALSE(in.GetKeyUp(KeyCode::Q));
    EXPECT_FALSE(in.anyKey());
}

TEST(SdlInputTest, PointerPositionsArePixelsFromTheBottomLeft) {
    Log log;
    InputState in(log);
    SdlInput sdl;
    // A high-density screen: 270 x 480 window units drawn as 540 x 960 pixels.
    sdl.SetSizes(270, 480, 540, 960);
    // Both axes scale by 2: x is 100 * 2 = 200, and y is 40 * 2 = 80 from the top, which is 880
    // from the bottom. The movement (3, 5) becomes (6, -10).
    sdl.Handle(Motion(100, 40, 3, 5), in);
    in.BeginFrame(0.016f);
    EXPECT_FLOAT_EQ(in.mousePosition().x, 200);
    EXPECT_FLOAT_EQ(in.mousePosition().y, 960 - 80);
    // Moving down the screen is negative "Mouse Y", as in the engine.
    EXPECT_FLOAT_EQ(in.mouseDelta().x, 6);
    EXPECT_FLOAT_EQ(in.mouseDelta().y, -10);
    // A button event moves the pointer by itself, with no motion event before it: 470 * 2 = 940
    // from the top leaves 20 from the bottom.
    sdl.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 470), in);
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_FLOAT_EQ(in.mousePosition().y, 20);

    // Mouse events SDL makes from touches are dropped; the touch itself is the pointer.
    sdl.Handle(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0, SDL_TOUCH_MOUSEID), in);
    sdl.Handle(Motion(0, 0, 50, 50, SDL_TOUCH_MOUSEID), in);
    in.BeginFrame(0.016f);
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_FLOAT_EQ(in.mouseDelta().x, 0);
}

TEST(SdlInputTest, TheFirstFingerIsMouseButtonZeroInPixels) {
    Log log;
    InputState in(log);
    SdlInput sdl;
    sdl.SetSizes(540, 960, 540, 960);
    // x is 0.5 * 540 = 270, and y is (1 - 0.25) * 960 = 720 from the bottom.
    sdl.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), in);
    sdl.Handle(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), in);  // a second finger is ignored
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(in.mousePosition().x, 270);
    EXPECT_FLOAT_EQ(in.mousePosition().y, 720);
    // 0.1 of the 540 pixel width is 54; the tolerance allows for float rounding.
    sdl.Handle(Finger(SDL_FINGERMOTION, 7, 0.6f, 0.25f, 0.1f, 0.0f), in);
    in.BeginFrame(0.016f);
    EXPECT_NEAR(in.mouseDelta().x, 54, 1e-3);
    // Lifting the ignored finger must not release the button that finger 7 still holds.
    sdl.Handle(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), in);
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetMouseButton(0));
    sdl.Handle(Finger(SDL_FINGERUP, 7, 0.6f, 0.25f), in);
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetMouseButtonUp(0));
    // The next touch, by any finger, is the pointer again.
    sdl.Handle(Finger(SDL_FINGERDOWN, 8, 0.0f, 1.0f), in);
    in.BeginFrame(0.016f);
    EXPECT_TRUE(in.GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(in.mousePosition().y, 0);
}

}  // namespace
}  // namespace ff
