#pragma once

#include "addons/ads_primary/MobAd.h"
#include "addons/ads_sim/AdSignal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace ff::mobads {

// A banner of a size at a place on the screen. It shows as soon as it has loaded, unless
// hidden; Show and Hide act at once. A tap on it opens the advertiser's page: opening, and
// closed when the player comes back. Events: loaded or failedToLoad after each LoadAd.
class MobBanner final : public MobAd {
    FF_CLASS(MobBanner, MobAd)
public:
    // Real seconds the player spends on the advertiser's page after a tap.
    static constexpr double kAwaySeconds = 1;

    MobBanner(MobAds& sdk, std::string unitId, AdSize size, AdPosition position);

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    [[nodiscard]] AdSize size() const { return size_; }
    [[nodiscard]] AdPosition position() const { return position_; }
    // On screen now: loaded, not hidden, not destroyed.
    [[nodiscard]] bool visible() const;
    // Its strip on the overlay, once it has loaded.
    [[nodiscard]] GameObject* strip() const { return strip_.get(); }

    ads::AdSignal<> loaded;
    ads::AdSignal<const AdError&> failedToLoad;
    ads::AdSignal<> opening;
    ads::AdSignal<> closed;

private:
    void Loaded() override;
    void LoadFailed(const AdError& error) override { failedToLoad.Emit(error); }
    void Destroyed() override;
    void Tapped();
    void Apply();

    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
    Ref<GameObject> strip_;
};

}  // namespace ff::mobads
