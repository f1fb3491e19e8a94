#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ff::ads {
class AdSimulation;
}

namespace ff::quillo {

enum class QuilloBannerPosition { TopCenter, BottomCenter, TopLeft, BottomLeft };

struct QuilloBannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string&)> errorCallback;
};

struct QuilloBannerOptions {
    std::function<void()> clickCallback;
    std::function<void()> hideCallback;
    std::function<void()> showCallback;
};

// The network's one banner: load a placement, then show it or hide it (kept for showing
// again). It sits at the bottom centre unless placed elsewhere.
class QuilloBanner {
public:
    explicit QuilloBanner(ads::AdSimulation& sim) : sim_(sim) {}

    void SetPosition(QuilloBannerPosition position);
    void Load(const std::string& placementId, QuilloBannerLoadOptions options);
    // A banner that has not loaded is not shown (nothing is called back).
    void Show(const std::string& placementId, QuilloBannerOptions options);
    void Hide(bool destroy = false);

    [[nodiscard]] bool isLoaded() const { return loaded_; }
    [[nodiscard]] bool visible() const { return strip_ && strip_->activeSelf(); }

private:
    ads::AdSimulation& sim_;
    QuilloBannerPosition position_ = QuilloBannerPosition::BottomCenter;
    std::string placementId_;
    bool loaded_ = false;
    int generation_ = 0;
    QuilloBannerOptions shown_;
    Ref<GameObject> strip_;
};

}  // namespace ff::quillo
