/*
 * Turns the network's error codes into log text and banner positions into screen anchors.
 */
#include "addons/ads_primary/MobAdTypes.h"

namespace ff::mobads {

namespace {

const char* CodeName(AdError::Code code) {
    switch (code) {
        case AdError::Internal:
            return "internal error";
        case AdError::InvalidRequest:
            return "invalid request";
        case AdError::NetworkError:
            return "network error";
        case AdError::NoFill:
            return "no fill";
        case AdError::NotReady:
            return "not ready";
        case AdError::Expired:
            return "expired";
        case AdError::Busy:
            return "busy";
    }
    // Reached only by a value outside the listed codes, which an enum based on int can hold.
    return "unknown";
}

}  // namespace

std::string AdError::ToString() const {
    return "code " + std::to_string(static_cast<int>(code)) + " (" + CodeName(code) + "): " + message;
}

// x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1 at the top: TopRight is
// (1, 1), BottomLeft (0, 0).
Vector2 AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    // A value outside the enum falls back to the top centre.
    return {0.5f, 1};
}

}  // namespace ff::mobads
