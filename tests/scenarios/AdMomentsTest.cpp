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
#include "game/store/SaberLightSelection.h"
#include "game/weapons/SaberLightController.h"
#include "game/weapons/ShootController.h"
#include "game/weapons/WeaponLauncher.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// The moments the game asks for an ad: the gun level's interstitials, and the rewarded offer
// of each store and each level.
enum class Moment {
    Pause,
    Fail,
    Completion,
    LoadingScreen,
    CharacterStoreOffer,
    SaberStoreOffer,
    GunLevelOffer,
    SaberLevelOffer
};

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
        case Moment::CharacterStoreOffer:
            return "CharacterStoreOffer";
        case Moment::SaberStoreOffer:
            return "SaberStoreOffer";
        case Moment::GunLevelOffer:
            return "GunLevelOffer";
        case Moment::SaberLevelOffer:
            return "SaberLevelOffer";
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
    [[nodiscard]] bool Presenting() { return ads::Simulation(w.world()).overlay().presenting(); }
    [[nodiscard]] bool Open(std::string_view path) {
        GameObject* go = w.Find(path);
        return go != nullptr && go->activeInHierarchy();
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

    // The player takes the offer under `dialogs` (its yes, then whatever answers it): an ad
    // that shows is watched or closed as the case says, and each notice that opens is
    // answered by its OK, the offer by its no. True when a video ran to its end. On the way
    // the game stands still exactly while the offer or a notice is open, and no panel is
    // left without its button.
    bool TakeTheOffer(std::string_view dialogs, bool level) {
        const std::string at(dialogs);
        Press(at + "/PermissionForAd/Yes");
        w.RunFor(0.2, kStep);
        bool watched = false;
        if (Presenting()) {
            watched = !GetParam().closeEarly;
            if (GetParam().closeEarly) {
                Press("/AdOverlay/FullScreen/Close");
            } else {
                Run(ads::Simulation(w.world()).overlay().secondsLeft() + 0.2);
            }
            Run(0.2);
        }
        EXPECT_FALSE(Presenting());
        const ads::FillProfile p = GetParam().profile;
        if (p == ads::FillProfile::Fill) {
            EXPECT_TRUE(watched || GetParam().closeEarly) << "a video shows";
        }
        if (p == ads::FillProfile::NoFill || p == ads::FillProfile::Offline) {
            EXPECT_FALSE(watched);
        }
        if (p == ads::FillProfile::Offline) {
            EXPECT_TRUE(Open(at + "/CheckInternet")) << "offline, yes says so";
            EXPECT_FALSE(Open(at + "/PermissionForAd"));
        }
        if (p == ads::FillProfile::NoFill) {
            // No video anywhere: the stores say so, the levels show the no-connection notice.
            EXPECT_TRUE(Open(at + (level ? "/CheckInternet" : "/VideoAdNotAvailable")));
        }
        const bool anyPanel = Open(at + "/CheckInternet") || Open(at + "/PermissionForAd") ||
                              (!level && Open(at + "/VideoAdNotAvailable"));
        if (level && anyPanel) {
            EXPECT_EQ(Time::timeScale(), 0) << "the level stands still under the offer";
        }
        for (const char* notice : {"/VideoAdNotAvailable", "/CheckInternet"}) {
            if (level && std::string_view(notice) == "/VideoAdNotAvailable") continue;
            if (Open(at + notice)) Press(at + notice + "/OK");
        }
        if (Open(at + "/PermissionForAd")) Press(at + "/PermissionForAd/No");
        Run(0.1);
        for (const char* panel : {"/PermissionForAd", "/CheckInternet", "/VideoAdNotAvailable"}) {
            if (!level || std::string_view(panel) != "/VideoAdNotAvailable") {
                EXPECT_FALSE(Open(at + panel)) << panel;
            }
        }
        EXPECT_EQ(Time::timeScale(), 1);
        return watched;
    }

    // The ad hub and the second network as a run from the splash brings them to the stores.
    void LoadWithTheNetworks(std::string_view scene) {
        ASSERT_TRUE(w.Load("01_Splash")) << w.errors();
        Run(0.5);
        ASSERT_TRUE(w.Load(std::string(scene))) << w.errors();
        Run(1.5);  // the networks start and preload
    }

    void StoreOffer(std::string_view scene, std::string_view ownedKey, std::string_view equipKey) {
        LoadWithTheNetworks(scene);
        // Item 3, not owned, on show.
        if (scene == scenes::kGunSelection) {
            for (int i = 0; i < 3; ++i)
                Press("/Canvas/HUD/Next");
        } else {
            ASSERT_TRUE(SaberLightSelection::instance);
            SaberLightSelection::instance->SelectWeapon(3);
        }
        w.Step();
        Press("/Canvas/HUD/Buy/WatchVideo");
        EXPECT_TRUE(Open("/Canvas/PermissionForAd"));
        const bool watched = TakeTheOffer("/Canvas", false);
        EXPECT_EQ(Open("/Canvas/Rewarded"), watched);
        // The reward is there before its notice's OK, which equips the item again.
        EXPECT_EQ(w.world().prefs().GetInt(ownedKey), watched ? 1 : 0);
        EXPECT_EQ(w.world().prefs().GetInt(equipKey), watched ? 3 : 0);
        EXPECT_EQ(Open("/Canvas/HUD/Select"), watched);
        EXPECT_EQ(Open("/Canvas/HUD/Buy"), !watched);
        if (watched) {
            w.world().prefs().SetInt(equipKey, 0);
            Press("/Canvas/Rewarded/OK");
            EXPECT_EQ(w.world().prefs().GetInt(equipKey), 3);
        }
        EXPECT_FALSE(Open("/Canvas/Rewarded"));
        // The store is as usable as before: its main widgets take presses.
        EXPECT_TRUE(Open("/Canvas/HUD"));
        Button* back = w.Get<Button>("/Canvas/HUD/Back");
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->isInteractable());
        EXPECT_EQ(Time::timeScale(), 1);
    }

    // The saber level's battery runs out; the revive dialog's video recharges it.
    void SaberLevelOffer() {
        ASSERT_TRUE(w.Load(std::string(scenes::kSaberPlay))) << w.errors();
        Run(1.5);
        ASSERT_TRUE(SaberGameManager::instance && SaberLightController::instance);
        SaberGameManager& saber = *SaberGameManager::instance;
        SaberLightController::instance->OnSaberLigthShoot(true);
        Run(11.5);
        SaberLightController::instance->OnSaberLigthShoot(false);
        EXPECT_EQ(saber.gameStatus, GameState::GameOver);
        EndTheAd();  // the fail's interstitial
        Press("/Canvas/Dialogs/LevelFailed/Revive");
        Run(1.3);
        Press("/Canvas/Dialogs/Revive/WatchVideo");
        EXPECT_EQ(Time::timeScale(), 0);
        const bool watched = TakeTheOffer("/Canvas/Dialogs", true);
        EXPECT_EQ(saber.gameStatus, watched ? GameState::GamePlaying : GameState::GameOver);
        EXPECT_EQ(w.world().prefs().GetInt(keys::InfiniteBullets), watched ? 1 : 0);
        if (!watched) {
            ExpectOpen("/Canvas/Dialogs/Revive", "/Canvas/Dialogs/Revive/Retry");
            return;
        }
        EXPECT_FALSE(Open("/Canvas/Dialogs/LevelFailed"));
        EXPECT_FALSE(Open("/Canvas/Dialogs/Revive"));
        Run(3);
        EXPECT_EQ(saber.gameStatus, GameState::GamePlaying);
        EXPECT_FLOAT_EQ(SaberLightController::instance->batteryRate, 1);
    }
};

