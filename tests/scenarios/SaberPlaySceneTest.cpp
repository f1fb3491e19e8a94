#include <gtest/gtest.h>

#include <set>
#include <string>

#include "addons/ads_sim/AdSimulation.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundsManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/play/SaberGameManager.h"
#include "game/weapons/SaberLightController.h"
#include "game/weapons/SaberLook.h"
#include "game/weapons/SaberSwing.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

const std::string kScene(scenes::kSaberPlay);
constexpr const char* kLightButton = "/Canvas/Controls/Light";

Vector2 CentreOf(HeadlessWorld& w, std::string_view path) {
    return w.Get<RectTransform>(path)->screenRect().center();
}

std::size_t Plays(HeadlessWorld& w, std::string_view source) {
    return w.world().GetSystem<AudioSystem>().recorder().Count(AudioEventKind::Play, source);
}

// The player's finger on the light button, then held (and slid) for `seconds`.
void Hold(HeadlessWorld& w, double seconds, Vector2 slide = {}) {
    const Vector2 at = CentreOf(w, kLightButton);
    w.SetMouse(at);
    w.MouseButton(0, true);
    w.Step(0.02);
    w.SetMouse(at + slide);
    w.RunFor(seconds - 0.02);
}

void Release(HeadlessWorld& w) {
    w.MouseButton(0, false);
    w.Step(0.02);
}

SaberLightController& Light(HeadlessWorld& w) {
    return *w.Get<SaberLightController>("/SaberLight");
}

// Every saber the store can equip is a model of its own (blade colour and hilt), switched on
// by the saved index, and the palette's colour image starts at its blade colour.
TEST(SaberPlaySceneTest, TheEquippedSaberIsHeldInItsOwnColours) {
    std::set<std::string> blades, grips;
    for (int saber = 0; saber < 5; ++saber) {
        SCOPED_TRACE(saber);
        HeadlessWorld w;
        w.world().prefs().SetInt(keys::EquipedSaberItem, saber);
        ASSERT_TRUE(w.Load(kScene)) << w.errors();
        w.Step(0.02);
        EXPECT_EQ(w.errors(), "");
        const std::string path = "/Hand/Saber" + std::to_string(saber);
        for (int other = 0; other < 5; ++other)
            EXPECT_EQ(w.Active("/Hand/Saber" + std::to_string(other)), other == saber) << other;
        const Color blade = w.Get<SaberLook>(path)->bladeColor;
        EXPECT_EQ(w.Get<Image>("/Canvas/HUD/Palette/Current")->color, blade);
        EXPECT_EQ(w.Get<MeshRenderer>(path + "/Blade/Sheath")->material()->color, blade);
        EXPECT_EQ(Light(w).LightObject.get(), w.Find(path + "/Blade"));
        blades.insert(std::to_string(blade.r) + std::to_string(blade.g) + std::to_string(blade.b));
        grips.insert(w.Get<MeshRenderer>(path + "/Hilt/Grip")->sharedMaterial()->id());
        EXPECT_EQ(w.Get<SaberGameManager>("/GameManager")->gameStatus, GameState::GamePlaying);
        ASSERT_TRUE(SoundsManager::instance);
        EXPECT_TRUE(SoundsManager::instance->GamePlayMusic->isPlaying());
    }
    EXPECT_EQ(blades.size(), 5u);
    EXPECT_EQ(grips.size(), 5u);
}

