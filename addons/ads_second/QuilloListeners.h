#pragma once

#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace ff::quillo {

// Error codes as the network spells them in its messages (NameOf).
enum class QuilloInitializationError { InternalError, InvalidArgument, NetworkUnreachable };
enum class QuilloLoadError { Initialization, InternalError, InvalidArgument, NoFill, NoConnection };
enum class QuilloShowError { NotInitialized, NotReady, VideoPlayerError, InvalidArgument, AlreadyShowing };
enum class QuilloShowCompletionState { Skipped, Completed, Unknown };

[[nodiscard]] const char* NameOf(QuilloInitializationError error);
[[nodiscard]] const char* NameOf(QuilloLoadError error);
[[nodiscard]] const char* NameOf(QuilloShowError error);
[[nodiscard]] const char* NameOf(QuilloShowCompletionState state);

// The three roles a listener of the network takes. One object may take all three.
class QuilloInitializationListener {
public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(QuilloInitializationError error, const std::string& message) = 0;

protected:
    ~QuilloInitializationListener() = default;
};

class QuilloLoadListener {
public:
    virtual void OnQuilloAdsAdLoaded(const std::string& placementId) = 0;
    virtual void OnQuilloAdsFailedToLoad(const std::string& placementId, QuilloLoadError error,
                                         const std::string& message) = 0;

protected:
    ~QuilloLoadListener() = default;
};

class QuilloShowListener {
public:
    virtual void OnQuilloAdsShowFailure(const std::string& placementId, QuilloShowError error,
                                        const std::string& message) = 0;
    virtual void OnQuilloAdsShowStart(const std::string& placementId) = 0;
    virtual void OnQuilloAdsShowClick(const std::string& placementId) = 0;
    virtual void OnQuilloAdsShowComplete(const std::string& placementId, QuilloShowCompletionState state) = 0;

protected:
    ~QuilloShowListener() = default;
};

// A listener as the network keeps it until it answers: a listener that is also an engine
// object (a behaviour) is not called once it is gone.
template <class I>
class Listener {
public:
    Listener() = default;
    template <class L>
    Listener(L* listener) : listener_(listener) {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_base_of_v<Object, L>) {
            life_ = listener;
            tracked_ = listener != nullptr;
        }
    }
    // The listener, or nullptr when none was given or it is gone.
    [[nodiscard]] I* get() const { return tracked_ && !life_ ? nullptr : listener_; }

private:
    I* listener_ = nullptr;
    Ref<Object> life_;
    bool tracked_ = false;
};

}  // namespace ff::quillo
