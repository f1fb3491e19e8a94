/*
 * Keeps a bounded queue of audio events and turns them into text. Record adds at the back and
 * drops from the front, so the queue runs from oldest to newest, an order that Last and Lines both
 * rely on.
 */
#include "engine/audio/AudioRecorder.h"

#include <cstdio>

namespace ff {

const char* AudioEventKindName(AudioEventKind kind) {
    switch (kind) {
        case AudioEventKind::Play:
            return "play";
        case AudioEventKind::PlayOneShot:
            return "oneshot";
        case AudioEventKind::Pause:
            return "pause";
        case AudioEventKind::UnPause:
            return "unpause";
        case AudioEventKind::Stop:
            return "stop";
        case AudioEventKind::End:
            return "end";
        case AudioEventKind::ListenerPause:
            return "listener pause";
        case AudioEventKind::ListenerUnPause:
            return "listener unpause";
    }
    return "?";
}

void AudioRecorder::Record(AudioEvent event) {
    // With a capacity of 0 the loop below would go on popping from an empty queue, so recording
    // ends here.
    if (capacity_ == 0) return;
    // Room is made before the push, so the queue does not pass its capacity even for a moment.
    while (events_.size() >= capacity_)
        events_.pop_front();
    events_.push_back(std::move(event));
}

void AudioRecorder::SetCapacity(std::size_t capacity) {
    capacity_ = capacity;
    // Shrinking takes effect at once: ten events cut to a capacity of 4 lose the six oldest.
    while (events_.size() > capacity_)
        events_.pop_front();
}

std::size_t AudioRecorder::Count(AudioEventKind kind, std::string_view source) const {
    std::size_t n = 0;
    for (const AudioEvent& e : events_)
        if (e.kind == kind && (source.empty() || e.source == source)) ++n;
    return n;
}

const AudioEvent* AudioRecorder::Last(std::string_view source) const {
    // Unlike in Count, an empty source is no wildcard here: it finds the latest event without a
    // source, such as a listener pause. The pointer is into the queue and lasts only until that
    // event is dropped or cleared.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->source == source) return &*it;
    return nullptr;
}

std::string AudioRecorder::Line(const AudioEvent& event) {
    std::string line = AudioEventKindName(event.kind);
    // Listener events have neither source nor clip, so their line is the kind alone.
    if (!event.source.empty()) line += " " + event.source;
    if (!event.clip.empty()) line += " " + event.clip;
    return line;
}

std::vector<std::string> AudioRecorder::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(events_.size());
    for (const AudioEvent& e : events_)
        lines.push_back(Line(e));
    return lines;
}

std::string AudioRecorder::Describe(const AudioEvent& event) {
    char head[96];
    // Only the numbers go through fixed buffers; the paths are joined as strings, so a long name
    // is not cut off.
    std::snprintf(head, sizeof head, "frame %d, game %.3f s, real %.3f s: ", event.frame, event.gameTime,
                  event.realTime);
    char tail[64];
    std::snprintf(tail, sizeof tail, " at %.3f s, gain %.3f", static_cast<double>(event.position),
                  static_cast<double>(event.gain));
    return head + Line(event) + tail;
}

}  // namespace ff
