/*
 * Writes a small gun level scene as JSON text, registers it with its assets in a headless world,
 * and lets tests drive and inspect it by object path. The constructor settles the level list, adds
 * the asset library, sets the network answers and then registers the scene, but opens nothing.
 * That leaves a gap in which a test sets saved values or adds libraries before Load. The level
 * list in the options shapes both the scene text and the later search for the active level, so the
 * two agree on the names Level0, Level1 and on.
 */
#include "tests/game/play/GunLevelFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

#include "addons/ads_sim/AdSimulation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ff::game::test {

namespace {

// SceneJson writes these ids into the manager, the Letter source and the Timer's animator, so a
// renamed id has to change in both places.
constexpr const char* kLibrary = R"({"assets": [
    {"id": "gunleveltest/TimeOver", "kind": "Sprite", "fields": {"size": [320, 90]}},
    {"id": "gunleveltest/LoadingAd", "kind": "Sprite", "fields": {"size": [420, 120]}},
    {"id": "gunleveltest/Letter", "kind": "AudioClip", "fields": {"definition": "tone freq 900 seconds 0.02"}},
    {"id": "gunleveltest/TimerAnim", "kind": "AnimatorController", "fields": {"layers": [{"name": "Base",
        "stateMachine": {"defaultState": "Idle", "states": [{"name": "Idle"}, {"name": "Timer Txt Anim"}]}}]}}
]})";

// Turns a story into a JSON string: say "go" becomes "say \"go\"" with its inner quotes escaped.
// Only quotes and backslashes are escaped, so a story has to stay on one line without control
// characters.
std::string Quote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// The click is bound by text: the operation names what the gameManager component on /Manager runs.
// Both arguments go in unescaped, so they have to be plain names.
std::string Button(const std::string& name, const std::string& operation) {
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "Image"}, {"type": "Button", "fields": {"onClick": [
        {"target": "/Manager", "component": "gameManager", "operation": ")" +
           operation + R"("}]}}]})";
}

}  // namespace

