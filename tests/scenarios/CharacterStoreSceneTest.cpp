#include <gtest/gtest.h>

#include <string>

#include "engine/core/Services.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/play/gameManager.h"
#include "game/store/UpgradePlayerStat.h"
#include "game/store/WolfSelection.h"
#include "tests/scenarios/StoreScenes.h"

namespace ff::game {
namespace {

using namespace storetest;

const std::string kScene(scenes::kGunSelection);
constexpr int kItems = 5;

WolfSelection& Store(HeadlessWorld& w) {
    return *w.Get<WolfSelection>("/Store");
}

// Where the store camera settles for item `index`.
Vector3 CameraTarget(HeadlessWorld& w, int index) {
    WolfSelection& s = Store(w);
    return s.ModelSpecs[static_cast<std::size_t>(index)].itemPos -
           15 * s.StoreCamera->transform().forward() + s.cameraOffset;
}

float CameraDistance(HeadlessWorld& w, int index) {
    return Vector3::Distance(w.Find("/StoreCamera")->transform().position(), CameraTarget(w, index));
}

void StepTo(HeadlessWorld& w, int index) {
    for (int i = 0; i < index; ++i)
        Press(w, "/Canvas/HUD/Next");
}

// A fresh save owns the first three hunters and shows the first, ready to select; every
// button says what it does, and the balance shows as a bare number.
TEST(CharacterStoreSceneTest, AFreshSaveOwnsTheFirstThreeHuntersAndShowsTheFirst) {
    HeadlessWorld w;
    Open(w, kScene);
    EXPECT_EQ(w.errors(), "");
    EXPECT_EQ(WolfSelection::instance.get(), &Store(w));
    for (int i = 0; i < kItems; ++i)
        EXPECT_EQ(Pref(w, keys::BuyItem(i)), i < 3 ? 1 : 0) << i;
    EXPECT_EQ(TextAt(w, "/Canvas/Balance/Coins/Amount"), "0");
    EXPECT_TRUE(Active(w, "/Canvas/HUD/Select"));
    EXPECT_FALSE(Active(w, "/Canvas/HUD/Buy"));
    EXPECT_FALSE(Active(w, "/Canvas/HUD/Play"));
    EXPECT_FALSE(Active(w, "/Canvas/ConfirmBuy"));
    EXPECT_FALSE(Active(w, "/Canvas/NECMessage"));
    EXPECT_FALSE(w.Get<Button>("/Canvas/HUD/Previous")->interactable);
    EXPECT_TRUE(w.Get<Button>("/Canvas/HUD/Next")->interactable);
    EXPECT_LT(CameraDistance(w, 0), 1e-3f);
    EXPECT_EQ(TextAt(w, "/Canvas/HUD/Title"), "Choose Your Hunter");
    for (const char* button : {"Buy", "Select", "Back", "Previous", "Next"})
        EXPECT_FALSE(TextAt(w, std::string("/Canvas/HUD/") + button + "/Label").empty()) << button;
    EXPECT_EQ(TextAt(w, "/Canvas/ConfirmBuy/Yes/Label"), "Yes");
    EXPECT_EQ(TextAt(w, "/Canvas/NECMessage/Title"), "Not enough coins");
    // The five hunters stand on their places, each its own build and shirt.
    for (int i = 0; i < kItems; ++i) {
        const SelectedModelCharacteristics& model = Store(w).ModelSpecs[static_cast<std::size_t>(i)];
        ASSERT_TRUE(model.wolf) << i;
        EXPECT_TRUE(model.wolf->activeInHierarchy()) << i;
        EXPECT_EQ(model.wolf->transform().position(), model.itemPos) << i;
    }
}

// The arrows walk through the hunters: the camera glides to each rather than jumping, the
// bars fill towards its figures, and at the last one the next arrow is switched off; pressed
// anyway it changes nothing.
TEST(CharacterStoreSceneTest, TheCameraAndTheBarsGlideToTheHunterOnShow) {
    HeadlessWorld w;
    Open(w, kScene);
    w.RunFor(8);  // each frame closes its duration's share of the way: about e^-t is left
    Image& speed = *w.Get<Image>("/Canvas/HUD/Speed/Fill");
    EXPECT_NEAR(speed.fillAmount, 0.60f, 0.01f);

    Press(w, "/Canvas/HUD/Next");
    EXPECT_GT(CameraDistance(w, 1), 1.0f);  // on its way
    EXPECT_LT(CameraDistance(w, 1), 0.95f * Vector3::Distance(CameraTarget(w, 0), CameraTarget(w, 1)));
    EXPECT_GT(speed.fillAmount, 0.60f);
    EXPECT_LT(speed.fillAmount, 0.85f);
    w.RunFor(8);
    EXPECT_LT(CameraDistance(w, 1), 1e-3f);
    EXPECT_NEAR(speed.fillAmount, 0.85f, 0.01f);
    EXPECT_TRUE(w.Get<Button>("/Canvas/HUD/Previous")->interactable);

    StepTo(w, 3);
    EXPECT_EQ(Store(w).arrayIndex, 4);
    EXPECT_EQ(TextAt(w, "/Canvas/HUD/Price/Amount"), "1500");
    EXPECT_TRUE(Active(w, "/Canvas/HUD/Buy"));
    EXPECT_FALSE(Active(w, "/Canvas/HUD/Select"));
    EXPECT_FALSE(w.Get<Button>("/Canvas/HUD/Next")->interactable);
    Store(w).Next();
    EXPECT_EQ(Store(w).arrayIndex, 4);
    EXPECT_EQ(w.errors(), "");
}

// Buying the fourth hunter: with exactly its price the confirmation takes the coins, marks it
// owned (and its bare index) and offers select, not equipping it; one coin short shows the
// store's message and buys nothing. The main widgets hide while either panel is open.
TEST(CharacterStoreSceneTest, APurchaseTakesTheCoinsOnlyWhenTheBalancePays) {
    for (const bool enough : {true, false}) {
        SCOPED_TRACE(enough ? "enough" : "one coin short");
        HeadlessWorld w;
        Open(w, kScene, enough ? 750 : 749);
        StepTo(w, 3);
        Press(w, "/Canvas/HUD/Buy");
        EXPECT_FALSE(Active(w, "/Canvas/HUD"));
        EXPECT_EQ(Active(w, "/Canvas/ConfirmBuy"), enough);
        EXPECT_EQ(Active(w, "/Canvas/NECMessage"), !enough);
        if (enough) {
            Press(w, "/Canvas/ConfirmBuy/No");  // thought better of it
            EXPECT_EQ(Pref(w, keys::Cash), 750);
            Press(w, "/Canvas/HUD/Buy");
            Press(w, "/Canvas/ConfirmBuy/Yes");
            EXPECT_EQ(TextAt(w, "/Canvas/Balance/Coins/Amount"), "$ 0");
            EXPECT_TRUE(Active(w, "/Canvas/HUD/Select"));
            EXPECT_FALSE(Active(w, "/Canvas/HUD/Buy"));
        } else {
            Press(w, "/Canvas/NECMessage/OK");
            EXPECT_TRUE(Active(w, "/Canvas/HUD/Buy"));
        }
        EXPECT_TRUE(Active(w, "/Canvas/HUD"));
        EXPECT_FALSE(Active(w, "/Canvas/ConfirmBuy"));
        EXPECT_FALSE(Active(w, "/Canvas/NECMessage"));
        EXPECT_EQ(Pref(w, keys::Cash), enough ? 0 : 749);
        EXPECT_EQ(Pref(w, keys::BuyItem(3)), enough ? 1 : 0);
        EXPECT_EQ(Pref(w, keys::ItemIndex(3)), enough ? 1 : 0);
        EXPECT_FALSE(w.world().prefs().HasKey(keys::EquipedItem));
        EXPECT_EQ(w.errors(), "");
    }
}

// Select equips the hunter on show, when owned, and goes to the gun level behind the loading
// screen; there the matching player object comes on, wearing that hunter's skin and build,
// and the level plays. A hunter not owned keeps the one equipped before.
TEST(CharacterStoreSceneTest, SelectStartsTheGunLevelWithTheChosenHunter) {
    const struct {
        int cash, item;
        bool buy;
        int player;
        const char* shirt;
        float speed;
    } cases[] = {
        {0, 0, false, 0, "store/skins/Ranger/Shirt", 60},
        {0, 2, false, 2, "store/skins/Brute/Shirt", 45},
        {1000, 3, true, 3, "store/skins/Tracker/Shirt", 70},
        {0, 4, false, 0, "store/skins/Ranger/Shirt", 50},  // not owned
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("hunter " + std::to_string(c.item));
        HeadlessWorld w;
        Open(w, kScene, c.cash);
        StepTo(w, c.item);
        if (c.buy) {
            Press(w, "/Canvas/HUD/Buy");
            Press(w, "/Canvas/ConfirmBuy/Yes");
        }
        const Vector3 build = Store(w).ModelSpecs[static_cast<std::size_t>(c.item)].wolf->transform().localScale();
        Store(w).Select();  // the button is the buy button for a hunter not owned
        EXPECT_EQ(Pref(w, keys::EquipedItem), c.player);
        EXPECT_EQ(w.world().prefs().GetFloat(keys::Speed), c.speed);
        EXPECT_TRUE(Active(w, "/Canvas/Loading"));
        w.RunFor(6.9);
        EXPECT_EQ(Scenes::activeSceneName(), kScene);
        w.RunFor(0.3);
        ASSERT_EQ(Scenes::activeSceneName(), scenes::kGunPlay);
        w.RunFor(1);
        for (int i = 0; i < kItems; ++i)
            EXPECT_EQ(Active(w, "/Players/Player" + std::to_string(i)), i == c.player) << i;
        const std::string player = "/Players/Player" + std::to_string(c.player);
        EXPECT_EQ(w.Get<UpgradePlayerStat>(player)->UpgradeValue, c.player);
        EXPECT_EQ(w.Get<MeshRenderer>(player + "/Body")->sharedMaterial()->id(), c.shirt);
        if (c.player == c.item) {
            EXPECT_EQ(w.Find(player)->transform().localScale(), build);
        }
        ASSERT_TRUE(gameManager::instance);
        EXPECT_EQ(gameManager::instance->gameStatus, GameStatus::GamePlaying);
        EXPECT_EQ(w.errors(), "");
    }
}

// The back button, or the back key held, returns to the mode screen.
TEST(CharacterStoreSceneTest, BackReturnsToTheModeScreen) {
    for (const bool key : {false, true}) {
        HeadlessWorld w;
        Open(w, kScene);
        if (key) {
            w.Press(KeyCode::Escape);
            w.Step();
        } else {
            Press(w, "/Canvas/HUD/Back");
        }
        w.Step();
        EXPECT_EQ(Scenes::activeSceneName(), scenes::kModeSelection) << key;
    }
}

}  // namespace
}  // namespace ff::game
