#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Vector2.h"

namespace ff::mobads {

// The simulated network's own test units: every request for them is answered as the fill
// profile says. They are the defaults of a fresh ad hub; a release build sets its own.
inline constexpr const char* kTestBannerUnit = "mobads-test/banner";
inline constexpr const char* kTestInterstitialUnit = "mobads-test/interstitial";
inline constexpr const char* kTestRewardedUnit = "mobads-test/rewarded-video";
inline constexpr const char* kTestRewardedInterstitialUnit = "mobads-test/rewarded-interstitial";
inline constexpr const char* kTestAppOpenUnit = "mobads-test/app-open";
inline constexpr const char* kTestNativeUnit = "mobads-test/native";

// A request for an ad. The game sends them empty; the network reads nothing from them.
struct AdRequest {};

// Why something failed.
struct AdError {
    enum Code : int {
        Internal = 0,
        InvalidRequest = 1,  // no unit id
        NetworkError = 2,    // the device is offline
        NoFill = 3,          // nothing to show for that unit now
        NotReady = 4,        // shown before it loaded, or a second time
        Expired = 5,         // loaded too long ago
        Busy = 6,            // another full-screen ad is on screen
    };
    Code code = Internal;
    std::string message;

    // "code 3 (no fill): no ad for unit 'x'": what the game logs as the failure's text form.
    [[nodiscard]] std::string ToString() const;
};

// Banner sizes, in density-independent points; the overlay draws them in the same units of
// its 540 x 960 layout.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
// The anchor (and pivot) of a position in the screen: (0.5, 1) for the top centre.
[[nodiscard]] Vector2 AnchorOf(AdPosition position);

enum class ScreenOrientation { Portrait, Landscape };

// What a completed rewarded ad grants, as the network reports it.
struct Reward {
    std::string type = "reward";
    double amount = 1;
};

// What an impression earned (the paid event).
struct AdValue {
    int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

// Handed to the initialisation callback: whether the network is ready to serve.
struct InitializationStatus {
    bool ready = false;
    std::string description;
};

}  // namespace ff::mobads
