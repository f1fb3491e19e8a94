#include <gtest/gtest.h>

#include <string>

#include "addons/ads_primary/MobAdTypes.h"
#include "addons/ads_second/QuilloAds.h"
#include "addons/ads_sim/AdSimulation.h"
#include "engine/core/Services.h"
#include "engine/ui/Button.h"
#include "game/ads/MobAdsNetwork.h"
#include "game/ads/QuilloAdsManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/play/SaberGameManager.h"
#include "game/play/gameManager.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// The moments the gun level asks for an interstitial.
enum class Moment { Pause, Fail, Completion, LoadingScreen };

const char* NameOf(Moment m) {
    switch (m) {
        case Moment::Pause:
            return "Pause";
        case Moment::Fail:
            return "Fail";
        case Moment::Completion:
            return "Completion";
        case Moment::LoadingScreen:
            return "LoadingScreen";
    }
    return "?";
}

struct Case {
    ads::FillProfile profile;
    Moment moment;
    bool closeEarly;  // the player closes the ad, or it runs its length
};

class AdMomentsTest : public ::testing::TestWithParam<Case> {
protected:
    HeadlessWorld w;
    static constexpr double kStep = 0.05;

    void Run(double seconds) { w.RunFor(seconds, kStep); }
    gameManager& manager() { return *gameManager::instance; }
    void Press(std::string_view path) {
        Button* b = w.Get<Button>(path);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->Press()) << path;
    }
    // Whatever ad is on screen leaves it: closed by the player, or after running its length.
    void EndTheAd() {
        ads::AdSimulation& sim = ads::Simulation(w.world());
        // With everything filling there is an ad at each moment; with nothing, none.
        const ads::FillProfile p = GetParam().profile;
        if (p == ads::FillProfile::Fill) {
            EXPECT_TRUE(sim.overlay().presenting());
        } else if (p == ads::FillProfile::NoFill || p == ads::FillProfile::Offline) {
            EXPECT_FALSE(sim.overlay().presenting());
        }
        if (!sim.overlay().presenting()) return;
        if (GetParam().closeEarly) {
            Run(1);
            Press("/AdOverlay/FullScreen/Close");
        } else {
            Run(sim.overlay().secondsLeft() + 0.1);
        }
        Run(0.1);
        EXPECT_FALSE(sim.overlay().presenting());
    }
    // The dialog is open, its way out is there, and nothing lies over it.
    void ExpectOpen(std::string_view dialog, std::string_view button) {
        EXPECT_TRUE(w.Find(dialog)->activeInHierarchy()) << dialog;
        Button* b = w.Get<Button>(button);
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isInteractable()) << button;
        EXPECT_FALSE(ads::Simulation(w.world()).overlay().presenting());
    }
};

