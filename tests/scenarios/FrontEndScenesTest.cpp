#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "addons/ads_sim/AdSimulation.h"
#include "engine/core/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundsManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/frontend/MainMenuController.h"
#include "game/play/gameManager.h"
#include "tests/game/frontend/FrontEndWorld.h"

namespace ff::game {
namespace {

namespace fs = std::filesystem;

const std::string kSplash = "01_Splash";
const std::string kMenu(scenes::kMainMenu);
const std::string kMode(scenes::kModeSelection);
constexpr const char* kPrivacyPage = "https://fangforge.example/privacy";
constexpr const char* kStorePage = "https://store.example/apps/details?id=com.fangforge.game";

using Start = FrontEndWorld;

std::string SaveFile() {
    const fs::path dir =
        fs::path(::testing::TempDir()) /
        ("ff-frontend-" + std::to_string(::getpid()) + "-" +
         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    return (dir / Preferences::kFileName).string();
}

// The splash types its three lines a character and a tick at a time, 0.2 s in and 0.1 s
// apart, while the title types itself silently; it moves on to the main menu at 3.5 s, also
// when the world was left stopped.
TEST(FrontEndScenesTest, TheSplashTypesItsMessageAndOpensTheMenuAtItsTime) {
    Start w;
    Time::SetTimeScale(0);
    ASSERT_TRUE(w.Load(kSplash)) << w.errors();
    auto* message = w.Get<Text>("/Canvas/Message");
    const std::string full = " LOADING\nPLEASE WAIT\n...";
    ASSERT_EQ(full.size(), 24u);
    w.RunFor(0.18);
    EXPECT_EQ(message->text, "");
    EXPECT_EQ(w.Plays("/Splash"), 0u);
    // Frame ends at 0.2 + 0.1 k + 0.02 s: k + 1 characters, each with its tick.
    for (std::size_t k = 0; k < full.size(); ++k) {
        w.RunFor(k == 0 ? 0.04 : 0.1);
        ASSERT_EQ(message->text, full.substr(0, k + 1)) << k;
        ASSERT_EQ(w.Plays("/Splash"), k + 1) << k;
    }
    EXPECT_EQ(w.Get<Text>("/Canvas/Title")->text, "FANGFORGE");
    w.RunFor(3.44 - 2.54);
    EXPECT_EQ(w.scene(), kSplash);
    w.RunFor(0.12);
    EXPECT_EQ(w.scene(), kMenu);
    EXPECT_EQ(w.Plays("/Splash"), full.size());
    EXPECT_EQ(w.errors(), "");
}

// A fresh save: the menu shows with the privacy panel over it, the sound switches are on,
// the screen stays awake, the menu tune plays, and nothing is opened without a press.
TEST(FrontEndScenesTest, AFreshSaveOpensTheMenuUnderThePrivacyPanel) {
    Start w;
    ASSERT_TRUE(w.Load(kMenu)) << w.errors();
    for (const char* widget : {"/Canvas/Menu/Logo", "/Canvas/Menu/Buttons", "/Canvas/Menu/Footer"})
        EXPECT_TRUE(w.Active(widget)) << widget;
    EXPECT_TRUE(w.Active("/Canvas/PrivacyPanel"));
    EXPECT_FALSE(w.Active("/Canvas/ExitPanel"));
    EXPECT_FALSE(w.Active("/Canvas/Loading"));
    for (std::string_view key : {keys::FirstTime, keys::Music, keys::Sound, keys::Vibration})
        EXPECT_EQ(w.Pref(key), 1) << key;
    EXPECT_FALSE(w.world().prefs().HasKey(keys::Privacy));
    EXPECT_EQ(w.world().app().sleepTimeout(), Application::kSleepNeverSleep);
    EXPECT_GE(w.Plays("/SoundsManager/Audio/MainMenuMusic"), 1u);
    EXPECT_TRUE(w.openedUrls().empty());

    // Every button says what it does.
    const std::vector<std::pair<std::string, std::string>> captions = {
        {"/Canvas/Menu/Buttons/Play", "Play"},
        {"/Canvas/Menu/Buttons/Settings", "Settings"},
        {"/Canvas/Menu/Buttons/RateUs", "Rate Us"},
        {"/Canvas/Menu/Buttons/GunStore", "Gun Store"},
        {"/Canvas/Menu/Buttons/Levels", "Levels"},
        {"/Canvas/Menu/Buttons/Exit", "Exit"},
        {"/Canvas/Menu/Footer/Privacy", "Privacy Policy"},
        {"/Canvas/PrivacyPanel/Window/Accept", "Accept"},
        {"/Canvas/PrivacyPanel/Window/Read", "Read the Policy"},
        {"/Canvas/PrivacyPanel/Window/Decline", "Decline"},
        {"/Canvas/ExitPanel/Window/Yes", "Yes"},
        {"/Canvas/ExitPanel/Window/No", "No"}};
    for (const auto& [path, caption] : captions)
        EXPECT_EQ(w.Get<Text>(path + "/Label")->text, caption) << path;
    EXPECT_EQ(w.Get<Text>("/Canvas/Menu/Logo/Title")->text, "FANGFORGE");

    // The panel takes presses meant for the menu behind it.
    w.Click("/Canvas/Menu/Buttons/Play");
    EXPECT_FALSE(w.Active("/Canvas/Loading"));
    EXPECT_EQ(w.errors(), "");
}

// A later start finds the switches as the player left them: the menu writes no defaults
// over them.
TEST(FrontEndScenesTest, ALaterStartKeepsTheSavedSwitches) {
    Start w;
    w.world().prefs().SetInt(keys::FirstTime, 1);
    w.world().prefs().SetInt(keys::Music, 0);
    w.world().prefs().SetInt(keys::Vibration, 0);
    ASSERT_TRUE(w.Load(kMenu)) << w.errors();
    EXPECT_EQ(w.Pref(keys::Music), 0);
    EXPECT_EQ(w.Pref(keys::Sound), 0);
    EXPECT_EQ(w.Pref(keys::Vibration), 0);
    EXPECT_EQ(w.Plays("/SoundsManager/Audio/MainMenuMusic"), 0u);
}

struct PrivacyCase {
    const char* button;
    bool accepts;
    bool opensPage;
};

// Each answer on the panel, and what the next start shows: only accepting (or reading the
// policy) keeps the panel away; declining or closing it brings it back.
TEST(FrontEndScenesTest, ThePrivacyPanelReturnsAtTheNextStartUntilThePolicyIsAccepted) {
    const PrivacyCase cases[] = {
        {"Accept", true, false},
        {"Read", true, true},
        {"Decline", false, false},
        {"Close", false, false},
    };
    for (const PrivacyCase& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string save = SaveFile();
        {
            Start first(save);
            ASSERT_TRUE(first.Load(kSplash)) << first.errors();
            first.RunFor(3.6);
            ASSERT_EQ(first.scene(), kMenu);
            ASSERT_TRUE(first.Active("/Canvas/PrivacyPanel"));
            first.Click(std::string("/Canvas/PrivacyPanel/Window/") + c.button);
            EXPECT_FALSE(first.Active("/Canvas/PrivacyPanel"));
            EXPECT_TRUE(first.Active("/Canvas/Menu/Buttons"));
            EXPECT_EQ(first.Pref(keys::Privacy), c.accepts ? 1 : 0);
            EXPECT_EQ(first.openedUrls(),
                      c.opensPage ? std::vector<std::string>{kPrivacyPage} : std::vector<std::string>{});
            EXPECT_EQ(first.errors(), "");
        }
        Start second(save);
        ASSERT_TRUE(second.Load(kMenu)) << second.errors();
        EXPECT_EQ(second.Active("/Canvas/PrivacyPanel"), !c.accepts);
        EXPECT_TRUE(second.openedUrls().empty());
    }
}

// Reading the policy counts as accepting it only when the page did open.
TEST(FrontEndScenesTest, APolicyPageThatDoesNotOpenIsNotAnAcceptance) {
    Start w;
    w.world().app().SetUrlOpener([](const std::string&) { return false; });
    ASSERT_TRUE(w.Load(kMenu)) << w.errors();
    w.Click("/Canvas/PrivacyPanel/Window/Read");
    EXPECT_EQ(w.openedUrls(), std::vector<std::string>{kPrivacyPage});
    EXPECT_FALSE(w.world().prefs().HasKey(keys::Privacy));
    EXPECT_FALSE(w.Active("/Canvas/PrivacyPanel"));
}

// Exit asks first. While asking, Exit only clicks; No goes back to the menu and Exit asks
// again; Yes quits. The privacy panel opened from the menu keeps Exit closed until it is
// closed itself.
TEST(FrontEndScenesTest, ExitAsksFirstAndQuitsOnYes) {
    Start w;
    w.world().prefs().SetInt(keys::Privacy, 1);
    ASSERT_TRUE(w.Load(kMenu)) << w.errors();
    ASSERT_FALSE(w.Active("/Canvas/PrivacyPanel"));
    auto& menu = *MainMenuController::instance;
    const std::string click = "/SoundsManager/Audio/ButtonSound";

    w.Click("/Canvas/Menu/Buttons/Exit");
    EXPECT_TRUE(w.Active("/Canvas/ExitPanel"));
    EXPECT_FALSE(w.Active("/Canvas/Menu/Buttons"));
    EXPECT_TRUE(menu.quitPanelOpen());
    menu.OnExit();  // a second press, from the back key say
    EXPECT_TRUE(w.Active("/Canvas/ExitPanel"));
    EXPECT_EQ(w.Plays(click), 2u);

    w.Click("/Canvas/ExitPanel/Window/No");
    EXPECT_FALSE(w.Active("/Canvas/ExitPanel"));
    EXPECT_TRUE(w.Active("/Canvas/Menu/Buttons"));
    EXPECT_FALSE(menu.quitPanelOpen());

    w.Click("/Canvas/Menu/Footer/Privacy");
    EXPECT_TRUE(w.Active("/Canvas/PrivacyPanel"));
    EXPECT_FALSE(w.Active("/Canvas/Menu/Buttons"));
    menu.OnExit();
    EXPECT_FALSE(w.Active("/Canvas/ExitPanel"));
    w.Click("/Canvas/PrivacyPanel/Window/Close");
    EXPECT_FALSE(menu.privacyFromMenu());

    w.Click("/Canvas/Menu/Buttons/Exit");
    ASSERT_TRUE(w.Active("/Canvas/ExitPanel"));
    EXPECT_FALSE(w.quitRequested());
    w.Click("/Canvas/ExitPanel/Window/Yes");
    EXPECT_TRUE(w.quitRequested());
    EXPECT_EQ(w.errors(), "");
}

// Settings opens the sound manager's panel over the menu, and its OK closes it and hands
// back to the menu; also on a later visit, when the manager that came with this menu gave way
// to the one kept from the first visit.
TEST(FrontEndScenesTest, SettingsOpenAndCloseOnEveryVisitOfTheMenu) {
    Start w;
    w.world().prefs().SetInt(keys::Privacy, 1);
    ASSERT_TRUE(w.Load(kMenu)) << w.errors();
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        w.Click("/Canvas/Menu/Buttons/Settings");
        ASSERT_TRUE(w.Active("/SoundsManager/SettingsCanvas/Settings"));
        EXPECT_TRUE(w.Active("/Canvas/Menu/Buttons"));
        const std::size_t clicks = w.Plays("/SoundsManager/Audio/ButtonSound");
        w.Click("/SoundsManager/SettingsCanvas/Settings/Window/Ok");
        EXPECT_FALSE(w.Active("/SoundsManager/SettingsCanvas/Settings"));
        EXPECT_EQ(w.Plays("/SoundsManager/Audio/ButtonSound"), clicks + 1);  // the menu's own OK
        EXPECT_TRUE(w.Active("/Canvas/Menu/Buttons"));
        ASSERT_TRUE(w.Load(kMode));
        ASSERT_TRUE(w.Load(kMenu));
    }
    EXPECT_EQ(w.errors(), "");
}

// Play hides the menu behind the loading panel, whose title turns into the ad title online,
// and mode selection opens 2 + 3 s later.
TEST(FrontEndScenesTest, PlayOpensModeSelectionBehindTheLoadingScreen) {
    Start w;
    w.world().prefs().SetInt(keys::Privacy, 1);
    ASSERT_TRUE(w.Load(kMenu)) << w.errors();
    w.Click("/Canvas/Menu/Buttons/Play");
    EXPECT_TRUE(w.Active("/Canvas/Loading"));
    EXPECT_FALSE(w.Active("/Canvas/Menu/Buttons"));
    EXPECT_EQ(w.Get<Image>("/Canvas/Loading/Title")->sprite.get(),
              w.assets().Get<Sprite>("frontend/sprites/LoadingAd"));
    w.RunFor(4.9);
    EXPECT_EQ(w.scene(), kMenu);
    w.RunFor(0.14);
    EXPECT_EQ(w.scene(), kMode);
    EXPECT_EQ(w.errors(), "");
}

struct RouteCase {
    const char* scene;
    const char* button;  // a path, or "Escape" for the held back key
    const char* reaches;
};

// Every way off the two menus by a button: the two screens outside the main path, the mode
// picks, play and back (also the held back key).
TEST(FrontEndScenesTest, EachMenuButtonReachesItsScreen) {
    const RouteCase cases[] = {
        {"02_MainMenu", "/Canvas/Menu/Buttons/GunStore", "08_GunStore"},
        {"02_MainMenu", "/Canvas/Menu/Buttons/Levels", "LevelSelection"},
        {"03_Mode Selection", "/Canvas/Modes/GunMode", "04_Gun Selection"},
        {"03_Mode Selection", "/Canvas/Modes/SaberMode", "05_Saber Selection"},
        {"03_Mode Selection", "/Canvas/Play", "04_Gun Selection"},
        {"03_Mode Selection", "/Canvas/Back", "02_MainMenu"},
        {"03_Mode Selection", "Escape", "02_MainMenu"},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.button);
        Start w;
        w.world().prefs().SetInt(keys::Privacy, 1);
        w.world().prefs().SetInt(keys::Consent, 1);
        ASSERT_TRUE(w.Load(c.scene)) << w.errors();
        if (std::string(c.button) == "Escape") {
            w.Press(KeyCode::Escape);
            w.Step();
        } else {
            w.Click(c.button);
        }
        w.Step();
        EXPECT_EQ(w.scene(), c.reaches);
        EXPECT_EQ(w.errors(), "");
    }
}

// A pick shows its own highlight and only that one, in the frame before its store opens.
TEST(FrontEndScenesTest, AModePickHighlightsOnlyItsButton) {
    Start w;
    w.world().prefs().SetInt(keys::Consent, 1);
    ASSERT_TRUE(w.Load(kMode)) << w.errors();
    EXPECT_FALSE(w.Active("/Canvas/Modes/GunMode/Highlight"));
    EXPECT_FALSE(w.Active("/Canvas/Modes/SaberMode/Highlight"));
    w.Get<Button>("/Canvas/Modes/GunMode")->Press();
    w.Get<Button>("/Canvas/Modes/SaberMode")->Press();
    EXPECT_FALSE(w.Active("/Canvas/Modes/GunMode/Highlight"));
    EXPECT_TRUE(w.Active("/Canvas/Modes/SaberMode/Highlight"));
    EXPECT_EQ(w.Get<Text>("/Canvas/Modes/GunMode/Name")->text, "Gun Mode");
    EXPECT_EQ(w.Get<Text>("/Canvas/Modes/SaberMode/Name")->text, "Saber Mode");
    EXPECT_EQ(w.Get<Text>("/Canvas/Play/Label")->text, "Play");
    EXPECT_EQ(w.Get<Text>("/Canvas/Back/Label")->text, "Back");
    w.Step();
    EXPECT_EQ(w.scene(), scenes::kSaberSelection);
}

// The consent panel shows at the first visit of the device's first run and never again:
// not at a second visit in that run, nor at a later start, whatever the answer.
TEST(FrontEndScenesTest, TheConsentPanelShowsOncePerDevice) {
    const std::string save = SaveFile();
    {
        Start first(save);
        ASSERT_TRUE(first.Load(kMode)) << first.errors();
        EXPECT_TRUE(first.Active("/Canvas/ExperiencePanel"));
        EXPECT_EQ(first.Pref(keys::Consent), 1);
        first.Click("/Canvas/ExperiencePanel/Window/LearnHow");
        EXPECT_EQ(first.openedUrls(), std::vector<std::string>{"https://fangforge.example/privacy/ads"});
        first.Click("/Canvas/ExperiencePanel/Window/NotAgree");
        EXPECT_FALSE(first.Active("/Canvas/ExperiencePanel"));

        // Within the run the panel stays away even where the save forgot it.
        first.world().prefs().SetInt(keys::Consent, 0);
        ASSERT_TRUE(first.Load(kMenu));
        ASSERT_TRUE(first.Load(kMode));
        EXPECT_FALSE(first.Active("/Canvas/ExperiencePanel"));
        first.world().prefs().SetInt(keys::Consent, 1);
    }
    Start second(save);
    ASSERT_TRUE(second.Load(kMode)) << second.errors();
    EXPECT_FALSE(second.Active("/Canvas/ExperiencePanel"));
}

// The menu's rate button opens the store's page of this app at once; the gun level's popup
// first shows at the third completion of a run.
TEST(FrontEndScenesTest, RatingFromTheMenuAndFromTheThirdCompletion) {
    Start w;
    // The completion's interstitial would lie over the popup; the ads have tests of their own.
    ads::Simulation(w.world()).SetProfile(ads::FillProfile::NoFill);
    w.world().prefs().SetInt(keys::Privacy, 1);
    ASSERT_TRUE(w.Load(kMenu)) << w.errors();
    w.Click("/Canvas/Menu/Buttons/RateUs");
    EXPECT_EQ(w.openedUrls(), std::vector<std::string>{kStorePage});
    EXPECT_FALSE(w.world().prefs().HasKey(keys::RateUsDone));

    ASSERT_TRUE(w.Load(std::string(scenes::kGunPlay))) << w.errors();
    for (int completion = 1; completion <= 3; ++completion) {
        SCOPED_TRACE(completion);
        ASSERT_TRUE(gameManager::instance);
        gameManager::instance->OnLevelComplete();
        w.RunFor(2.5);
        EXPECT_EQ(w.Active("/RateUs/Popup"), completion == 3);
        if (completion == 3) break;
        ASSERT_TRUE(w.Get<Button>("/Canvas/Dialogs/LevelComplete/Next")->Press());
        w.RunFor(7.1);
    }
    EXPECT_EQ(w.Get<Text>("/RateUs/Popup/Window/Rate/Label")->text, "Rate Now");
    EXPECT_EQ(w.Get<Text>("/RateUs/Popup/Window/Later/Label")->text, "Not Now");
    w.Click("/RateUs/Popup/Window/Rate");
    EXPECT_FALSE(w.Active("/RateUs/Popup"));
    EXPECT_EQ(w.Pref(keys::RateUsDone), 1);
    EXPECT_EQ(w.openedUrls().size(), 2u);
    EXPECT_EQ(w.openedUrls().back(), kStorePage);
    EXPECT_EQ(w.errors(), "");
}

}  // namespace
}  // namespace ff::game
