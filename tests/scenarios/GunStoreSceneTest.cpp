#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Services.h"
#include "engine/ui/Slider.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/store/playerStoreManager.h"
#include "tests/scenarios/StoreScenes.h"

namespace ff::game {
namespace {

using namespace storetest;

const std::string kScene(scenes::kGunStore);
const char* const kGuns[] = {"Pistol", "Rifle", "Shotgun", "Sniper", "SMG"};

playerStoreManager& Store(HeadlessWorld& w) {
    return *w.Get<playerStoreManager>("/Store");
}

// Which gun's card and model are on show ("" for none, "?" when they disagree).
std::string Shown(HeadlessWorld& w) {
    std::string card, model;
    for (const char* gun : kGuns) {
        if (w.Find(std::string("/Canvas/Cards/") + gun)->activeSelf()) card += gun;
        if (w.Find(std::string("/Guns/") + gun)->activeSelf()) model += gun;
    }
    return card == model ? card : "?";
}

// A drag across the models from x0 to x1 (pixels, at the models' height).
void Drag(HeadlessWorld& w, float x0, float x1, float dy = 0) {
    w.SetMouse({x0, 690});
    w.MouseButton(0, true);
    w.Step();
    w.SetMouse({(x0 + x1) / 2, 690 + dy / 2});
    w.Step();
    w.SetMouse({x1, 690 + dy});
    w.MouseButton(0, false);
    w.Step();
}

// A fresh save owns and has equipped the first gun only; its bars show its figures, its
// price is not offered, and only the next arrow shows.
TEST(GunStoreSceneTest, AFreshSaveOwnsAndEquipsTheFirstGunOnly) {
    HeadlessWorld w;
    Open(w, kScene);
    EXPECT_EQ(w.errors(), "");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Pref(w, keys::BuyItem(i)), i == 0 ? 1 : 0) << i;
    EXPECT_EQ(Shown(w), "Pistol");
    EXPECT_TRUE(Active(w, "/Canvas/Equipped"));
    EXPECT_FALSE(Active(w, "/Canvas/Equip"));
    EXPECT_FALSE(Active(w, "/Canvas/Buy"));
    EXPECT_FALSE(Active(w, "/Canvas/VideoButton"));
    EXPECT_FALSE(Active(w, "/Canvas/Previous"));
    EXPECT_TRUE(Active(w, "/Canvas/Next"));
    EXPECT_FALSE(Active(w, "/Canvas/Cards/Pistol/Coin"));
    EXPECT_EQ(w.Get<Slider>("/Canvas/Damage/Track")->value(), 35);
    EXPECT_EQ(w.Get<Slider>("/Canvas/Range/Track")->value(), 30);
    EXPECT_EQ(TextAt(w, "/Canvas/Balance/Coins/Amount"), "0");
    EXPECT_EQ(TextAt(w, "/Canvas/Title"), "Gun Store");
    EXPECT_EQ(TextAt(w, "/Canvas/Proceed/Label"), "Play");
}

// A drag to the left swipes to the next gun, to the right back; a short drag, or one more up
// than sideways, does nothing. The arrows do the same, and stop at the ends.
TEST(GunStoreSceneTest, DragsAndArrowsSwipeThroughTheGuns) {
    HeadlessWorld w;
    Open(w, kScene);
    Drag(w, 400, 150);
    EXPECT_EQ(Shown(w), "Rifle");
    EXPECT_EQ(Store(w).ItemPrice, 400);
    EXPECT_TRUE(w.Get<Text>("/Canvas/Cards/Rifle/Price")->enabled());
    EXPECT_TRUE(Active(w, "/Canvas/Cards/Rifle/Coin"));
    EXPECT_TRUE(Active(w, "/Canvas/Buy"));
    EXPECT_FALSE(Active(w, "/Canvas/Equip"));
    EXPECT_FALSE(Active(w, "/Canvas/Equipped"));
    EXPECT_TRUE(Active(w, "/Canvas/Previous"));
    EXPECT_EQ(w.Get<Slider>("/Canvas/Fire Rate/Track")->value(), 70);
    Drag(w, 300, 260);
    Drag(w, 400, 250, 300);
    EXPECT_EQ(Shown(w), "Rifle");
    Drag(w, 150, 400);
    EXPECT_EQ(Shown(w), "Pistol");

    for (int i = 0; i < 4; ++i)
        Press(w, "/Canvas/Next");
    EXPECT_EQ(Shown(w), "SMG");
    EXPECT_FALSE(Active(w, "/Canvas/Next"));
    Store(w).BtnController("Next");
    EXPECT_EQ(Shown(w), "SMG");
    Press(w, "/Canvas/Previous");
    EXPECT_EQ(Shown(w), "Sniper");
}

// Buying a gun: with exactly its price the confirmation takes the coins and offers equip,
// which equips it (and only then); one coin short shows the store's message and buys nothing.
TEST(GunStoreSceneTest, APurchaseTakesTheCoinsAndEquipIsASeparatePress) {
    for (const bool enough : {true, false}) {
        SCOPED_TRACE(enough ? "enough" : "one coin short");
        HeadlessWorld w;
        Open(w, kScene, enough ? 900 : 899);
        for (int i = 0; i < 3; ++i)
            Press(w, "/Canvas/Next");
        Press(w, "/Canvas/Buy");
        EXPECT_EQ(Store(w).confirmation, enough);
        EXPECT_EQ(Active(w, "/Canvas/ConfirmBuy"), enough);
        EXPECT_EQ(Active(w, "/Canvas/NECMessage"), !enough);
        if (!enough) {
            Press(w, "/Canvas/NECMessage/OK");
            EXPECT_FALSE(Active(w, "/Canvas/NECMessage"));
            EXPECT_TRUE(Active(w, "/Canvas/Buy"));
        } else {
            Press(w, "/Canvas/ConfirmBuy/Yes");
            EXPECT_FALSE(Active(w, "/Canvas/ConfirmBuy"));
            EXPECT_EQ(TextAt(w, "/Canvas/Balance/Coins/Amount"), "$ 0");
            EXPECT_FALSE(w.Get<Text>("/Canvas/Cards/Sniper/Price")->enabled());
            EXPECT_FALSE(Active(w, "/Canvas/Cards/Sniper/Coin"));
            EXPECT_TRUE(Active(w, "/Canvas/Equip"));
            EXPECT_FALSE(Active(w, "/Canvas/Buy"));
            EXPECT_FALSE(w.world().prefs().HasKey(keys::EquipeItem));
            Press(w, "/Canvas/Equip");
            EXPECT_TRUE(Active(w, "/Canvas/Equipped"));
            EXPECT_FALSE(Active(w, "/Canvas/Equip"));
        }
        EXPECT_EQ(Pref(w, keys::Cash), enough ? 0 : 899);
        EXPECT_EQ(Pref(w, keys::BuyItem(3)), enough ? 1 : 0);
        EXPECT_EQ(Pref(w, keys::EquipeItem), enough ? 3 : 0);
        EXPECT_EQ(Pref(w, keys::CurrentItem), enough ? 3 : 0);
        EXPECT_FALSE(w.world().prefs().HasKey(keys::EquipedItem));  // the character store's own
        EXPECT_EQ(w.errors(), "");
    }
}

// The gun store and the character store share their ownership keys: what one sells reads as
// owned in the other, whichever way round.
TEST(GunStoreSceneTest, OwnershipIsSharedWithTheCharacterStore) {
    {
        HeadlessWorld w;
        Open(w, kScene, 900);
        for (int i = 0; i < 3; ++i)
            Press(w, "/Canvas/Next");
        Press(w, "/Canvas/Buy");
        Press(w, "/Canvas/ConfirmBuy/Yes");
        ASSERT_TRUE(w.Load(std::string(scenes::kGunSelection))) << w.errors();
        w.Step();
        for (int i = 0; i < 3; ++i)
            Press(w, "/Canvas/HUD/Next");
        EXPECT_TRUE(Active(w, "/Canvas/HUD/Select"));  // hunter 3, not bought there
        EXPECT_FALSE(Active(w, "/Canvas/HUD/Buy"));
    }
    {
        HeadlessWorld w;
        Open(w, scenes::kGunSelection);  // owns hunters 0 to 2
        ASSERT_TRUE(w.Load(kScene)) << w.errors();
        w.Step();
        Press(w, "/Canvas/Next");
        Press(w, "/Canvas/Next");
        EXPECT_TRUE(Active(w, "/Canvas/Equip"));  // the shotgun, never bought here
        EXPECT_FALSE(Active(w, "/Canvas/Buy"));
    }
}

// Every button clicks through the store's own source while the saved sound switch is on,
// and is silent while it is off. Back and Proceed leave for their scenes.
TEST(GunStoreSceneTest, ClicksFollowTheSoundSwitchAndTheWaysOutLead) {
    for (const int sound : {1, 0}) {
        HeadlessWorld w;
        Open(w, kScene);
        w.world().prefs().SetInt(keys::Sound, sound);
        Press(w, "/Canvas/Next");
        EXPECT_EQ(Store(w).BtnClickSound->isPlaying(), sound == 1) << sound;
        EXPECT_FALSE(Store(w).GunSwipeSound->isPlaying());
    }
    const struct {
        const char* button;
        std::string_view scene;
    } exits[] = {{"/Canvas/Back", scenes::kMainMenu}, {"/Canvas/Proceed", scenes::kLevelSelection}};
    for (const auto& e : exits) {
        HeadlessWorld w;
        Open(w, kScene);
        Press(w, e.button);
        w.Step();
        EXPECT_EQ(Scenes::activeSceneName(), e.scene) << e.button;
    }
}

}  // namespace
}  // namespace ff::game
