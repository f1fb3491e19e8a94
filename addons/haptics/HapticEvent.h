#pragma once

namespace ff {

enum class HapticKind : unsigned char {
    Emphasis,   // a short pulse of a given strength and sharpness
    Vibration,  // the device's plain vibration
};

// One haptic played, as the headless record keeps it.
struct HapticEvent {
    HapticKind kind = HapticKind::Vibration;
    float amplitude = 1;  // 0..1; 1 for a plain vibration
    float frequency = 0;  // 0..1, dull to sharp; 0 for a plain vibration
    float time = 0;       // game time (scaled) when it played
    float realTime = 0;   // unscaled time since start
    int frame = 0;
};

}  // namespace ff
