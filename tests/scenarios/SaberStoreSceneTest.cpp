#include <gtest/gtest.h>

#include <string>

#include "engine/core/Services.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/store/SaberLightSelection.h"
#include "tests/scenarios/StoreScenes.h"

namespace ff::game {
namespace {

using namespace storetest;

const std::string kScene(scenes::kSaberSelection);
const char* const kSabers[] = {"Azure", "Ember", "Verdant", "Violet", "Solar"};

SaberLightSelection& Store(HeadlessWorld& w) {
    return *w.Get<SaberLightSelection>("/Store");
}

// Picks a saber by its button, as a click would.
void Pick(HeadlessWorld& w, int saber) {
    Toggle* t = w.Get<Toggle>(std::string("/Canvas/HUD/Sabers/") + kSabers[saber]);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->Press());
    w.Step();
}

// A fresh save owns the first three sabers with the first on show; each saber's button
// names it, and only the one on show is marked.
TEST(SaberStoreSceneTest, AFreshSaveOwnsTheFirstThreeSabers) {
    HeadlessWorld w;
    Open(w, kScene);
    EXPECT_EQ(w.errors(), "");
    EXPECT_EQ(SaberLightSelection::instance.get(), &Store(w));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Pref(w, keys::BuySaber(i)), i < 3 ? 1 : 0) << i;
        const std::string button = std::string("/Canvas/HUD/Sabers/") + kSabers[i];
        EXPECT_EQ(TextAt(w, button + "/Name"), kSabers[i]);
        EXPECT_EQ(w.Get<Image>(button + "/Frame")->enabled(), i == 0) << i;
    }
    EXPECT_TRUE(Active(w, "/Canvas/HUD/Select"));
    EXPECT_FALSE(Active(w, "/Canvas/HUD/Buy"));
    EXPECT_FALSE(Active(w, "/Canvas/HUD/Play"));
    EXPECT_EQ(TextAt(w, "/Canvas/Balance/Coins/Amount"), "0");
    EXPECT_EQ(TextAt(w, "/Canvas/HUD/Title"), "Choose Your Saber");
}

// Picking a saber shows its price and buy or select, and its bars glide there. With exactly
// its price it is bought (and its bare index written); one coin short shows the store's
// message. Select then equips it and starts the saber level behind the loading screen.
TEST(SaberStoreSceneTest, ASaberIsPickedBoughtAndEquipped) {
    for (const bool enough : {true, false}) {
        SCOPED_TRACE(enough ? "enough" : "one coin short");
        HeadlessWorld w;
        Open(w, kScene, enough ? 800 : 799);
        w.RunFor(8);
        Image& sense = *w.Get<Image>("/Canvas/HUD/Sense/Fill");
        const float before = sense.fillAmount;
        Pick(w, 3);
        EXPECT_EQ(Store(w).arrayIndex, 3);
        EXPECT_TRUE(w.Get<Image>("/Canvas/HUD/Sabers/Violet/Frame")->enabled());
        EXPECT_FALSE(w.Get<Image>("/Canvas/HUD/Sabers/Azure/Frame")->enabled());
        EXPECT_EQ(TextAt(w, "/Canvas/HUD/Price/Amount"), "800");
        EXPECT_TRUE(Active(w, "/Canvas/HUD/Buy"));
        EXPECT_GT(sense.fillAmount, before);
        EXPECT_LT(sense.fillAmount, 0.85f - 0.5f * (0.85f - before));  // gliding, not there
        Press(w, "/Canvas/HUD/Buy");
        EXPECT_FALSE(Active(w, "/Canvas/HUD"));
        if (enough) {
            Press(w, "/Canvas/ConfirmBuy/Yes");
            EXPECT_EQ(TextAt(w, "/Canvas/Balance/Coins/Amount"), "$ 0");
            EXPECT_TRUE(Active(w, "/Canvas/HUD/Select"));
        } else {
            EXPECT_TRUE(Active(w, "/Canvas/NECMessage"));
            EXPECT_FALSE(Active(w, "/Canvas/ConfirmBuy"));
            Press(w, "/Canvas/NECMessage/OK");
        }
        EXPECT_TRUE(Active(w, "/Canvas/HUD"));
        EXPECT_EQ(Pref(w, keys::Cash), enough ? 0 : 799);
        EXPECT_EQ(Pref(w, keys::BuySaber(3)), enough ? 1 : 0);
        EXPECT_EQ(Pref(w, keys::ItemIndex(3)), enough ? 1 : 0);
        EXPECT_FALSE(w.world().prefs().HasKey(keys::EquipedSaberItem));

        Store(w).Select();
        EXPECT_EQ(Pref(w, keys::EquipedSaberItem), enough ? 3 : 0);
        EXPECT_TRUE(Active(w, "/Canvas/Loading"));
        w.RunFor(7.1);
        EXPECT_EQ(Scenes::activeSceneName(), scenes::kSaberPlay);
        EXPECT_EQ(w.errors(), "");
    }
}

// The back key held returns to the mode screen.
TEST(SaberStoreSceneTest, TheBackKeyReturnsToTheModeScreen) {
    HeadlessWorld w;
    Open(w, kScene);
    w.Press(KeyCode::Escape);
    w.Step(0.02, 2);
    EXPECT_EQ(Scenes::activeSceneName(), scenes::kModeSelection);
}

}  // namespace
}  // namespace ff::game
