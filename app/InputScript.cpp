/*
 * Turns a text of timed input events into calls on the world's input state. ReadInputScriptFile
 * fetches the text under a size limit, InputScript::Parse checks it line by line into events in
 * time order, and InputReplay::Feed applies those that have come due before each frame. Parsing is
 * all or nothing, so replay works only with well-formed events and never has to check their order.
 * What cannot be known until the run, where a named object is on the screen, is looked up when its
 * event is applied.
 */
#include "app/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace ff::app {

namespace {

// The words are views into `line`, so they are valid only as long as the script's text is. None is
// ever empty, which lets ParseLine look at a word's first character without a test. Carriage
// returns count as blanks, so files with Windows line ends parse the same.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word has to be used up, so "1.5s" is refused rather than read as 1.5. from_chars also
// accepts "inf" and "nan", hence the finite test.
bool Number(std::string_view word, double& value) {
    const char* end = word.data() + word.size();
    auto [p, ec] = std::from_chars(word.data(), end, value);
    return ec == std::errc() && p == end && std::isfinite(value);
}

// Parses one line without its comment; empty result and `why` set when it is wrong.
std::optional<ScriptEvent> ParseLine(const std::vector<std::string_view>& w, std::string& why) {
    ScriptEvent e;
    if (!Number(w[0], e.time) || e.time < 0) {
        why = "'" + std::string(w[0]) + "' is not a time in seconds (a number of at least 0)";
        return std::nullopt;
    }
    if (w.size() < 2) {
        why = "an event is missing after the time";
        return std::nullopt;
    }
    std::string_view verb = w[1];
    auto point = [&](std::size_t at) {
        double x = 0, y = 0;
        // Far beyond any screen, and beyond a float past some point.
        constexpr double kFar = 1e7;
        // The word count must match exactly, so a stray third number is an error instead of being
        // ignored. The range is checked while the values are still doubles, before they are
        // narrowed to float.
        if (w.size() != at + 2 || !Number(w[at], x) || !Number(w[at + 1], y) || std::abs(x) > kFar ||
            std::abs(y) > kFar) {
            why = "'" + std::string(verb) + "' takes X Y in pixels from the bottom-left";
            return false;
        }
        e.point = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    };
    auto key = [&](std::size_t at, const char* usage) {
        if (w.size() != at + 1) {
            why = std::string("expected '") + usage + "'";
            return false;
        }
        std::optional<KeyCode> k = KeyCodeFromName(w[at]);
        if (!k || *k == KeyCode::None) {
            why = "unknown key '" + std::string(w[at]) + "' (names as Escape, Space, A, Alpha1, UpArrow)";
            return false;
        }
        e.key = *k;
        return true;
    };
    if (verb == "down" || verb == "up" || verb == "move") {
        e.kind = verb == "down" ? ScriptEvent::Kind::Down
                 : verb == "up" ? ScriptEvent::Kind::Up
                                : ScriptEvent::Kind::Move;
        if (!point(2)) return std::nullopt;
    } else if (verb == "click") {
        e.kind = ScriptEvent::Kind::Click;
        if (w.size() >= 3 && w[2].front() == '/') {
            // Object names may hold spaces: the path is the rest of the line, as written.
            const std::string_view last = w.back();
            // All words are views into the same line, so the text from the start of the third word
            // to the end of the last can be taken in one piece: "click /Canvas/Play Button" gives
            // "/Canvas/Play Button", inner spacing kept and trailing blanks dropped.
            e.target =
                std::string(w[2].data(), static_cast<std::size_t>(last.data() + last.size() - w[2].data()));
        } else if (!point(2)) {
            // Replaces the message `point` has just set, which speaks of coordinates only.
            why = "'click' takes an object path (/Canvas/Button) or X Y in pixels from the bottom-left";
            return std::nullopt;
        }
    } else if (verb == "tap") {
        e.kind = ScriptEvent::Kind::Tap;
        if (!key(2, "tap KEY")) return std::nullopt;
    } else if (verb == "key") {
        if (w.size() < 3 || (w[2] != "down" && w[2] != "up")) {
            why = "expected 'key down KEY' or 'key up KEY'";
            return std::nullopt;
        }
        e.kind = w[2] == "down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
        if (!key(3, w[2] == "down" ? "key down KEY" : "key up KEY")) return std::nullopt;
    } else {
        why = "unknown event '" + std::string(verb) + "' (down, up, move, click, key, tap)";
        return std::nullopt;
    }
    return e;
}

}  // namespace

