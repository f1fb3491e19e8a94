/*
 * Shows a loaded banner as a strip on the overlay and reports loads and taps through signals. The
 * strip is made by the first successful load and reused by later ones. Show and Hide record the
 * wish in hidden_ and Apply passes it to the strip, so both also work before the load has ended.
 */
#include "addons/ads_primary/MobBanner.h"

#include "addons/ads_primary/MobAds.h"
#include "addons/ads_sim/AdSimulation.h"
#include "engine/core/World.h"

namespace ff::mobads {

FF_REGISTER(MobBanner) {}

MobBanner::MobBanner(MobAds& sdk, std::string unitId, AdSize size, AdPosition position)
    : MobAd(sdk, "banner", std::move(unitId)), size_(size), position_(position) {}

void MobBanner::LoadAd(const AdRequest& /*request*/) {
    BeginLoad();
}

bool MobBanner::visible() const {
    return !destroyed() && !hidden_ && strip_ && strip_->activeSelf();
}

void MobBanner::Show() {
    hidden_ = false;
    Apply();
}

void MobBanner::Hide() {
    hidden_ = true;
    Apply();
}

void MobBanner::Apply() {
    if (strip_) strip_->SetActive(!hidden_ && !destroyed());
}

void MobBanner::Loaded() {
    if (!strip_) {
        const std::string text = "Test ad - MobAds " + std::to_string(size_.width) + " x " + std::to_string(size_.height);
        ads::BannerLook look{.name = "MobAds " + std::to_string(size_.width) + "x" + std::to_string(size_.height),
                             .text = text,
                             .color = {0.16f, 0.20f, 0.30f, 0.95f},
                             .size = {static_cast<float>(size_.width), static_cast<float>(size_.height)},
                             .place = AnchorOf(position_)};
        // The strip must not keep its banner alive (the banner takes the strip with it), so
        // the tap asks the network whether the banner is still there.
        strip_ = sdk_.sim().overlay().MakeBanner(look, [sdk = &sdk_, self = this] {
            // The order matters: self may point to a freed banner, so destroyed() is read only
            // after the network confirms it still has the object.
            if (sdk->Holds(self) && !self->destroyed()) self->Tapped();
        });
    }
    Apply();
    loaded.Emit();
}

void MobBanner::Tapped() {
    // Both events are queued at the tap, so closed comes about a second after opening; destroying
    // the banner in between drops closed.
    Later(0, [](MobAd& ad) { static_cast<MobBanner&>(ad).opening.Emit(); });
    Later(kAwaySeconds, [](MobAd& ad) { static_cast<MobBanner&>(ad).closed.Emit(); });
}

void MobBanner::Destroyed() {
    // The strip lives in the world, not in the banner's own memory, so it has to be destroyed
    // explicitly or it would stay on screen.
    if (strip_) sdk_.world().Destroy(strip_.get());
    strip_ = nullptr;
}

}  // namespace ff::mobads
