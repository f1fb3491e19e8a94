/*
 * Serves native ads from a small fixed set of adverts. The loader goes through the common load
 * path and, on success, makes a new MobNativeAd and hands it to its loaded signal. The ad builds
 * its pictures in its constructor, loads nothing itself, and then only records the objects the
 * game registers.
 */
#include "addons/ads_primary/MobNativeAd.h"

#include <array>

#include "addons/ads_primary/MobAds.h"

namespace ff::mobads {

FF_REGISTER(MobNativeAd) {}
FF_REGISTER(MobNativeLoader) {}

namespace {

// The test adverts the network serves in turn.
const std::array<MobNativeAd::Content, 3> kAdverts{{
    {"Anvil Rush: stack the sparks", "Install", "Test advertiser: Ember Works", {0.90f, 0.45f, 0.15f, 1}},
    {"Tide Garden: grow a reef", "Play now", "Test advertiser: Shoal Studio", {0.15f, 0.60f, 0.85f, 1}},
    {"Lantern Trail: light the way", "Open", "Test advertiser: Dusk Games", {0.85f, 0.80f, 0.25f, 1}},
}};

std::unique_ptr<Texture> Picture(TexturePattern pattern, int size, const Color& color, const Color& around) {
    auto t = std::make_unique<Texture>();
    t->width = size;
    t->height = size;
    t->pattern = pattern;
    t->color = color;
    t->color2 = around;
    // The radius follows the size: 12.8 for the 64 icon, 3.2 for the 16 logo.
    t->radius = static_cast<float>(size) / 5;
    t->Prepare();
    return t;
}

}  // namespace

MobNativeAd::MobNativeAd(MobAds& sdk, std::string unitId, const Content& content)
    : MobAd(sdk, "native ad", std::move(unitId)), content_(content) {
    icon_ = Picture(TexturePattern::RoundedBox, 64, content.iconColor, Color::clear);
    // The ad's id ends in its serial number, so the pictures of two ads never share an id.
    icon_->SetId(id() + " icon");
    adChoices_ = Picture(TexturePattern::Circle, 16, {0.2f, 0.6f, 0.9f, 1}, Color::clear);
    adChoices_->SetId(id() + " ad choices");
}

bool MobNativeAd::Register(Part part, GameObject* object) {
    if (object == nullptr) return false;
    // Repeats are not filtered: registering the same part twice leaves two entries.
    registrations_.push_back({part, object});
    return true;
}

void MobNativeLoader::LoadAd(const AdRequest& /*request*/) {
    BeginLoad();
}

void MobNativeLoader::Loaded() {
    // The counter starts at 0 and is shared by the network's loaders, so the fourth ad gets 3 % 3
    // = 0, the first advert again.
    const MobNativeAd::Content& content = kAdverts[sdk_.NextAdvert() % kAdverts.size()];
    // Nobody holds it yet: the network lets it go after this frame unless a handler keeps it.
    loaded.Emit(sdk_.Make<MobNativeAd>(unitId(), content));
}

}  // namespace ff::mobads