std::string ReadInputScriptFile(const std::string& path, std::string* text) {
    auto checkKind = [](const struct stat& st) -> std::string {
        if (S_ISFIFO(st.st_mode)) return "is a FIFO, not a file";
        if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "is a device, not a file";
        if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
        if (!S_ISREG(st.st_mode)) return "is not a regular file";
        if (static_cast<std::uintmax_t>(st.st_size) > kMaxInputScriptBytes)
            return "is larger than 16 MB (" + std::to_string(st.st_size) + " bytes)";
        return {};
    };
    // Looked at before it is opened: opening a device or a FIFO may itself block or act.
    struct stat st {};
    // stat follows links, so a link is judged by what it points to.
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (std::string why = checkKind(st); !why.empty()) return why;
    // O_NONBLOCK keeps the open from waiting for a writer if the name has become a FIFO since the
    // check above, and O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    // What was opened is checked again: the name may have been replaced in between.
    std::string why = ::fstat(fd, &st) == 0 ? checkKind(st) : std::strerror(errno);
    // With a null `text` only the checks are made. Otherwise the old contents are dropped here, so
    // a refusal before this point leaves them as they were, while a failure during reading leaves
    // the part read so far; the returned reason decides whether the text may be used.
    if (why.empty() && text != nullptr) {
        text->clear();
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = std::strerror(errno);
                break;
            }
            if (n == 0) break;
            // A file that grows while it is read is held to the same bound.
            if (text->size() + static_cast<std::size_t>(n) > kMaxInputScriptBytes) {
                why = "is larger than 16 MB";
                break;
            }
            text->append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    return why;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::vector<std::string>& errors) {
    InputScript script;
    // The caller's list may already hold messages; only those added here make the script fail.
    std::size_t errorsBefore = errors.size();
    double last = 0;
    int number = 0;
    std::size_t pos = 0;
    // The bound is inclusive so that the last line is handled with or without a newline after it.
    // For "a\n" the second pass sees an empty line at position 2, then `pos` becomes 3 and the
    // loop ends.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        std::string why;
        std::optional<ScriptEvent> event = ParseLine(words, why);
        // Equal times are allowed and keep their order in the script. `last` moves on only with an
        // accepted line, so for times 1, 5, 3, 4 both 3 and 4 are reported against 5.
        if (event && event->time < last) {
            std::ostringstream s;
            s << "time " << event->time << " comes before the previous line's " << last;
            why = s.str();
            event.reset();
        }
        if (!event) {
            errors.push_back("line " + std::to_string(number) + ": " + why);
            continue;
        }
        last = event->time;
        event->line = number;
        script.events_.push_back(std::move(*event));
    }
    if (errors.size() != errorsBefore) return std::nullopt;
    return script;
}

void InputReplay::Feed(World& world, double now) {
    InputState& input = world.input();
    // Releases left by the previous call go first and the list is emptied before new events are
    // applied. A click or tap applied below therefore stays pressed for the whole frame that
    // follows.
    for (const Release& r : pending_) {
        if (r.key) {
            input.SetKey(r.code, false);
        } else {
            input.SetMousePosition(r.point);
            input.SetMouseButton(0, false);
        }
    }
    pending_.clear();
    const std::vector<ScriptEvent>& events = script_.events();
    // Every event reached by `now` is applied in this one call, so a long frame catches up with
    // all it covered, and `next_` ensures that none is applied twice.
    while (next_ < events.size() && events[next_].time <= now) {
        Apply(world, events[next_]);
        ++next_;
    }
}

void InputReplay::Apply(World& world, const ScriptEvent& e) {
    InputState& input = world.input();
    Vector2 point = e.point;
    if (!e.target.empty()) {
        // Looked up now rather than at parsing, so the click lands where the object is at this
        // moment.
        GameObject* object = world.Find(e.target);
        RectTransform* rect = object != nullptr ? object->GetComponent<RectTransform>() : nullptr;
        if (rect == nullptr) {
            std::ostringstream message;
            message << "input script line " << e.line << ": no active object '" << e.target
                    << "' with a RectTransform to click at " << e.time << " s; skipped";
            world.log().Warning(message.str());
            // Leaves before anything is pressed or queued, so a skipped click has no release left
            // over for the next frame.
            return;
        }
        point = rect->screenRect().center();
    }
    switch (e.kind) {
        case ScriptEvent::Kind::Move:
            input.SetMousePosition(point);
            break;
        case ScriptEvent::Kind::Down:
            input.SetMousePosition(point);
            input.SetMouseButton(0, true);
            break;
        case ScriptEvent::Kind::Up:
            input.SetMousePosition(point);
            input.SetMouseButton(0, false);
            break;
        case ScriptEvent::Kind::Click:
            input.SetMousePosition(point);
            input.SetMouseButton(0, true);
            // The point is kept with the release, so the button comes up where it went down even
            // if the object, or the pointer, has moved in between.
            pending_.push_back({false, KeyCode::None, point});
            break;
        case ScriptEvent::Kind::KeyDown:
            input.SetKey(e.key, true);
            break;
        case ScriptEvent::Kind::KeyUp:
            input.SetKey(e.key, false);
            break;
        case ScriptEvent::Kind::Tap:
            input.SetKey(e.key, true);
            pending_.push_back({true, e.key, {}});
            break;
    }
}

}  // namespace ff::app
