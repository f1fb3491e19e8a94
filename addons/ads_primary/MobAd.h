#pragma once

#include <cstdint>
#include <string>

#include "addons/ads_primary/MobAdTypes.h"
#include "addons/ads_sim/UtcTime.h"
#include "engine/core/Asset.h"

namespace ff::mobads {

class MobAds;

// Base of the network's objects (banners, ads in hand, native loaders). The network owns
// them and lets one go once it is destroyed, or once nothing refers to it any more and it
// has nothing left to report: hold one in a Ref as long as it is needed.
class MobAd : public Asset {
    FF_CLASS(MobAd, Asset)
public:
    enum class State { Idle, Loading, Loaded, Failed, Showing, Used };

    [[nodiscard]] const std::string& unitId() const { return unitId_; }
    // "interstitial", "banner" ...
    [[nodiscard]] const char* format() const { return format_; }
    [[nodiscard]] State state() const { return state_; }
    [[nodiscard]] bool destroyed() const { return destroyed_; }
    // Ends it: no further events, nothing more on screen.
    void Destroy();

protected:
    MobAd(MobAds& sdk, const char* format, std::string unitId);

    // Asks the network for an ad; Loaded or LoadFailed comes after the network's delay, in the
    // routine phase. A second load while one is under way replaces the first.
    void BeginLoad();
    virtual void Loaded() {}
    virtual void LoadFailed(const AdError& /*error*/) {}
    virtual void Destroyed() {}
    // `event` runs in a later routine phase, unless this object is destroyed or gone by then.
    void Later(double delay, std::function<void(MobAd&)> event);

    MobAds& sdk_;
    State state_ = State::Idle;
    ads::UtcTime loadedAt_;

private:
    const char* format_;
    std::string unitId_;
    uint32_t loadGeneration_ = 0;
    bool destroyed_ = false;
};

}  // namespace ff::mobads
