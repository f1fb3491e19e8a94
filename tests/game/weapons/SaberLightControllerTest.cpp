#include <gtest/gtest.h>

#include "addons/haptics/HapticsSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/PrefKeys.h"
#include "tests/game/play/SaberLevelFixture.h"

namespace ff::game {
namespace {

using test::SaberLevelOptions;
using test::SaberLevelWorld;

std::size_t Plays(SaberLevelWorld& w, const char* source) {
    return w.hw().world().GetSystem<AudioSystem>().recorder().Count(AudioEventKind::Play, source);
}

// The blade of the equipped saber registers itself and starts retracted; a press extends it
// with the ignition and the hum and zooms out, the release retracts it with its sound and zooms
// back, and the ignition's object goes off once the zoom is back.
TEST(SaberLightTest, PressLightsTheBladeAndReleaseRetractsIt) {
    SaberLevelWorld w;
    w.SetPref(keys::EquipedSaberItem, 1);
    ASSERT_TRUE(w.Load()) << w.hw().errors();
    SaberLightController& light = w.light();
    EXPECT_EQ(SaberLightController::instance.get(), &light);
    EXPECT_EQ(light.LightObject.get(), w.hw().Find("/Players/Saber1/Blade"));
    EXPECT_EQ(light.SparkObject.get(), w.hw().Find("/Players/Saber1/Blade/Spark"));
    EXPECT_EQ(light.audioSource.get(), w.hw().Get<AudioSource>("/Light"));
    w.hw().RunFor(0.2);
    EXPECT_FLOAT_EQ(w.BladeHeight(1), 0);

    w.Light(true);
    w.hw().Step(0.02);
    EXPECT_TRUE(light.LaserActive);
    EXPECT_TRUE(w.Active("/Light/Ignition"));
    EXPECT_EQ(Plays(w, "/Light/Ignition"), 1u);
    EXPECT_EQ(light.audioSource->clip.get(), light.Loop.get());
    EXPECT_TRUE(light.audioSource->loop);
    EXPECT_TRUE(light.audioSource->isPlaying());
    w.hw().RunFor(1);
    EXPECT_FLOAT_EQ(w.BladeHeight(1), 1);
    Camera* camera = w.hw().Get<Camera>("/Camera");
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.35f);

