#pragma once

#include <string_view>

namespace ff {

// What a layer is playing: the state (by name hashes), how far it is and how long it lasts.
// A snapshot: it does not follow the layer afterwards.
class AnimatorStateInfo {
public:
    AnimatorStateInfo() = default;
    AnimatorStateInfo(int fullPathHash, int shortNameHash, float normalizedTime, float length, float speed,
                      bool loop)
        : fullPathHash_(fullPathHash),
          shortNameHash_(shortNameHash),
          normalizedTime_(normalizedTime),
          length_(length),
          speed_(speed),
          loop_(loop) {}

    // The state's own name ("Reload") or its full path from the layer ("Base.Death.Fall").
    [[nodiscard]] bool IsName(std::string_view name) const;
    [[nodiscard]] int fullPathHash() const { return fullPathHash_; }
    [[nodiscard]] int shortNameHash() const { return shortNameHash_; }
    // Passes of the state so far: the integer part counts loops, 1 is the end of one pass.
    [[nodiscard]] float normalizedTime() const { return normalizedTime_; }
    // Seconds of one pass (the clip's length, or the state's own length without a clip).
    [[nodiscard]] float length() const { return length_; }
    [[nodiscard]] float speed() const { return speed_; }
    [[nodiscard]] bool loop() const { return loop_; }

    // The hash names are compared by (32-bit FNV-1a).
    [[nodiscard]] static int StringToHash(std::string_view name);

private:
    int fullPathHash_ = 0;
    int shortNameHash_ = 0;
    float normalizedTime_ = 0;
    float length_ = 0;
    float speed_ = 1;
    bool loop_ = false;
};

}  // namespace ff
