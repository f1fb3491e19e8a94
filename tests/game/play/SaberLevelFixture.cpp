/*
 * Builds a small saber level as JSON text, feeds it to a headless engine world and gives tests
 * handles on the running result. The constructor registers assets, network state, ad behaviour and
 * the scene, so all of it is in place before Load makes the scene active. The lookups then find
 * objects by paths such as "/Manager" and "/Light", which must match the names nested in the JSON;
 * renaming an object there means changing each path that leads through it.
 */
#include "tests/game/play/SaberLevelFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "addons/ads_sim/AdSimulation.h"

namespace ff::game::test {

namespace {

// SceneJson refers to these ids by plain text: the sprite from the manager, the clips from the
// light controller and its Ignition child. The two sweeps last 0.2 s, the same figure as the
// controller's LightSpeed.
constexpr const char* kLibrary = R"({"assets": [
    {"id": "saberleveltest/LoadingAd", "kind": "Sprite", "fields": {"size": [420, 120]}},
    {"id": "saberleveltest/Ignition", "kind": "AudioClip", "fields": {"definition": "sweep from 100 to 400 seconds 0.2"}},
    {"id": "saberleveltest/Hum", "kind": "AudioClip", "fields": {"definition": "tone freq 110 seconds 1"}},
    {"id": "saberleveltest/Retract", "kind": "AudioClip", "fields": {"definition": "sweep from 400 to 100 seconds 0.2"}}
]})";

// Both arguments are pasted in unescaped, so a quote or backslash in them would break the scene's
// JSON. The click target is fixed to the manager, hence operation has to be one that
// SaberGameManager offers.
std::string Button(const std::string& name, const std::string& operation) {
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
        {"target": "/Manager", "component": "SaberGameManager", "operation": ")" +
           operation + R"("}]}}]})";
}

}  // namespace

// The loop fills three lists in step, so index i means the same saber in the manager's Player
// list, the controller's MeshRenderer list and the Players children. With zero sabers all three
// stay empty and the JSON is still valid.
std::string SaberLevelWorld::SceneJson(const SaberLevelOptions& options) {
    std::string sabers, playerRefs, blades;
    for (int i = 0; i < options.sabers; ++i) {
        // The separator goes before each entry but the first, since JSON allows no trailing comma.
        // For two sabers playerRefs becomes "/Players/Saber0", "/Players/Saber1".
        const std::string sep = i == 0 ? "" : ", ";
        const std::string path = "/Players/Saber" + std::to_string(i);
        sabers += sep + R"({"name": "Saber)" + std::to_string(i) + R"(", "active": false, "children": [
            {"name": "Blade", "components": [{"type": "LightInstance", "fields": {"spark": ")" +
                  path + R"(/Blade/Spark"}}], "children": [
                {"name": "Sheath", "components": [{"type": "MeshRenderer"}]},
                {"name": "Spark"}]}]})";
        playerRefs += sep + "\"" + path + "\"";
        blades += sep + "\"" + path + "/Blade/Sheath\"";
    }
    // In Dialogs the null holds index 2, which puts the revive panel at both 3 and 4; dropping it
    // would shift them.
    return R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 5}}]},
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"prefab": "prefabs/SoundsManager"},
  {"name": "Ads", "components": [{"type": "MobAdsNetwork", "fields": {"PackageName": "com.fangforge.game", "nativeAdUsed": false}}]},
  {"name": "Manager", "components": [{"type": "SaberGameManager", "fields": {
    "LoadingAd": "saberleveltest/LoadingAd",
    "LoadingTitile": "/Canvas/Loading/Title",
    "hud": "/Canvas/HUD",
    "Player": [)" + playerRefs +
           R"(],
    "Dialogs": ["/Canvas/Dialogs/Pause", "/Canvas/Dialogs/Failed", null, "/Canvas/Dialogs/Revive", "/Canvas/Dialogs/Revive"],
    "Loading": "/Canvas/Loading",
    "CheckInternet": "/Canvas/Dialogs/CheckInternet",
    "PermissionForAd": "/Canvas/Dialogs/PermissionForAd",
    "youAreRewarded": "/Canvas/Dialogs/Rewarded",
    "WatchVideoBtn": "/Canvas/Dialogs/Revive/WatchVideo"}}]},
  {"name": "Light", "components": [
    {"type": "AudioSource", "fields": {"playOnAwake": false}},
    {"type": "SaberLightController", "fields": {
      "BetteryFill": "/Canvas/HUD/Gauge",
      "LightSpeed": 0.2,
      "MainCam": "/Camera",
      "MeshRenderer": [)" + blades +
           R"(],
      "CustomClr": "/Canvas/HUD/Colour",
      "Start": "/Light/Ignition",
      "Loop": "saberleveltest/Hum",
      "End": "saberleveltest/Retract"}}],
   "children": [{"name": "Ignition", "active": false, "components": [
     {"type": "AudioSource", "fields": {"clip": "saberleveltest/Ignition"}}]}]},
  {"name": "Players", "children": [)" +
           sabers + R"(]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "HUD", "children": [
      {"name": "Gauge", "components": [{"type": "Image", "fields": {"type": "Filled", "fillAmount": 1}}]},
      {"name": "Colour", "components": [{"type": "Image", "fields": {"color": "#2E9BFF"}}]},
      )" + Button("Pause", "Pause") +
           R"(]},
    {"name": "Dialogs", "children": [
      {"name": "Pause", "children": [)" +
           Button("Resume", "Resume") + ", " + Button("Menu", "Menu") + R"(]},
      {"name": "Failed", "children": [)" +
           Button("Revive", "OnRevivePopup") + ", " + Button("Retry", "Retry") + ", " + Button("Next", "Next") +
           R"(]},
      {"name": "Revive", "children": [)" +
           Button("WatchVideo", "WatchVideo") + R"(]},
      {"name": "PermissionForAd", "active": false, "children": [)" +
           Button("Yes", "WatchVideo_yes") + ", " + Button("No", "WatchVideo_No") + R"(]},
      {"name": "CheckInternet", "active": false, "children": [)" +
           Button("OK", "Ok_CheckInternet") + R"(]},
      {"name": "Rewarded", "active": false}]},
    {"name": "Loading", "active": false, "children": [{"name": "Title", "components": [{"type": "Image"}]}]}]}
]})";
}

