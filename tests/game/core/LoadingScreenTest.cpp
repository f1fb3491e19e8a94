#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/core/Loading.h"
#include "game/core/SceneCatalogue.h"
#include "tests/game/play/GunLevelFixture.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

constexpr const char* kLibrary = R"({"assets": [
    {"id": "loadingtest/SceneTitle", "kind": "Sprite", "fields": {"size": [200, 40]}},
    {"id": "loadingtest/AdTitle", "kind": "Sprite", "fields": {"size": [420, 120]}}]})";

// A store-like scene with a Loading behaviour and the ad hub.
constexpr const char* kStoreScene = R"({"objects": [
    {"name": "Ads", "components": [{"type": "MobAdsNetwork", "fields": {"PackageName": "com.fangforge.game", "nativeAdUsed": false}}]},
    {"name": "Loader", "components": [{"type": "Loading", "fields": {
        "LoadingObj": "/Canvas/Panel", "LoadingTitile": "/Canvas/Panel/Title", "LoadingAd": "loadingtest/AdTitle"}}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Panel", "active": false, "children": [
            {"name": "Title", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [10, 10]}},
                                             {"type": "Image", "fields": {"sprite": "loadingtest/SceneTitle"}}]}]}]}]})";

struct StoreWorld {
    HeadlessWorld hw;
    explicit StoreWorld(NetworkReachability net) {
        EXPECT_TRUE(hw.AddLibrary("library/loadingtest.json", kLibrary).empty());
        hw.SetReachability(net);
        hw.AddScene("LoadingStoreTest", kStoreScene);
        EXPECT_TRUE(hw.Load("LoadingStoreTest")) << hw.errors();
    }
    Image& title() { return *hw.Get<Image>("/Canvas/Panel/Title"); }
};

struct TitleCase {
    const char* label;
    NetworkReachability net;
    const char* sprite;  // the title's sprite once the panel shows
    Vector2 size;
};

void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.label;
}

class LoadingTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(LoadingTitleTest, TheTitleShowsTheAdTitleOnlyWithANetwork) {
    const TitleCase& c = GetParam();
    StoreWorld w(c.net);
    Loading::instance->LoadingScreen(scenes::kGunPlayIndex, 5);
    EXPECT_TRUE(w.hw.Find("/Canvas/Panel")->activeSelf());
    EXPECT_EQ(w.title().sprite.get(), w.hw.assets().Get<Sprite>(c.sprite));
    EXPECT_EQ(w.title().gameObject().GetComponent<RectTransform>()->sizeDelta, c.size);
}

const TitleCase kTitleCases[] = {
    {"Offline", NetworkReachability::NotReachable, "loadingtest/SceneTitle", {10, 10}},
    {"CarrierData", NetworkReachability::ReachableViaCarrierDataNetwork, "loadingtest/AdTitle", {420, 120}},
    {"LocalNetwork", NetworkReachability::ReachableViaLocalAreaNetwork, "loadingtest/AdTitle", {420, 120}},
};

INSTANTIATE_TEST_SUITE_P(Reachability, LoadingTitleTest, ::testing::ValuesIn(kTitleCases),
                         [](const auto& c) { return std::string(c.param.label); });

// The stores' loading screen waits 2 s and the given time, offers no interstitial and loads
// by build index.
TEST(LoadingTest, LoadsTheSceneByIndexAfterTwoSecondsAndTheGivenTime) {
    StoreWorld w(NetworkReachability::ReachableViaLocalAreaNetwork);
    Loading::instance->LoadingScreen(scenes::kGunSelectionIndex, 1);
    w.hw.RunFor(2.98);
    EXPECT_EQ(w.hw.world().activeScene().name(), "LoadingStoreTest");
    w.hw.RunFor(0.04);
    EXPECT_EQ(w.hw.world().activeScene().name(), scenes::kGunSelection);
    EXPECT_EQ(w.hw.log().Count(test::GunLevelWorld::kInterstitial), 0u);
    EXPECT_EQ(w.hw.errors(), "");
}