// After every moment, whatever the networks answer and however the ad ends: the dialog the
// moment opened is still there with its way out, the time scale is the one the moment set,
// and the way out leads on into a playable level.
TEST_P(AdMomentsTest, TheGameGoesOnWhateverTheAdsDo) {
    const Case& c = GetParam();
    ads::Simulation(w.world()).SetProfile(c.profile);
    w.world().prefs().SetInt(keys::FirstPlay, 1);  // a save standing at the first level, its demo played
    w.world().prefs().SetInt(keys::Level_Number, 1);
    w.world().prefs().SetInt(keys::Demo, 1);
    ASSERT_TRUE(w.Load(std::string(scenes::kGunPlay))) << w.errors();
    Run(1.5);  // the networks start and preload
    ASSERT_EQ(manager().gameStatus, GameStatus::GamePlaying);
    const int level = manager().LevelNumber;

    switch (c.moment) {
        case Moment::Pause:
            Press("/Canvas/HUD/Pause");
            EndTheAd();
            ExpectOpen("/Canvas/Dialogs/Pause", "/Canvas/Dialogs/Pause/Resume");
            EXPECT_EQ(Time::timeScale(), 0);
            Press("/Canvas/Dialogs/Pause/Resume");
            Run(0.1);
            EXPECT_EQ(manager().gameStatus, GameStatus::GamePlaying);
            EXPECT_EQ(Time::timeScale(), 1);
            return;
        case Moment::Fail:
            manager().OnLevelFail();
            Run(1.4);
            EndTheAd();
            ExpectOpen("/Canvas/Dialogs/LevelFailed", "/Canvas/Dialogs/LevelFailed/Retry");
            EXPECT_EQ(Time::timeScale(), 1);
            Press("/Canvas/Dialogs/LevelFailed/Retry");
            break;
        case Moment::Completion:
        case Moment::LoadingScreen:
            manager().OnLevelComplete();
            Run(2.4);
            EndTheAd();
            ExpectOpen("/Canvas/Dialogs/LevelComplete", "/Canvas/Dialogs/LevelComplete/Next");
            EXPECT_EQ(Time::timeScale(), 0.25f);
            Press("/Canvas/Dialogs/LevelComplete/Next");
            break;
    }
    // The loading screen offers its interstitial 2 s in, then loads once the wait is over.
    Run(2.1);
    if (c.moment == Moment::LoadingScreen) {
        EndTheAd();
        EXPECT_EQ(Time::timeScale(), 1);
    } else {
        Run(12);  // whatever showed has run its length
    }
    Run(6);
    EXPECT_EQ(w.world().activeScene().name(), scenes::kGunPlay);
    ASSERT_TRUE(gameManager::instance);
    EXPECT_EQ(manager().gameStatus, GameStatus::GamePlaying);
    EXPECT_EQ(manager().LevelNumber, c.moment == Moment::Fail ? level : level + 1);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(ads::Simulation(w.world()).overlay().presenting());
}

// The saber level's offer, with no video from the primary network: the request goes to the
// second network, bound to the saber level's own callbacks, and the reward reaches it.
TEST(AdHandOverTest, TheSaberLevelsRewardedRequestReachesTheSecondNetwork) {
    HeadlessWorld w;
    ads::Simulation(w.world()).SetUnitProfile(mobads::kTestRewardedUnit, ads::FillProfile::NoFill);
    ASSERT_TRUE(w.Load(std::string(scenes::kSaberPlay))) << w.errors();
    w.RunFor(1.5, 0.05);
    ASSERT_TRUE(SaberGameManager::instance);
    SaberGameManager& saber = *SaberGameManager::instance;
    saber.WatchVideo();
    saber.WatchVideo_yes();
    w.RunFor(0.1, 0.05);
    ASSERT_TRUE(ads::Simulation(w.world()).overlay().presenting()) << "the second network's video";
    EXPECT_EQ(Time::timeScale(), 0);
    w.RunFor(quillo::QuilloAds::kRewardedSeconds + 0.5, 0.05);
    EXPECT_EQ(w.log().Count("Quillo Ads Ad Completed"), 1u);
    EXPECT_TRUE(saber.youAreRewarded->activeInHierarchy());
    EXPECT_FALSE(saber.PermissionForAd->activeInHierarchy());
    EXPECT_EQ(saber.gameStatus, GameState::GamePlaying);
    EXPECT_EQ(Time::timeScale(), 1);
}

std::vector<Case> AllCases() {
    std::vector<Case> out;
    int n = 0;
    for (ads::FillProfile p : {ads::FillProfile::Fill, ads::FillProfile::NoFill, ads::FillProfile::Slow,
                               ads::FillProfile::Flaky, ads::FillProfile::Offline}) {
        for (Moment m : {Moment::Pause, Moment::Fail, Moment::Completion, Moment::LoadingScreen})
            out.push_back({p, m, (n++ + static_cast<int>(p)) % 2 == 1});  // each profile both ways
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Profiles, AdMomentsTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(ads::FillProfileName(param.param.profile)) + "_" +
                                    NameOf(param.param.moment) + (param.param.closeEarly ? "_Closed" : "_RunOut");
                         });

}  // namespace
}  // namespace ff::game
