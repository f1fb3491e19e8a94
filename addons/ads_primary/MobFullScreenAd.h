#pragma once

#include <functional>

#include "addons/ads_primary/MobAd.h"
#include "addons/ads_sim/AdOverlay.h"

namespace ff::mobads {

// What the full-screen formats share: an ad shows once per load, within its lifetime, one at
// a time, on the overlay. While it is on screen the app counts as in the background, as
// on a phone: game time stands still.
class MobFullScreenAd : public MobAd {
    FF_CLASS(MobFullScreenAd, MobAd)
public:
    // Loaded, not yet shown, and not expired.
    [[nodiscard]] bool IsLoaded() const;

protected:
    MobFullScreenAd(MobAds& sdk, const char* format, std::string unitId, double lifetimeHours)
        : MobAd(sdk, format, std::move(unitId)), lifetimeHours_(lifetimeHours) {}

    // Loads it for a caller that is handed the outcome once (formats loaded through MobAds
    // with a callback): nothing on success; the error otherwise, after which it is destroyed,
    // as the caller never held it.
    void LoadThen(std::function<void(const AdError*)> done);
    void Loaded() override;
    void LoadFailed(const AdError& error) override;

    // Puts it on screen, or reports why not (through ShowFailed, in the routine phase).
    void Present(const ads::FullScreenAd& look);
    virtual void Opened() {}
    virtual void ShowFailed(const AdError& /*error*/) {}
    virtual void Clicked() {}
    virtual void Ended(ads::AdEnd /*how*/) {}

private:
    [[nodiscard]] bool Expired() const;

    double lifetimeHours_;
    std::function<void(const AdError*)> loadDone_;
};

}  // namespace ff::mobads
