#include "game/audio/DontDestroy.h"

#include <gtest/gtest.h>

#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

constexpr const char* kHolderScene = R"({"objects": [{"name": "MusicHolder", "components": [
    {"type": "AudioSource", "fields": {"playOnAwake": false, "loop": true}},
    {"type": "DontDestroy", "fields": {"MainMenuClip": "sounds/MenuTune", "GamePlayClip": "sounds/PlayTune"}}]}]})";

// Every scene brings a holder; only the first one stays.
class HolderWorld : public HeadlessWorld {
public:
    explicit HolderWorld(int music) {
        world().prefs().SetInt("Music", music);
        for (const char* scene : {"02_MainMenu", "06_GunPlay", "09_HolderOther"})
            AddScene(scene, kHolderScene);
    }
    DontDestroy& holder() { return *DontDestroy::instance; }
};

TEST(DontDestroyTest, TheFirstHolderTakesTheMenuTuneWithoutPlayingAndStays) {
    HolderWorld w(1);
    ASSERT_TRUE(w.Load("02_MainMenu")) << w.errors();
    DontDestroy& h = w.holder();
    EXPECT_EQ(h.audioSource.get(), h.GetComponent<AudioSource>());
    EXPECT_EQ(h.audioSource->clip.get(), h.MainMenuClip.get());
    EXPECT_FALSE(h.audioSource->isPlaying());

    ASSERT_TRUE(w.Load("09_HolderOther")) << w.errors();
    EXPECT_EQ(DontDestroy::instance.get(), &h);
    EXPECT_EQ(h.gameObject().scene(), &w.world().persistentScene());
    EXPECT_EQ(w.world().FindObjectsOfType<DontDestroy>(true).size(), 1u);
    EXPECT_EQ(w.log().Count(LogLevel::Error), 0u) << w.errors();
}

// After a load the tune follows the music switch: full volume or silent, but it plays.
TEST(DontDestroyTest, AfterEachLoadTheTunePlaysAtTheVolumeOfTheMusicSwitch) {
    for (int music : {1, 0}) {
        SCOPED_TRACE(music);
        HolderWorld w(music);
        ASSERT_TRUE(w.Load("06_GunPlay")) << w.errors();
        DontDestroy& h = w.holder();
        EXPECT_EQ(h.audioSource->clip.get(), nullptr);  // only the main menu sets a clip at start

        ASSERT_TRUE(w.Load("02_MainMenu")) << w.errors();
        EXPECT_EQ(DontDestroy::instance.get(), &h);
        EXPECT_EQ(h.audioSource->clip.get(), h.MainMenuClip.get());
        EXPECT_TRUE(h.audioSource->isPlaying());
        EXPECT_EQ(h.audioSource->volume, static_cast<float>(music));

        // The level scene is not the one the holder waits for: the tune carries on.
        ASSERT_TRUE(w.Load("06_GunPlay")) << w.errors();
        EXPECT_EQ(h.audioSource->clip.get(), h.MainMenuClip.get());
        EXPECT_TRUE(h.audioSource->isPlaying());
        EXPECT_EQ(w.world().FindObjectsOfType<DontDestroy>(true).size(), 1u);
    }
}

}  // namespace
}  // namespace ff::game
