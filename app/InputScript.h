#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/platform/KeyCode.h"

namespace ff {
class World;
}

namespace ff::app {

// One timed event of an input script.
struct ScriptEvent {
    enum class Kind { Down, Up, Move, Click, KeyDown, KeyUp, Tap };
    double time = 0;  // seconds of real (unscaled) time since the run began
    Kind kind = Kind::Move;
    Vector2 point;       // screen pixels from the bottom-left, when `target` is empty
    std::string target;  // an object path whose RectTransform centre is the point
    KeyCode key = KeyCode::None;
    int line = 0;  // in the script, for messages
};

// A script of timed pointer and key events, one a line:
//   TIME down X Y | up X Y | move X Y | click X Y | click /Path/To/Object
//   TIME key down KEY | key up KEY | tap KEY
// Times are seconds, not decreasing from line to line; '#' starts a comment.
class InputScript {
public:
    // The script, or nothing with every bad line in `errors` ("line 3: ..."), none applied.
    [[nodiscard]] static std::optional<InputScript> Parse(std::string_view text,
                                                          std::vector<std::string>& errors);

    [[nodiscard]] const std::vector<ScriptEvent>& events() const { return events_; }

private:
    std::vector<ScriptEvent> events_;
};

// The most bytes an input script file may hold (16 MB): far beyond any script written by hand
// or recorded, and small enough to read at start without a second thought.
inline constexpr std::uintmax_t kMaxInputScriptBytes = std::uintmax_t{16} << 20;

// Reads the input script file at `path` into `text` (when not null): a regular file, or a link
// to one, of at most kMaxInputScriptBytes. A device, a FIFO or a folder is refused without
// being read (reading one could block or never end). Returns why it was refused; empty when
// it was read.
[[nodiscard]] std::string ReadInputScriptFile(const std::string& path, std::string* text);

// Feeds a script's events into a world's input as their times come. Called before each frame
// with the real time that frame reaches; the same in windowed and headless runs. A click or
// tap presses in one frame and releases in the next, so the game sees both edges. A target
// object that is missing or inactive when its time comes is logged and the event skipped.
class InputReplay {
public:
    explicit InputReplay(InputScript script) : script_(std::move(script)) {}

    void Feed(World& world, double now);
    [[nodiscard]] bool finished() const { return next_ >= script_.events().size() && pending_.empty(); }

private:
    struct Release {
        bool key = false;
        KeyCode code = KeyCode::None;
        Vector2 point;
    };
    void Apply(World& world, const ScriptEvent& event);

    InputScript script_;
    std::size_t next_ = 0;
    std::vector<Release> pending_;  // second halves of clicks and taps, for the next frame
};

}  // namespace ff::app
