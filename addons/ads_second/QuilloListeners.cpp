/*
 * Turns the network's error and completion codes into fixed text, with one overload for each enum.
 * The results are string literals, so they stay valid for the whole run and must not be freed.
 */
#include "addons/ads_second/QuilloListeners.h"

namespace ff::quillo {

// The switch has no default, which lets a compiler that checks enum switches warn when a new code
// lacks a case. A value outside the enum, such as one made by a cast, falls through to "Unknown".
const char* NameOf(QuilloInitializationError error) {
    switch (error) {
        case QuilloInitializationError::InternalError:
            return "InternalError";
        case QuilloInitializationError::InvalidArgument:
            return "InvalidArgument";
        case QuilloInitializationError::NetworkUnreachable:
            return "NetworkUnreachable";
    }
    return "Unknown";
}

const char* NameOf(QuilloLoadError error) {
    switch (error) {
        case QuilloLoadError::Initialization:
            return "Initialization";
        case QuilloLoadError::InternalError:
            return "InternalError";
        case QuilloLoadError::InvalidArgument:
            return "InvalidArgument";
        case QuilloLoadError::NoFill:
            return "NoFill";
        case QuilloLoadError::NoConnection:
            return "NoConnection";
    }
    return "Unknown";
}

const char* NameOf(QuilloShowError error) {
    switch (error) {
        case QuilloShowError::NotInitialized:
            return "NotInitialized";
        case QuilloShowError::NotReady:
            return "NotReady";
        case QuilloShowError::VideoPlayerError:
            return "VideoPlayerError";
        case QuilloShowError::InvalidArgument:
            return "InvalidArgument";
        case QuilloShowError::AlreadyShowing:
            return "AlreadyShowing";
    }
    return "Unknown";
}

// Here "Unknown" is both a real state and the fallback, so the text alone cannot tell the two
// apart.
const char* NameOf(QuilloShowCompletionState state) {
    switch (state) {
        case QuilloShowCompletionState::Skipped:
            return "Skipped";
        case QuilloShowCompletionState::Completed:
            return "Completed";
        case QuilloShowCompletionState::Unknown:
            return "Unknown";
    }
    return "Unknown";
}

}  // namespace ff::quillo