// A store scene that left the panel and its title empty: both are logged, and the scene still
// loads on time.
TEST(LoadingTest, WithoutAPanelOrTitleTheSceneStillLoads) {
    HeadlessWorld hw;
    hw.SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    hw.AddScene("LoadingBareTest",
                R"({"objects": [{"name": "Loader", "components": [{"type": "Loading"}]}]})");
    ASSERT_TRUE(hw.Load("LoadingBareTest")) << hw.errors();
    Loading::instance->LoadingScreen(scenes::kGunSelectionIndex, 1);
    hw.RunFor(3.02);
    EXPECT_EQ(hw.world().activeScene().name(), scenes::kGunSelection);
    EXPECT_NE(hw.errors().find("no loading panel"), std::string::npos) << hw.errors();
    EXPECT_NE(hw.errors().find("no title image"), std::string::npos) << hw.errors();
}

// From the gun level, next waits 2 s + 5 s and offers one interstitial after 2 s.
TEST(LoadingTest, TheLevelsNextOffersOneInterstitialAfterTwoSeconds) {
    test::GunLevelWorld w;
    ASSERT_TRUE(w.Load());
    w.manager().OnLevelComplete();
    w.hw().RunFor(2.25);
    const std::size_t before = w.Interstitials();  // the completion's own
    w.Press("/Canvas/Dialogs/Complete/Next");
    EXPECT_TRUE(w.Active("/Canvas/Loading"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    w.hw().RunFor(1.98);
    EXPECT_EQ(w.Interstitials(), before);
    w.hw().RunFor(0.04);
    EXPECT_EQ(w.Interstitials(), before + 1);
    w.hw().RunFor(4.9);
    EXPECT_EQ(w.manager().LevelNumber, 1);  // the same scene, not reloaded yet
    w.hw().RunFor(0.12);
    EXPECT_EQ(w.manager().LevelNumber, 1);
    EXPECT_FALSE(w.Active("/Canvas/Loading"));  // a new scene: the panel starts hidden
    EXPECT_EQ(w.Interstitials(), before + 1);
}

// The pause dialog stops the clock, but its menu button sets it going before the load waits.
TEST(LoadingTest, ALoadStartedFromThePauseDialogCompletes) {
    test::GunLevelWorld w;
    ASSERT_TRUE(w.Load());
    w.Press("/Canvas/HUD/Pause");
    ASSERT_FLOAT_EQ(Time::timeScale(), 0);
    w.Press("/Canvas/Dialogs/Pause/Menu");
    w.hw().RunFor(7.1);
    EXPECT_EQ(w.hw().world().activeScene().name(), scenes::kMainMenu);
    EXPECT_EQ(w.hw().errors(), "");
}

// Without the ad hub, or with the hub gone while the routine waits, the load still happens.
TEST(LoadingTest, WithoutTheAdHubTheLoadStillHappens) {
    for (bool goneMidWait : {false, true}) {
        SCOPED_TRACE(goneMidWait);
        test::GunLevelOptions o;
        o.adHub = goneMidWait;
        test::GunLevelWorld w(o);
        ASSERT_TRUE(w.Load());
        w.manager().Menu();
        w.hw().RunFor(1);
        if (goneMidWait) w.hw().world().Destroy(w.hw().Get<MobAdsNetwork>("/Ads"));
        w.hw().RunFor(6.1);
        EXPECT_EQ(w.hw().world().activeScene().name(), scenes::kMainMenu);
        EXPECT_EQ(w.Interstitials(), 0u);
        EXPECT_EQ(w.hw().errors(), "");
    }
}

// The routine belongs to the behaviour that started it: with the manager gone mid-wait, no
// load happens.
TEST(LoadingTest, TheOwnerDestroyedMidWaitEndsTheRoutine) {
    test::GunLevelWorld w;
    ASSERT_TRUE(w.Load());
    w.manager().Menu();
    w.hw().RunFor(3);
    w.hw().world().Destroy(&w.manager());
    w.hw().RunFor(6);
    EXPECT_EQ(w.hw().world().activeScene().name(), test::GunLevelWorld::kScene);
    EXPECT_EQ(w.hw().errors(), "");
}

}  // namespace
}  // namespace ff::game
