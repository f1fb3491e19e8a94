/*
 * Checks and completes a clip's data, samples its curves, and turns running time into clip time
 * and passed events. Prepare sets up what the rest relies on: key times that strictly rise, a
 * settled length, and events sorted by time. Playing time is kept unwrapped by the callers:
 * LocalTime folds it into the clip for posing, while CollectEvents works on the unwrapped interval
 * of a step, so a step over the end of a loop still finds the events on both sides.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace ff {

FF_REGISTER(AnimationClipKey) {
    t.FF_FIELD(time).FF_FIELD(value);
}

FF_REGISTER(AnimationClipCurve) {
    t.FF_FIELD(path).FF_FIELD(property).FF_FIELD(keys);
}

FF_REGISTER(AnimationEvent) {
    t.FF_FIELD(time)
        .FF_FIELD(functionName)
        .FF_FIELD(argument)
        .FF_FIELD(intParameter)
        .FF_FIELD(floatParameter)
        .FF_FIELD(stringParameter)
        .FF_FIELD(arguments);
}

FF_REGISTER(AnimationClip) {
    t.FF_FIELD(name).FF_FIELD(length).FF_FIELD(wrapMode).FF_FIELD(curves).FF_FIELD(events);
}

// A time that is not finite, or lies at or before the first key, gives the first value; one at or
// past the last key gives the last. Between them the value is linear: keys (0 s, 0) and (2 s, 10)
// at 0.5 s give u = 0.25 and the value 2.5.
Vector3 AnimationClipCurve::Evaluate(float time) const {
    if (keys.empty()) return Vector3::zero;
    if (!std::isfinite(time) || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`, so the key before it is the start of the span. The
    // two checks above leave only times strictly between the outer keys.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationClipKey& k) { return t < k.time; });
    if (next == keys.begin() || next == keys.end()) return keys.back().value;  // keys out of order
    const AnimationClipKey& b = *next;
    const AnimationClipKey& a = *(next - 1);
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * u;
}

// Returns the first problem as text naming the field, or an empty string when the clip is in
// order. The name, and the length too, may already be filled in when a later check fails.
std::string AnimationClip::Prepare() {
    if (name.empty()) {
        // An id of "walk/fast" gives "fast"; an id without a slash is taken whole.
        std::size_t slash = id().rfind('/');
        name = slash == std::string::npos ? id() : id().substr(slash + 1);
    }
    if (!std::isfinite(length) || length < 0) return "field 'length': a clip's length cannot be negative";
    float last = 0;
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const AnimationClipCurve& curve = curves[c];
        std::string where = "field 'curves[" + std::to_string(c) + "]'";
        if (curve.keys.empty()) return where + ": a curve needs at least one key";
        for (std::size_t k = 0; k < curve.keys.size(); ++k) {
            float time = curve.keys[k].time;
            if (!std::isfinite(time) || time < 0)
                return where + ", keys[" + std::to_string(k) + "]: a key time cannot be negative";
            // Equal times are refused as well, so two neighbouring keys always have a span above
            // zero to divide by.
            if (k > 0 && time <= curve.keys[k - 1].time)
                return where + ", keys[" + std::to_string(k) + "]: keys must be in rising time order";
            last = std::max(last, time);
        }
    }
    // Bad event times are left out of the length here; the loop below reports them.
    for (const AnimationEvent& e : events) {
        if (std::isfinite(e.time) && e.time > 0) last = std::max(last, e.time);
    }
    // Must come before the events are checked against the length. With the last key at 1.5 s and
    // an event at 2 s, a length of 0 becomes 2.
    if (length == 0) length = last;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const AnimationEvent& e = events[i];
        std::string where = "field 'events[" + std::to_string(i) + "]'";
        if (e.functionName.empty()) return where + ": an event needs a functionName (the operation it calls)";
        if (!std::isfinite(e.time) || e.time < 0 || e.time > length)
            return where + ": event time " + std::to_string(e.time) + " lies outside the clip (0 to " +
                   std::to_string(length) + " s)";
    }
    // Done last, so the indices in the messages above match the order as authored. Events at the
    // same time keep that order.
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return {};
}

// For a length of 2, time 5 shows 1 in a loop, and time 3 shows 1 on the way back of a ping-pong.
// Once and ClampForever both hold at the ends. A length of 0 returns early, as fmod by zero gives
// NaN.
double AnimationClip::LocalTime(double time) const {
    const double len = length;
    if (len <= 0) return 0;
    switch (wrapMode) {
        case WrapMode::Loop: {
            double t = std::fmod(time, len);
            // fmod keeps the sign of the time, so -0.5 in a clip of 2 s is moved up to 1.5.
            return t < 0 ? t + len : t;
        }
        case WrapMode::PingPong: {
            double t = std::fmod(time, 2 * len);
            if (t < 0) t += 2 * len;
            return t > len ? 2 * len - t : t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(time, 0.0, len);
}

// Appends to `out` and leaves what it already holds untouched. An empty step or one that runs
// backwards finds nothing.
void AnimationClip::CollectEvents(double from, double to, std::vector<EventHit>& out) const {
    if (events.empty() || !std::isfinite(from) || !std::isfinite(to) || !(to > from)) return;
    const std::size_t first = out.size();
    // The slack shifts both ends of the interval alike, so an event falls into just one of two
    // adjoining steps. An event at 1.0 counts as reached by a step ending at 0.999995, and the
    // next step, starting there, does not count it again.
    auto reached = [](double t, double at) { return t + kTimeSlack >= at; };
    auto consider = [&](double at, int index) {
        if (reached(to, at) && !reached(from, at)) out.push_back(EventHit{at, index});
    };
    const double len = length;
    const bool repeats = len > 0 && (wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong);
    if (!repeats) {
        for (std::size_t i = 0; i < events.size(); ++i)
            consider(events[i].time, static_cast<int>(i));
    } else {
        // A pass of the clip is its length (loop) or there and back (ping-pong). A huge frame
        // over a tiny clip sends at most this many passes rather than stalling the frame.
        constexpr long long kMaxPasses = 64;
        const double period = wrapMode == WrapMode::Loop ? len : 2 * len;
        // Kept in doubles until the range is small: a huge time does not fit an integer.
        const double loPass = std::max(0.0, std::floor((from - kTimeSlack) / period));
        const double hiPass =
            std::min(std::floor((to + kTimeSlack) / period), loPass + static_cast<double>(kMaxPasses));
        if (!(hiPass >= loPass) || loPass > 1e15) return;  // beyond 1e15 passes a frame's step is lost
        const long long lo = static_cast<long long>(loPass);
        const long long hi = static_cast<long long>(hiPass);
        // In a loop of 2 s, a step from 3.9 to 4.1 covers passes 1 and 2. An event at 2 is hit at
        // 4.0 by pass 1, and an event at 0 is hit at 4.0 by pass 2.
        for (long long k = lo; k <= hi; ++k) {
            const double base = static_cast<double>(k) * period;
            for (std::size_t i = 0; i < events.size(); ++i) {
                const double te = events[i].time;
                consider(base + te, static_cast<int>(i));
                // On the way back; an event at either end is passed once per turn.
                if (wrapMode == WrapMode::PingPong && te > 0 && te < len)
                    consider(base + 2 * len - te, static_cast<int>(i));
            }
        }
    }
    // Ping-pong adds hits out of order: with length 2, events at 0.5 and 1.5 are added as 0.5,
    // 3.5, 1.5, 2.5. Only the hits of this call are sorted.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const EventHit& a, const EventHit& b) { return a.at < b.at; });
}

}  // namespace ff