// Collects the per-level and per-player pieces first, splices them into one fixed text, and cuts
// the omitted fields out of the finished text last.
std::string GunLevelWorld::SceneJson(const GunLevelOptions& options) {
    std::string levels, data, stories, players;
    // Each level always gets a data record, while its child object and story can be cut short.
    // With ten levels and levelChildren 3, the scene has Level0 to Level2 beside ten records. A
    // limit above the level count adds nothing.
    for (std::size_t i = 0; i < options.levels.size(); ++i) {
        const StoryLevel& l = options.levels[i];
        // The comma goes before each entry but the first. This stays valid for the shortened lists
        // because they lose entries only at the end.
        const std::string sep = i == 0 ? "" : ", ";
        if (options.levelChildren < 0 || static_cast<int>(i) < options.levelChildren)
            levels += sep + R"({"name": "Level)" + std::to_string(i) + R"(", "active": false})";
        // A limit of 12 is written as true and 12.000000; a limit of 0 as false and 0.000000,
        // which is a level without a countdown.
        data += sep + R"({"IfLevelConsistTime": )" + std::string(l.seconds > 0 ? "true" : "false") +
                R"(, "LevelsTime": )" + std::to_string(l.seconds) + "}";
        if (options.storyTexts < 0 || static_cast<int>(i) < options.storyTexts)
            stories += sep + Quote(l.story);
    }
    std::string playerRefs;
    // Object and reference are written in the same pass, so the manager's Player array matches the
    // children of Players in number and order. No players gives two empty arrays.
    for (int i = 0; i < options.players; ++i) {
        const std::string sep = i == 0 ? "" : ", ";
        players += sep + R"({"name": "Player)" + std::to_string(i) + R"(", "active": false})";
        playerRefs += sep + "\"/Players/Player" + std::to_string(i) + "\"";
    }
    // The ad hub stays through scene loads, so it has a root of its own.
    std::string json = R"({"objects": [
  )" + std::string(options.adHub ? R"({"name": "Ads", "components": [{"type": "MobAdsNetwork", "fields": {
    "PackageName": "com.fangforge.game", "nativeAdUsed": false}}]},
  )" : "") + R"({"name": "Manager", "components": [{"type": "gameManager", "fields": {
    "gamePlayTime": "/Canvas/HUD/TimeUi/Timer",
    "CoinsCountTxt": "/Canvas/HUD/Coins",
    "TotalCoinsCountTxt": "/Canvas/Dialogs/Complete/Total",
    "CheckpointText": "/Canvas/HUD/Checkpoints",
    "TimeOverSprite": "gunleveltest/TimeOver",
    "LoadingAd": "gunleveltest/LoadingAd",
    "GameOverTitile": "/Canvas/Dialogs/Failed/Title",
    "LoadingTitile": "/Canvas/Loading/Title",
    "ControlHuds": ["/Canvas/HUD/Controls"],
    "letterPause": 0.1,
    "sound": "/Letter",
    "textComp": "/Canvas/Story/Text",
    "StoryTxt": [)" + stories +
                       R"(],
    "hud": "/Canvas/HUD",
    "Player": [)" + playerRefs +
                       R"(],
    "Story": "/Canvas/Story",
    "timeAlarm": "/Canvas/HUD/Alarm",
    "TimeUi": "/Canvas/HUD/TimeUi",
    "Dialogs": ["/Canvas/Dialogs/Pause", "/Canvas/Dialogs/Complete", "/Canvas/Dialogs/LastComplete",
                "/Canvas/Dialogs/Failed", "/Canvas/Dialogs/Revive"],
    "ModeContainer": ["/Levels"],
    "ModePositionContainer": ["/Positions"],
    "Loading": "/Canvas/Loading",
    "AllLevelsData": [)" +
                       data + R"(],
    "CheckInternet": "/Canvas/Dialogs/CheckInternet",
    "PermissionForAd": "/Canvas/Dialogs/PermissionForAd",
    "youAreRewarded": "/Canvas/Dialogs/Rewarded",
    "WatchVideoBtn": "/Canvas/Dialogs/Failed/WatchVideo"}}]},
  {"name": "Levels", "active": false, "children": [)" +
                       levels + R"(]},
  {"name": "Positions", "active": false},
  {"name": "Players", "children": [)" +
                       players + R"(]},
  {"name": "Letter", "components": [{"type": "AudioSource", "fields": {"clip": "gunleveltest/Letter", "playOnAwake": false}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "HUD", "children": [
      {"name": "Controls", "components": [{"type": "Canvas"}]},
      {"name": "TimeUi", "children": [
        {"name": "Timer", "components": [{"type": "Text"}, {"type": "Animator", "fields": {"controller": "gunleveltest/TimerAnim"}}]}]},
      {"name": "Alarm", "active": false},
      {"name": "Coins", "components": [{"type": "Text"}]},
      {"name": "Checkpoints", "components": [{"type": "Text"}]},
      )" + Button("Pause", "Pause") +
                       R"(]},
    {"name": "Story", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
    {"name": "Dialogs", "children": [
      {"name": "Pause", "children": [)" +
                       Button("Resume", "Resume") + ", " + Button("Menu", "Menu") + R"(]},
      {"name": "Complete", "children": [{"name": "Total", "components": [{"type": "Text"}]}, )" +
                       Button("Next", "Next") + ", " + Button("Retry", "Retry") + R"(]},
      {"name": "LastComplete", "children": [)" +
                       Button("Retry", "Retry") + R"(]},
      {"name": "Failed", "children": [{"name": "Title", "components": [{"type": "Image"}]}, )" +
                       Button("Retry", "Retry") + ", " + Button("WatchVideo", "OnRevivePopup") + R"(]},
      {"name": "Revive", "children": [
        {"name": "Countdown", "components": [{"type": "ReviveTimer", "fields": {"ReviveTimeTxt": "/Canvas/Dialogs/Revive/Countdown"}},
                                             {"type": "Text"}]}]},
      {"name": "PermissionForAd", "active": false, "children": [)" +
                       Button("Yes", "WatchVideo_yes") + ", " + Button("No", "WatchVideo_No") + R"(]},
      {"name": "CheckInternet", "active": false, "children": [)" +
                       Button("OK", "Ok_CheckInternet") + R"(]},
      {"name": "Rewarded", "active": false}]},
    {"name": "Loading", "active": false, "children": [{"name": "Title", "components": [{"type": "Image"}]}]}]})" +
                       (options.extraObjects.empty() ? "" : ",\n  " + options.extraObjects) + R"(
]})";
    // Works on text lines, so it suits only fields that take one whole line and end with a comma.
    // Dialogs runs over two lines, and WatchVideoBtn shares its line with the brackets that close
    // the manager.
    for (const std::string& field : options.omit) {
        // The opening quote in the search keeps CoinsCountTxt from matching inside
        // TotalCoinsCountTxt, and the closing quote keeps Story from matching StoryTxt.
        const std::size_t at = json.find("\"" + field + "\": ");
        // A misspelt name stops the test here; otherwise it would run on a complete scene and
        // check nothing about the gap.
        if (at == std::string::npos) throw std::invalid_argument("no manager field " + field);
        // The length counts the newline too: a key at 100 with its line ending at 130 erases 31
        // characters. The trailing comma goes with them, which keeps the JSON valid.
        json.erase(at, json.find('\n', at) + 1 - at);
    }
    return json;
}

GunLevelWorld::GunLevelWorld(GunLevelOptions options) : options_(std::move(options)) {
    // Has to happen before SceneJson is called, and in the stored copy, because ActiveLevel later
    // counts through the same list.
    if (options_.levels.empty()) {
        for (int i = 0; i < 10; ++i)
            options_.levels.push_back({"Story of level " + std::to_string(i + 1) + ".", 0});
    }
    // The fatal ASSERT macros cannot be used in a constructor, so a bad library is recorded as a
    // failure and construction goes on.
    const std::vector<std::string> problems = hw_.AddLibrary("library/gunleveltest.json", kLibrary);
    EXPECT_TRUE(problems.empty()) << hw_.errors();
    hw_.SetReachability(options_.reachable ? NetworkReachability::ReachableViaLocalAreaNetwork
                                           : NetworkReachability::NotReachable);
    // The level's own timing is what these tests look at: the networks answer, with nothing.
    ads::Simulation(hw_.world()).SetProfile(options_.adFill);
    // The scene text is fixed at this point; later changes to the options would not reach it.
    hw_.AddScene(kScene, SceneJson(options_));
}

// The request is followed by one frame, and the result tells whether the test scene is the active
// one after it.
bool GunLevelWorld::Load(double step) {
    hw_.world().scenes().LoadScene(kScene);
    hw_.Step(step);
    return hw_.world().activeScene().name() == kScene;
}

// Looks the component up on every call, so after a reload it gives the new scene's manager. Call
// it again then instead of keeping the reference. It throws on a missing manager so that callers
// can chain without a null check.
gameManager& GunLevelWorld::manager() {
    gameManager* m = hw_.Get<gameManager>("/Manager");
    if (m == nullptr) throw std::runtime_error("no gameManager in the scene");
    return *m;
}

bool GunLevelWorld::Active(std::string_view path) {
    return hw_.Active(path);
}

// The marker keeps a missing Text component apart from one that is there but empty, which some
// tests expect.
std::string GunLevelWorld::TextAt(std::string_view path) {
    Text* t = hw_.Get<Text>(path);
    return t == nullptr ? "<no text>" : t->text;
}

// Asks for activity in the hierarchy, so an active child under the inactive Levels root does not
// count. Children left out by levelChildren are skipped. Two active levels give -2, so a level
// left on by mistake cannot pass for the right one.
int GunLevelWorld::ActiveLevel() {
    int found = -1;
    for (std::size_t i = 0; i < options_.levels.size(); ++i) {
        GameObject* go = hw_.Find("/Levels/Level" + std::to_string(i));
        if (go != nullptr && go->activeInHierarchy()) {
            if (found >= 0) return -2;  // more than one
            found = static_cast<int>(i);
        }
    }
    return found;
}

void GunLevelWorld::Press(std::string_view buttonPath) {
    hw_.PressButton(buttonPath);
}

}  // namespace ff::game::test
