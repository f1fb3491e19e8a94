#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "game/core/PrefKeys.h"
#include "game/play/levelManager.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// A level button: child 0 the lock, child 1 the highlight (`parts` = 0 leaves both out).
std::string ButtonJson(const std::string& name, int parts = 2) {
    std::string children;
    if (parts >= 1) children += R"({"name": "Lock"})";
    if (parts >= 2) children += R"(, {"name": "Highlight", "active": false})";
    return R"({"name": ")" + name + R"(", "components": [{"type": "Button"}], "children": [)" + children + "]}";
}

// Two level sets of three buttons; the manager lists `entries` buttons of the first.
std::string SceneJson(const std::string& mode, int entries, bool animator = true, int lastParts = 2) {
    std::string list;
    for (int i = 0; i < entries; ++i)
        list += std::string(i > 0 ? ", " : "") + "\"/Sets/A/L" + std::to_string(i + 1) + "\"";
    return R"({"objects": [
        {"name": "Manager", "components": [{"type": "levelManager", "fields": {
            "gamePlayScenes": ")" +
           mode + R"(", "LevelBtnsContainer": ["/Sets/A", "/Sets/B"], "levelButton": [)" + list +
           R"(], "NextBtn": "/Play"}}]},
        {"name": "Play", "components": [{"type": "Button", "fields": {"interactable": false}})" +
           (animator ? R"(, {"type": "Animator", "fields": {"enabled": false}})" : "") + R"(]},
        {"name": "Sets", "children": [
            {"name": "A", "active": false, "children": [)" +
           ButtonJson("L1") + ", " + ButtonJson("L2") + ", " + ButtonJson("L3", lastParts) + R"(]},
            {"name": "B", "active": false, "children": [)" +
           ButtonJson("L1") + ", " + ButtonJson("L2") + ", " + ButtonJson("L3") + R"(]}]}]})";
}

struct Screen {
    HeadlessWorld hw;
    explicit Screen(const std::string& json, int levelSet = 0) {
        if (levelSet != 0) hw.world().prefs().SetInt(keys::SceneNumber, levelSet);
        hw.AddScene("LevelManagerTest", json);
        EXPECT_TRUE(hw.Load("LevelManagerTest")) << hw.errors();
    }
    levelManager& manager() { return *hw.Get<levelManager>("/Manager"); }
    bool Pressable(const std::string& path) { return hw.Get<Button>(path)->interactable; }
    bool Active(const std::string& path) { return hw.Find(path)->activeSelf(); }
};

// With one container per level set, the saved set picks the container and the keys; calling
// the start-up again shows what was unlocked since.
TEST(levelManagerTest, MultipleSetsUseTheSavedSetAndARefreshShowsNewUnlocks) {
    Screen s(SceneJson("Multiple", 3), 1);
    EXPECT_EQ(s.manager().LevelContainer.get(), s.hw.Find("/Sets/B"));
    EXPECT_TRUE(s.hw.Find("/Sets/B")->activeSelf());
    EXPECT_FALSE(s.hw.Find("/Sets/A")->activeSelf());
    EXPECT_EQ(s.manager().levelButton[2].get(), s.hw.Get<Button>("/Sets/B/L3"));
    EXPECT_EQ(s.hw.world().prefs().GetInt(keys::Levels(1, 0)), 1);
    EXPECT_FALSE(s.hw.world().prefs().HasKey(keys::Levels(0, 0)));
    EXPECT_TRUE(s.Pressable("/Sets/B/L1"));
    EXPECT_FALSE(s.Pressable("/Sets/B/L2"));

    s.hw.world().prefs().SetInt(keys::Levels(1, 1), 1);
    s.manager().Start();
    EXPECT_TRUE(s.Pressable("/Sets/B/L2"));
    EXPECT_FALSE(s.Active("/Sets/B/L2/Lock"));
    EXPECT_TRUE(s.Active("/Sets/B/L3/Lock"));
    EXPECT_EQ(s.hw.errors(), "");
}

// Bad scene data costs the part it touches: buttons past the list keep their scene state, a
// button without its lock and highlight is said, a choice outside the levels is refused, and
// a play button without its Animator still becomes pressable.
TEST(levelManagerTest, BadSceneDataIsLoggedAndTheRestOfTheScreenWorks) {
    Screen s(SceneJson("Single", 2, /*animator=*/false));
    EXPECT_NE(s.hw.errors().find("has 3 buttons for 2 entries of levelButton"), std::string::npos) << s.hw.errors();
    EXPECT_TRUE(s.Pressable("/Sets/A/L1"));
    EXPECT_FALSE(s.Pressable("/Sets/A/L2"));
    EXPECT_TRUE(s.Pressable("/Sets/A/L3"));  // not in the list: as the scene made it

    for (int outside : {0, 3, -1}) {
        s.manager().levelSetting(outside);
        EXPECT_FALSE(s.hw.world().prefs().HasKey(keys::Level_Number)) << outside;
        EXPECT_FALSE(s.Pressable("/Play")) << outside;
    }
    EXPECT_EQ(s.hw.log().Count("a level button chose level"), 3u);

    s.manager().levelSetting(1);
    EXPECT_EQ(s.hw.world().prefs().GetInt(keys::Level_Number), 1);
    EXPECT_TRUE(s.Active("/Sets/A/L1/Highlight"));
    EXPECT_TRUE(s.Pressable("/Play"));
    EXPECT_NE(s.hw.errors().find("no Animator on the play button '/Play'"), std::string::npos) << s.hw.errors();
}

// A list entry whose button has no lock or highlight child: that button is said once when
// the screen starts and once per choice; the others lock and highlight as usual.
TEST(levelManagerTest, AButtonWithoutItsPartsIsSkipped) {
    Screen s(SceneJson("Single", 3, true, /*lastParts=*/0));
    EXPECT_EQ(s.hw.log().Count("has no lock icon (child 0)"), 1u) << s.hw.errors();
    EXPECT_TRUE(s.Active("/Sets/A/L2/Lock"));
    s.manager().levelSetting(2);
    EXPECT_TRUE(s.Active("/Sets/A/L2/Highlight"));
    EXPECT_FALSE(s.Active("/Sets/A/L1/Highlight"));
    EXPECT_EQ(s.hw.log().Count("has no highlight (child 1)"), 1u) << s.hw.errors();
    EXPECT_TRUE(s.hw.Get<Animator>("/Play")->enabled());
}

}  // namespace
}  // namespace ff::game