    w.Light(false);
    w.hw().Step(0.02);
    EXPECT_FALSE(light.LaserActive);
    EXPECT_EQ(light.audioSource->clip.get(), light.End.get());
    EXPECT_FALSE(light.audioSource->loop);
    EXPECT_TRUE(w.Active("/Light/Ignition"));
    w.hw().RunFor(1);
    EXPECT_FLOAT_EQ(w.BladeHeight(1), 0);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    EXPECT_FALSE(w.Active("/Light/Ignition"));
    EXPECT_EQ(w.hw().errors(), "");
}

// The battery drains 0.1 a second of lit blade only: 5 s lit leave about half, a dark blade
// keeps its charge, and a pause (time scale 0) holds it; the gauge shows the charge.
TEST(SaberLightTest, TheBatteryDrainsOnlyWhileLitAndNotWhilePaused) {
    SaberLevelWorld w;
    ASSERT_TRUE(w.Load());
    SaberLightController& light = w.light();
    Image* gauge = w.hw().Get<Image>("/Canvas/HUD/Gauge");
    w.hw().RunFor(10);
    EXPECT_FLOAT_EQ(light.batteryRate, 1);

    w.Light(true);
    w.hw().RunFor(5);
    EXPECT_NEAR(light.batteryRate, 0.5f, 0.005f);
    EXPECT_FLOAT_EQ(gauge->fillAmount, light.batteryRate);

    w.Light(false);
    w.hw().RunFor(5);
    EXPECT_NEAR(light.batteryRate, 0.5f, 0.005f);

    w.Light(true);
    w.Press("/Canvas/HUD/Pause");
    const float paused = light.batteryRate;
    w.hw().RunFor(5);
    EXPECT_FLOAT_EQ(light.batteryRate, paused);
    w.Press("/Canvas/Dialogs/Pause/Resume");
    w.hw().RunFor(1);
    EXPECT_NEAR(light.batteryRate, paused - 0.1f, 0.005f);
    EXPECT_FALSE(light.BatteryLow);
    EXPECT_EQ(w.manager().gameStatus, GameState::GamePlaying);
}

// About 10 s of lit blade empty the battery, which fails the level on that frame. The light
// goes on calling the fail every frame; the fail routine runs once and opens dialog 1.
TEST(SaberLightTest, AnEmptyBatteryFailsTheLevelOnce) {
    SaberLevelWorld w;
    ASSERT_TRUE(w.Load());
    SaberLightController& light = w.light();
    SaberGameManager& m = w.manager();
    w.Light(true);
    w.hw().RunFor(9.9);
    EXPECT_FALSE(light.BatteryLow);
    EXPECT_EQ(m.gameStatus, GameState::GamePlaying);
    w.hw().RunFor(0.2);
    EXPECT_TRUE(light.BatteryLow);
    EXPECT_LT(light.batteryRate, 0.001f);
    EXPECT_EQ(m.gameStatus, GameState::GameOver);
    w.hw().RunFor(3);
    EXPECT_TRUE(m.isGameOver());
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Failed"));
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Revive"));
    EXPECT_FALSE(w.Active("/Canvas/HUD"));
    EXPECT_EQ(Plays(w, "/SoundsManager/Audio/LevelFail"), 1u);
    EXPECT_EQ(w.hw().vibrations(), 1);
    EXPECT_EQ(w.Interstitials(), 1u);
    EXPECT_EQ(w.hw().errors(), "");
}

// With an exhausted battery a press still lights the blade (the test is against a little below
// zero) and the level fails on that frame's battery step; a charge below that test only
// retracts it.
TEST(SaberLightTest, AnExhaustedBatteryLightsOnAPressAndFailsInTheSameFrame) {
    struct Case {
        float charge;
        bool lights;
    };
    for (Case c : {Case{0.0f, true}, Case{-0.0009f, true}, Case{-0.002f, false}}) {
        SCOPED_TRACE(c.charge);
        SaberLevelWorld w;
        ASSERT_TRUE(w.Load());
        w.hw().RunFor(0.2);
        SaberLightController& light = w.light();
        light.batteryRate = c.charge;
        light.BatteryLow = true;
        w.Light(true);
        w.hw().Step(0.02);
        EXPECT_EQ(w.manager().gameStatus, GameState::GameOver);
        EXPECT_TRUE(light.LaserActive);  // what the button said, either way
        w.hw().RunFor(0.5);
        EXPECT_EQ(w.BladeHeight() == 1, c.lights);
        EXPECT_EQ(w.Active("/Light/Ignition"), c.lights);
    }
}

// The blade meshes take the colour image's colour every frame, whatever sets it.
TEST(SaberLightTest, TheBladesFollowTheColourImage) {
    SaberLevelWorld w;
    ASSERT_TRUE(w.Load());
    Image* colour = w.hw().Get<Image>("/Canvas/HUD/Colour");
    for (Color c : {Color{1, 0.2f, 0.2f, 1}, Color{0.3f, 1, 0.4f, 1}}) {
        colour->color = c;
        w.hw().Step(0.02);
        for (int i = 0; i < 3; ++i) {
            auto* sheath = w.hw().Get<MeshRenderer>("/Players/Saber" + std::to_string(i) + "/Blade/Sheath");
            EXPECT_EQ(sheath->material()->color, c) << i;
        }
    }
}

// One emphasis pulse on the press and one on the release while vibration is on; none off.
TEST(SaberLightTest, HapticsFollowTheVibrationSwitch) {
    for (int vibration : {0, 1}) {
        SCOPED_TRACE(vibration);
        SaberLevelWorld w;
        ASSERT_TRUE(w.Load());
        w.SetPref(keys::Vibration, vibration);
        auto& haptics = w.hw().world().GetSystem<HapticsSystem>();
        haptics.Clear();
        w.Light(true);
        w.hw().RunFor(0.5);
        w.Light(false);
        EXPECT_EQ(haptics.Count(HapticKind::Emphasis), vibration == 1 ? 2 : 0);
        if (vibration == 1) {
            EXPECT_FLOAT_EQ(haptics.events().back().amplitude, 0.4f);
            EXPECT_FLOAT_EQ(haptics.events().back().frequency, 0);
        }
    }
}

// Without a registered blade the button does nothing; without a level manager an empty
// battery only shows on the gauge.
TEST(SaberLightTest, WithoutBladeOrManagerTheLightDoesNothingMore) {
    SaberLevelWorld w(SaberLevelOptions{.sabers = 0});
    ASSERT_TRUE(w.Load());
    SaberLightController& light = w.light();
    EXPECT_FALSE(light.LightObject);
    w.Light(true);
    EXPECT_FALSE(light.LaserActive);

    SaberLevelWorld lone;
    ASSERT_TRUE(lone.Load());
    lone.hw().world().Destroy(&lone.manager().gameObject());
    lone.hw().Step(0.02);
    lone.Light(true);
    lone.hw().RunFor(11);
    EXPECT_TRUE(lone.light().BatteryLow);
    EXPECT_LT(lone.hw().Get<Image>("/Canvas/HUD/Gauge")->fillAmount, 0.001f);
    EXPECT_EQ(lone.hw().errors(), "");
}

}  // namespace
}  // namespace ff::game
