#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioEvent.h"

namespace ff {

// The headless backend's memory: every play, pause, unpause, stop and end of every source,
// so tests can say "the fail sting played and the music paused". It keeps the latest
// `capacity` events, so a long run does not grow without end.
class AudioRecorder {
public:
    static constexpr std::size_t kDefaultCapacity = 10000;

    void Record(AudioEvent event);
    void Clear() { events_.clear(); }
    void SetCapacity(std::size_t capacity);

    [[nodiscard]] const std::deque<AudioEvent>& events() const { return events_; }
    // How many events of that kind, for one source path ("" for any).
    [[nodiscard]] std::size_t Count(AudioEventKind kind, std::string_view source = "") const;
    // The latest event of a source, nullptr when it has none.
    [[nodiscard]] const AudioEvent* Last(std::string_view source) const;
    // "play /Music clips/Menu" per event, oldest first: short enough to compare whole in a test.
    [[nodiscard]] std::vector<std::string> Lines() const;
    // "frame 12, game 0.24 s, real 0.24 s: play /Music clips/Menu at 0 s, gain 1"
    [[nodiscard]] static std::string Describe(const AudioEvent& event);
    [[nodiscard]] static std::string Line(const AudioEvent& event);

private:
    std::deque<AudioEvent> events_;
    std::size_t capacity_ = kDefaultCapacity;
};

}  // namespace ff
