/*
 * Builds the scene the ad tests run in, from default field values that a test's options can
 * override, and drives it. The constructor only prepares the world; Start() loads the scene and
 * lets the networks come up.
 */
#include "tests/game/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"

namespace ff::game::test {

AdsWorld::AdsWorld(const AdsWorldOptions& options) : options_(options) {
    // The profile and the reachability are set before the scene can load, so they already hold
    // when the hub starts. A test may still change single units between construction and Start().
    sim().SetProfile(options.profile);
    if (!options.reachable) hw_.SetReachability(NetworkReachability::NotReachable);
    hw_.AddScene(kScene, SceneJson(options));
}

namespace {

// Joins fields into the inside of a JSON object; an entry in over replaces or adds to the
// defaults. Values are pasted in unquoted, so bannerUsed with false gives "bannerUsed": false, and
// a string value must bring its own quotes.
std::string Members(Fields fields, const Fields& over) {
    for (const auto& [name, value] : over)
        fields[name] = value;
    std::string out;
    for (const auto& [name, value] : fields)
        out += (out.empty() ? "\"" : ", \"") + name + "\": " + value;
    return out;
}

}  // namespace

std::string AdsWorld::SceneJson(const AdsWorldOptions& o) {
    const Fields hub{{"PackageName", R"("com.fangforge.test")"},
                     {"InterstitialIds", R"(["unit-a", "unit-b", "unit-c"])"},
                     {"nativeAdCanvas", R"("/Hub/Native")"},
                     {"adNativePanel", R"("/Hub/Native/Panel")"},
                     {"adIcon", R"("/Hub/Native/Panel/Icon")"},
                     {"adChoices", R"("/Hub/Native/Panel/Choices")"},
                     {"adHeadline", R"("/Hub/Native/Panel/Headline")"},
                     {"adCallToAction", R"("/Hub/Native/Panel/Action")"},
                     {"adAdvertiser", R"("/Hub/Native/Panel/Advertiser")"}};
    std::string json = R"({"objects": [
  {"name": "Hub", "components": [{"type": "MobAdsNetwork", "fields": {)" +
                       Members(hub, o.hub) + R"(}}],
   "children": [{"name": "Native", "components": [{"type": "Canvas", "fields": {"enabled": false}}], "children": [
      {"name": "Panel", "children": [
        {"name": "Icon", "components": [{"type": "RawImage"}]},
        {"name": "Choices", "components": [{"type": "RawImage"}]},
        {"name": "Headline", "components": [{"type": "Text"}]},
        {"name": "Action", "components": [{"type": "Text"}]},
        {"name": "Advertiser", "components": [{"type": "Text"}]}]}]}]})";
    if (o.second) {
        json += R"(,
  {"name": "Second", "components": [{"type": "QuilloAdsManager", "fields": {)" +
                Members({{"_androidGameId", R"("test-game")"}}, o.secondFields) + "}}]}";
    }
    // The comma is written only with an object to follow, since JSON allows none at the end of an
    // array.
    if (!o.moreObjects.empty()) json += ",\n  " + o.moreObjects;
    return json + "]}";
}

bool AdsWorld::Start() {
    // A failed load returns at once, without running any frames.
    if (!hw_.Load(kScene)) return false;
    hw_.RunFor(1);
    return true;
}

void AdsWorld::CloseAd() {
    // Without a close button on the screen nothing is pressed, but the frame still runs.
    if (auto* close = hw_.Get<Button>(kClose)) close->Press();
    hw_.Step();
}

}  // namespace ff::game::test