// The body reads options_, because the parameter has been moved from by then.
SaberLevelWorld::SaberLevelWorld(SaberLevelOptions options) : options_(std::move(options)) {
    // A non-fatal check: gtest's ASSERT macros can't be used in a constructor, so set-up carries
    // on after a bad library and the test is marked failed.
    const std::vector<std::string> problems = hw_.AddLibrary("library/saberleveltest.json", kLibrary);
    EXPECT_TRUE(problems.empty()) << hw_.errors();
    hw_.SetReachability(options_.reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                           : NetworkReachability::NotReachable);
    // The level's own timing is what these tests look at: the networks answer, with nothing.
    ads::Simulation(hw_.world()).SetProfile(ads::FillProfile::NoFill);
    // The JSON is generated once, here; changing the saber count takes a new SaberLevelWorld.
    hw_.AddScene(kScene, SceneJson(options_));
}

bool SaberLevelWorld::Load(double step) {
    hw_.world().scenes().LoadScene(kScene);
    hw_.Step(step);
    // Compares the scene name only. Errors logged while loading don't turn the result false.
    return hw_.world().activeScene().name() == kScene;
}

// Looked up afresh on each call, so it follows a scene reload, whereas a reference kept from
// before would not. Throwing ends the test with a message instead of dereferencing null.
SaberGameManager& SaberLevelWorld::manager() {
    SaberGameManager* m = hw_.Get<SaberGameManager>("/Manager");
    if (m == nullptr) throw std::runtime_error("no SaberGameManager in the scene");
    return *m;
}

SaberLightController& SaberLevelWorld::light() {
    SaberLightController* c = hw_.Get<SaberLightController>("/Light");
    if (c == nullptr) throw std::runtime_error("no SaberLightController in the scene");
    return *c;
}

bool SaberLevelWorld::Active(std::string_view path) {
    return hw_.Active(path);
}

void SaberLevelWorld::Press(std::string_view buttonPath) {
    hw_.PressButton(buttonPath);
}

// Reads the Blade's own local Y scale, unaffected by its parents. A missing saber fails the test
// and yields -1, so the caller still runs on.
float SaberLevelWorld::BladeHeight(int saber) {
    GameObject* blade = hw_.Find("/Players/Saber" + std::to_string(saber) + "/Blade");
    EXPECT_NE(blade, nullptr);
    return blade == nullptr ? -1 : blade->transform().localScale().y;
}

}  // namespace ff::game::test
