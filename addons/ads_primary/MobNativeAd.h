#pragma once

#include <memory>
#include <string>
#include <vector>

#include "addons/ads_primary/MobAd.h"
#include "addons/ads_sim/AdSignal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace ff::mobads {

// A native ad: pictures and words the game lays out in a panel of its own. It keeps its
// pictures as long as it lives. The game registers the objects that show each part, which
// is what the network counts as the ad's impression.
class MobNativeAd final : public MobAd {
    FF_CLASS(MobNativeAd, MobAd)
public:
    enum class Part { Icon, AdChoicesLogo, Headline, CallToAction, Advertiser };

    struct Content {
        std::string headline, callToAction, advertiser;
        Color iconColor;
    };

    MobNativeAd(MobAds& sdk, std::string unitId, const Content& content);

    [[nodiscard]] Texture* GetIconTexture() const { return icon_.get(); }
    [[nodiscard]] Texture* GetAdChoicesLogoTexture() const { return adChoices_.get(); }
    [[nodiscard]] const std::string& GetHeadlineText() const { return content_.headline; }
    [[nodiscard]] const std::string& GetCallToActionText() const { return content_.callToAction; }
    [[nodiscard]] const std::string& GetAdvertiserText() const { return content_.advertiser; }

    // False (and nothing registered) for no object.
    bool RegisterIconImageGameObject(GameObject* object) { return Register(Part::Icon, object); }
    bool RegisterAdChoicesLogoGameObject(GameObject* object) { return Register(Part::AdChoicesLogo, object); }
    bool RegisterHeadlineTextGameObject(GameObject* object) { return Register(Part::Headline, object); }
    bool RegisterCallToActionGameObject(GameObject* object) { return Register(Part::CallToAction, object); }
    bool RegisterAdvertiserTextGameObject(GameObject* object) { return Register(Part::Advertiser, object); }

    struct Registration {
        Part part;
        Ref<GameObject> object;
    };
    [[nodiscard]] const std::vector<Registration>& registrations() const { return registrations_; }

private:
    bool Register(Part part, GameObject* object);

    Content content_;
    std::unique_ptr<Texture> icon_, adChoices_;
    std::vector<Registration> registrations_;
};

// Asks the network for native ads of one unit. Each LoadAd ends in loaded, with a new ad, or
// failedToLoad.
class MobNativeLoader final : public MobAd {
    FF_CLASS(MobNativeLoader, MobAd)
public:
    MobNativeLoader(MobAds& sdk, std::string unitId) : MobAd(sdk, "native loader", std::move(unitId)) {}

    void LoadAd(const AdRequest& request);

    ads::AdSignal<MobNativeAd*> loaded;
    ads::AdSignal<const AdError&> failedToLoad;

private:
    void Loaded() override;
    void LoadFailed(const AdError& error) override { failedToLoad.Emit(error); }
};

}  // namespace ff::mobads