// Holding the light button lights the blade with its sound and zooms out, sliding the finger
// swings it, the gauge drains and letting go retracts it; about 10 s of lit blade in all fail
// the level, and the fail dialog's revive leads to the video offer.
TEST(SaberPlaySceneTest, TenSecondsOfLitBladeFailTheLevel) {
    HeadlessWorld w;
    ASSERT_TRUE(w.Load(kScene)) << w.errors();
    w.RunFor(0.5);
    SaberLightController& light = Light(w);
    auto* camera = w.Get<Camera>("/MainCamera");
    auto* swing = w.Get<SaberSwing>("/SaberLight");
    GameObject* blade = w.Find("/Hand/Saber0/Blade");
    ASSERT_NE(blade, nullptr);
    EXPECT_FLOAT_EQ(blade->transform().localScale().y, 0);

    Hold(w, 4, {-150, 60});
    EXPECT_TRUE(light.LaserActive);
    EXPECT_FLOAT_EQ(blade->transform().localScale().y, 1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 6.35f);
    EXPECT_EQ(Plays(w, "/SaberLight/Ignition"), 1u);
    EXPECT_TRUE(w.Get<AudioSource>("/SaberLight")->isPlaying());
    EXPECT_GT(swing->sideways(), 30);  // slid left: the blade leans left
    EXPECT_GT(swing->forward(), 10);
    EXPECT_NEAR(w.Get<Image>("/Canvas/HUD/Battery/Gauge/Fill")->fillAmount, 0.6f, 0.01f);

    Release(w);
    w.RunFor(2);
    EXPECT_FALSE(light.LaserActive);
    EXPECT_FLOAT_EQ(blade->transform().localScale().y, 0);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 5);
    EXPECT_NEAR(swing->sideways(), 0, 0.5f);
    EXPECT_NEAR(light.batteryRate, 0.6f, 0.01f);

    Hold(w, 5.9);
    EXPECT_EQ(w.Get<SaberGameManager>("/GameManager")->gameStatus, GameState::GamePlaying);
    w.RunFor(0.2);
    EXPECT_EQ(w.Get<SaberGameManager>("/GameManager")->gameStatus, GameState::GameOver);
    w.RunFor(1.2);
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/LevelFailed"));
    EXPECT_FALSE(w.Active("/Canvas/HUD"));
    // The button is not part of the HUD: letting go under the dialog still puts the blade out.
    Release(w);
    EXPECT_FALSE(light.LaserActive);

    w.PressButton("/Canvas/Dialogs/LevelFailed/Revive");
    w.RunFor(1.1);
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Revive"));
    w.PressButton("/Canvas/Dialogs/Revive/WatchVideo");
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/PermissionForAd"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0);
    // The video watched to the end: play goes on with a full battery and the notice shows
    // for a moment.
    w.Get<SaberGameManager>("/GameManager")->RewardSuccessfull();
    w.Step(0.02);
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/LevelFailed"));
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Revive"));
    EXPECT_TRUE(w.Active("/Canvas/HUD"));
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Rewarded"));
    EXPECT_FLOAT_EQ(w.Get<Image>("/Canvas/HUD/Battery/Gauge/Fill")->fillAmount, 1);
    w.RunFor(3);
    EXPECT_FALSE(w.Active("/Canvas/Dialogs/Rewarded"));
    EXPECT_EQ(w.Get<SaberGameManager>("/GameManager")->gameStatus, GameState::GamePlaying);
    EXPECT_EQ(w.errors(), "");
}

// A swatch of the palette tints the blade and takes the marker ring.
TEST(SaberPlaySceneTest, ThePaletteTintsTheBlade) {
    HeadlessWorld w;
    ASSERT_TRUE(w.Load(kScene)) << w.errors();
    EXPECT_FALSE(w.Active("/Canvas/HUD/Palette/Marker"));
    const Vector2 swatch = CentreOf(w, "/Canvas/HUD/Palette/Swatch2");
    w.SetMouse(swatch);
    w.MouseButton(0, true);
    w.Step(0.02);
    w.MouseButton(0, false);
    w.Step(0.02);
    w.Step(0.02);
    const Color red = w.Get<Image>("/Canvas/HUD/Palette/Swatch2")->color;
    EXPECT_EQ(w.Get<Image>("/Canvas/HUD/Palette/Current")->color, red);
    EXPECT_EQ(w.Get<MeshRenderer>("/Hand/Saber0/Blade/Sheath")->material()->color, red);
    EXPECT_TRUE(w.Active("/Canvas/HUD/Palette/Swatch2/Marker"));
    EXPECT_EQ(w.errors(), "");
}

// The pause button stands the game and the battery still; from the pause dialog the menu
// button leaves for the main menu behind the loading panel.
TEST(SaberPlaySceneTest, PauseHoldsTheBatteryAndMenuLeaves) {
    HeadlessWorld w;
    // The loading screen's interstitial would hold the load for its length; the ads have tests of their own.
    ads::Simulation(w.world()).SetProfile(ads::FillProfile::NoFill);
    ASSERT_TRUE(w.Load(kScene)) << w.errors();
    Light(w).OnSaberLigthShoot(true);
    w.RunFor(1);
    w.PressButton("/Canvas/HUD/Pause");
    EXPECT_TRUE(w.Active("/Canvas/Dialogs/Pause"));
    const float left = Light(w).batteryRate;
    w.RunFor(5);
    EXPECT_FLOAT_EQ(Light(w).batteryRate, left);
    w.PressButton("/Canvas/Dialogs/Pause/Menu");
    EXPECT_TRUE(w.Active("/Canvas/Loading"));
    w.RunFor(7.1);
    EXPECT_EQ(w.world().activeScene().name(), scenes::kMainMenu);
    EXPECT_EQ(w.errors(), "");
}

}  // namespace
}  // namespace ff::game