// After every moment, whatever the networks answer and however the ad ends: the dialog the
// moment opened is still there with its way out, the time scale is the one the moment set,
// and the way out leads on into a playable level.
TEST_P(AdMomentsTest, TheGameGoesOnWhateverTheAdsDo) {
    const Case& c = GetParam();
    ads::Simulation(w.world()).SetProfile(c.profile);
    switch (c.moment) {
        case Moment::CharacterStoreOffer:
            StoreOffer(scenes::kGunSelection, keys::BuyItem(3), keys::EquipedItem);
            return;
        case Moment::SaberStoreOffer:
            StoreOffer(scenes::kSaberSelection, keys::BuySaber(3), keys::EquipedSaberItem);
            return;
        case Moment::SaberLevelOffer:
            SaberLevelOffer();
            return;
        default:
            break;
    }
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
        case Moment::GunLevelOffer: {
            // Out of bullets: the launcher fails the level.
            ASSERT_TRUE(ShootController::instance && ShootController::instance->weaponScript);
            WeaponLauncher& gun = *ShootController::instance->weaponScript;
            gun.IfUnlimitedBulletsGiven = true;
            gun.Ammo = 0;
            Run(1.4);
            EXPECT_EQ(manager().gameStatus, GameStatus::GameOver);
            EndTheAd();  // the fail's interstitial
            Press("/Canvas/Dialogs/LevelFailed/WatchVideo");
            EXPECT_EQ(Time::timeScale(), 0);
            const bool watched = TakeTheOffer("/Canvas/Dialogs", true);
            EXPECT_EQ(w.world().prefs().GetInt(keys::InfiniteBullets), watched ? 1 : 0);
            if (watched) {
                // The level plays on with bullets, and stays on.
                EXPECT_FALSE(gun.IfUnlimitedBulletsGiven);
                Run(3);
                EXPECT_EQ(manager().gameStatus, GameStatus::GamePlaying);
                EXPECT_GT(gun.Ammo, 0);
                EXPECT_FALSE(Open("/Canvas/Dialogs/LevelFailed"));
                EXPECT_TRUE(Open("/Canvas/HUD"));
                EXPECT_EQ(Time::timeScale(), 1);
                return;
            }
            ExpectOpen("/Canvas/Dialogs/LevelFailed", "/Canvas/Dialogs/LevelFailed/Retry");
            Press("/Canvas/Dialogs/LevelFailed/Retry");
            break;
        }
        case Moment::CharacterStoreOffer:
        case Moment::SaberStoreOffer:
        case Moment::SaberLevelOffer:
            return;  // played above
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
    const bool sameLevel = c.moment == Moment::Fail || c.moment == Moment::GunLevelOffer;
    EXPECT_EQ(manager().LevelNumber, sameLevel ? level : level + 1);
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

struct QuietCase {
    const char* label;
    std::string_view scene;
    double seconds;
};

// Ads come only at the moments the game names: none at launch before the first screen, none
// on the menus or the stores, none while a level is played, and a rewarded video only after a
// yes. Everything fills here, so any ad asked for would show.
TEST(AdEtiquetteTest, NoAdShowsUnasked) {
    const QuietCase cases[] = {
        {"launch, splash and menu", "01_Splash", 8},
        {"character store", scenes::kGunSelection, 5},
        {"saber store", scenes::kSaberSelection, 5},
        {"a gun level played", scenes::kGunPlay, 20},
        {"the saber level played", scenes::kSaberPlay, 8},
    };
    for (const QuietCase& c : cases) {
        SCOPED_TRACE(c.label);
        HeadlessWorld w;
        w.world().prefs().SetInt(keys::FirstPlay, 1);
        w.world().prefs().SetInt(keys::Level_Number, 2);  // a timed level, with its demo played
        w.world().prefs().SetInt(keys::Demo, 1);
        w.world().prefs().SetInt(keys::Privacy, 1);
        ASSERT_TRUE(w.Load(std::string(c.scene))) << w.errors();
        for (double t = 0; t < c.seconds; t += 0.05) {
            w.Step(0.05);
            ASSERT_FALSE(ads::Simulation(w.world()).overlay().presenting()) << "after " << t << " s";
        }
        for (const char* line : {"RewardedAdOpening event received", "MobAdsNetwork: rewarded video requested",
                                 "MobAdsNetwork: interstitial requested"})
            EXPECT_EQ(w.log().Count(line), 0u) << line;
    }
}

std::vector<Case> AllCases() {
    std::vector<Case> out;
    int n = 0;
    for (ads::FillProfile p : {ads::FillProfile::Fill, ads::FillProfile::NoFill, ads::FillProfile::Slow,
                               ads::FillProfile::Flaky, ads::FillProfile::Offline}) {
        for (Moment m : {Moment::Pause, Moment::Fail, Moment::Completion, Moment::LoadingScreen,
                         Moment::CharacterStoreOffer, Moment::SaberStoreOffer, Moment::GunLevelOffer,
                         Moment::SaberLevelOffer})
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
