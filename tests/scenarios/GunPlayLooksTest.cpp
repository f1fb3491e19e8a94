#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/fx/FogController.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// The gun level standing at a saved level, with the music switch on.
struct LevelLook {
    explicit LevelLook(int level) : root("/Levels/GunLevels/Level" + std::to_string(level)) {
        w.world().GetSystem<ScreenSize>().Set(540, 960);
        w.world().prefs().SetInt(keys::FirstPlay, 1);
        w.world().prefs().SetInt(keys::Demo, 1);
        w.world().prefs().SetInt(keys::Music, 1);
        w.world().prefs().SetInt(keys::Level_Number, level);
        loaded = w.Load(std::string(scenes::kGunPlay));
        tasks = root + (level == 1 ? "/Game/Tasks" : "/Tasks");
    }
    bool Active(const std::string& path) {
        GameObject* go = w.Find(path);
        return go != nullptr && go->activeInHierarchy();
    }
    HeadlessWorld w;
    std::string root;
    std::string tasks;
    bool loaded = false;
};

// Each level comes on with its own look: its fog, its sky, its scenery (a town's lamps come
// on), its tune, and a notice naming it that goes after 4 s, its hint after 6.
TEST(GunPlayLooksTest, EachLevelHasItsOwnFogSceneryAndTune) {
    std::set<std::string> looks;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        LevelLook l(level);
        ASSERT_TRUE(l.loaded) << l.w.errors();
        l.w.RunFor(0.5);
        const FogController& look = *l.w.Get<FogController>(l.root + "/Look");
        const SceneRenderSettings& fog = RenderSettings::current();
        EXPECT_TRUE(fog.fog);
        EXPECT_EQ(fog.fogColor, look.fogColor);
        EXPECT_EQ(fog.fogEndDistance, look.fogEndDistance);
        EXPECT_NE(fog.skybox.get(), nullptr);
        EXPECT_TRUE(l.Active(l.root + "/Look/Scenery"));
        const AudioSource& tune = *l.w.Get<AudioSource>(l.root + "/Look/Music");
        EXPECT_EQ(tune.clip.get(), look.SuggestedBgm.get());
        EXPECT_TRUE(tune.isPlaying());
        EXPECT_TRUE(l.Active(l.root + "/Look/Notice/Banner"));
        const bool town = look.environment == EnvironmentType::City;
        if (town) {
            EXPECT_FALSE(l.Active(l.root + "/Look/Scenery/Lamps"));
        }
        l.w.RunFor(4);
        EXPECT_FALSE(l.Active(l.root + "/Look/Notice/Banner"));
        EXPECT_TRUE(l.Active(l.root + "/Look/Notice/Hint"));
        if (town) {
            EXPECT_TRUE(l.Active(l.root + "/Look/Scenery/Lamps"));
        }
        l.w.RunFor(2);
        EXPECT_FALSE(l.Active(l.root + "/Look/Notice/Hint"));
        const Color c = look.fogColor;
        looks.insert(std::to_string(c.r) + std::to_string(c.g) + std::to_string(c.b) +
                     std::to_string(static_cast<int>(look.environment)));
        EXPECT_EQ(l.w.errors(), "");
    }
    EXPECT_EQ(looks.size(), 10u) << "two levels look the same";
}

// The coins pop in and then bob about where they float; the first task's goal carries a
// marker with its distance; a hazard's lamp flashes.
TEST(GunPlayLooksTest, PickupsPopInAndBobAndTheGoalIsMarked) {
    LevelLook l(4);
    ASSERT_TRUE(l.loaded) << l.w.errors();
    Transform& pop = l.w.Find(l.root + "/Coins/Coin1/Pop")->transform();
    EXPECT_LT(pop.localScale().x, 0.2f);
    float low = 10, high = -10;
    for (int frame = 0; frame < 120; ++frame) {
        l.w.Step();
        low = std::min(low, pop.localPosition().y);
        high = std::max(high, pop.localPosition().y);
    }
    EXPECT_EQ(pop.localScale(), Vector3::one);
    EXPECT_GT(high - low, 0.1f);
    EXPECT_TRUE(l.Active(l.tasks + "/Task1/Objective/Marker"));
    const std::string meter = l.w.Get<Text>(l.tasks + "/Task1/Objective/Marker/Plate/Meter")->text;
    EXPECT_EQ(meter.back(), 'm');
    EXPECT_GT(std::stoi(meter), 0);
    EXPECT_NE(l.w.Get<MeshRenderer>(l.root + "/Hazards/CliffEdge/Lamp")->material()->color, Color(1, 0, 0, 1))
        << "flashing from red to white";
}

// On the way to the storm's watchtower a ghost jumps out with a flash and its shriek, and is
// gone 3 s later.
TEST(GunPlayLooksTest, TheStormHidesAJumpScare) {
    LevelLook l(9);
    ASSERT_TRUE(l.loaded) << l.w.errors();
    const std::string ghost = l.root + "/Scare/Ghost";
    EXPECT_FALSE(l.Active(ghost));
    GameObject* player = nullptr;
    for (int i = 0; i < 3 && player == nullptr; ++i) {
        GameObject* p = l.w.Find("/Players/Player" + std::to_string(i));
        if (p != nullptr && p->activeInHierarchy()) player = p;
    }
    ASSERT_NE(player, nullptr);
    player->transform().SetPosition({0, 0, 7.5f});
    l.w.RunFor(0.1);
    EXPECT_TRUE(l.Active(ghost));
    EXPECT_TRUE(l.w.Get<AudioSource>(ghost)->isPlaying());
    EXPECT_TRUE(l.Active(ghost + "/Flash"));
    l.w.RunFor(3);
    EXPECT_FALSE(l.Active(ghost));
    EXPECT_EQ(l.w.Find(ghost + "/Flash"), nullptr) << "the first fright's flash clears itself away";
}

}  // namespace
}  // namespace ff::game
