#pragma once

namespace ff {

// Game code's haptics, on the current world: the gun's shots and the saber's light play the
// emphasis pulse; level failure, revive and the scares use the plain vibration.
struct Haptics {
    // A short pulse: amplitude 0..1 (strength), frequency 0..1 (dull to sharp).
    static void Emphasis(float amplitude, float frequency);
    // The device's plain vibration (App::Vibrate, recorded with the time).
    static void Vibrate();
};

}  // namespace ff
