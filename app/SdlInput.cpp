/*
 * Translates SDL events into changes of an InputState that the caller passes in. Positions are
 * scaled with the sizes last given to SetSizes and flipped, as SDL counts y downwards from the
 * top. Keys and buttons go through SetKey and SetButton, which remember what is down, so that
 * repeated presses and unmatched releases are dropped and ReleaseAll knows what to let go. The
 * left mouse button and the tracked finger share button 0.
 */
#include "app/SdlInput.h"

#include "engine/math/Vector2.h"
#include "engine/platform/InputState.h"

namespace ff::app {

// Sizes below 1 are raised to 1 because ScaleX and ScaleY divide by the window size.
void SdlInput::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    windowWidth_ = windowWidth < 1 ? 1 : windowWidth;
    windowHeight_ = windowHeight < 1 ? 1 : windowHeight;
    drawableWidth_ = drawableWidth < 1 ? 1 : drawableWidth;
    drawableHeight_ = drawableHeight < 1 ? 1 : drawableHeight;
}

// Drawable pixels per window unit: a window 540 wide with 1080 drawable pixels gives 2, so an
// event at x 100 lands on pixel 200.
float SdlInput::ScaleX() const {
    return static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
}

float SdlInput::ScaleY() const {
    return static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
}

// True means the event is of a keyboard, mouse or finger type listed here, even if it changed
// nothing, as with a key repeat or an unknown key. Other types give false.
bool SdlInput::Handle(const SDL_Event& event, InputState& input) {
    const float height = static_cast<float>(drawableHeight_);
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // While a key is held SDL keeps sending key-down events marked as repeats; the key is
            // already down by then.
            if (event.key.repeat != 0) return true;
            if (std::optional<KeyCode> key = KeyFromSdl(event.key.keysym.sym))
                SetKey(input, *key, event.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            // With a drawable height of 1920 and a scale of 2, a y of 100 from the top becomes
            // 1920 - 200 = 1720 from the bottom.
            input.SetMousePosition({static_cast<float>(event.motion.x) * ScaleX(),
                                    height - static_cast<float>(event.motion.y) * ScaleY()});
            // A movement has no origin, so y only changes sign: 5 units down at a scale of 2 is
            // -10.
            input.AddMouseDelta({static_cast<float>(event.motion.xrel) * ScaleX(),
                                 -static_cast<float>(event.motion.yrel) * ScaleY()});
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            int button = ButtonFromSdl(event.button.button);
            // A button without an engine number is dropped before the position is touched.
            if (button < 0) return true;
            // The position is set before the button, so that a press counts at the place where it
            // happened even if no motion event came first.
            input.SetMousePosition({static_cast<float>(event.button.x) * ScaleX(),
                                    height - static_cast<float>(event.button.y) * ScaleY()});
            SetButton(input, button, event.type == SDL_MOUSEBUTTONDOWN);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            // The first finger stays the tracked one until it lifts. Only a finger-down event can
            // set finger_, so fingers already resting on the screen do not take over when it goes.
            if (event.type == SDL_FINGERDOWN && !finger_) finger_ = f.fingerId;
            if (!finger_ || *finger_ != f.fingerId) return true;  // later fingers are not the mouse
            // Touch coordinates are 0..1 of the window, from the top-left.
            Vector2 point{f.x * static_cast<float>(drawableWidth_), (1.0f - f.y) * height};
            input.SetMousePosition(point);
            if (event.type == SDL_FINGERMOTION) {
                // SDL gives finger movement in the same 0..1 units as the position: a dx of 0.1 on
                // 1080 pixels is 108.
                input.AddMouseDelta({f.dx * static_cast<float>(drawableWidth_), -f.dy * height});
            } else {
                // Goes through the same set as the left mouse button, so with both down one press
                // is sent, and the first release ends it.
                SetButton(input, 0, event.type == SDL_FINGERDOWN);
            }
            // Cleared last, since the test above needs the id to let this very release through.
            if (event.type == SDL_FINGERUP) finger_.reset();
            return true;
        }
        default:
            return false;
    }
}

void SdlInput::ReleaseAll(InputState& input) {
    // Calls the input directly rather than SetKey, which would erase from the set this loop is
    // walking and invalidate its iterator.
    for (KeyCode key : keysDown_)
        input.SetKey(key, false);
    for (int button : buttonsDown_)
        input.SetMouseButton(button, false);
    // With the sets empty, the real release that arrives later finds no entry and is dropped. A
    // key held all the while stays up for the engine until it is pressed anew, as its repeats are
    // ignored.
    keysDown_.clear();
    buttonsDown_.clear();
    finger_.reset();
}

// Passes on a change only when the set of held keys changes: insert reports false for a key
// already down, erase gives 0 for one that is not. Escape and the back key share one entry, so the
// first of them to be released lets it go.
void SdlInput::SetKey(InputState& input, KeyCode key, bool down) {
    // A release for a key pressed before the window had focus has no press to pair with.
    if (down ? !keysDown_.insert(key).second : keysDown_.erase(key) == 0) return;
    input.SetKey(key, down);
}

// Pairs presses and releases as SetKey does, here by engine button number.
void SdlInput::SetButton(InputState& input, int button, bool down) {
    if (down ? !buttonsDown_.insert(button).second : buttonsDown_.erase(button) == 0) return;
    input.SetMouseButton(button, down);
}

int SdlInput::ButtonFromSdl(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            return -1;
    }
}

// The ranges are mapped by offset, which needs the KeyCode values to run in the same unbroken
// order as SDL's: SDLK_d - SDLK_a is 3, giving KeyCode::A + 3.
std::optional<KeyCode> SdlInput::KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    // SDL numbers keypad 0 after keypad 9, so the range starts at 1 and 0 has its own case below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_BACKSLASH:
            return KeyCode::Backslash;
        case SDLK_SEMICOLON:
            return KeyCode::Semicolon;
        case SDLK_QUOTE:
            return KeyCode::Quote;
        case SDLK_LEFTBRACKET:
            return KeyCode::LeftBracket;
        case SDLK_RIGHTBRACKET:
            return KeyCode::RightBracket;
        case SDLK_BACKQUOTE:
            return KeyCode::BackQuote;
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        default:
            return std::nullopt;
    }
}

}  // namespace ff::app
