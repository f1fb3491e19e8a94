#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Services.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/frontend/Experience.h"
#include "game/frontend/MainMenuController.h"
#include "game/frontend/ModeSelection.h"
#include "game/frontend/RateUs.h"
#include "game/frontend/WebPage.h"
#include "tests/game/frontend/FrontEndWorld.h"

namespace ff::game {
namespace {

struct PageCase {
    const char* base;
    const char* identifier;
    const char* page;
};

TEST(FrontEndTest, TheStorePageAddsTheAppsIdToItsBaseAddress) {
    const PageCase cases[] = {
        {"https://store.example/details", "com.fangforge.game",
         "https://store.example/details?id=com.fangforge.game"},
        {"https://store.example/details?hl=en", "a.b", "https://store.example/details?hl=en&id=a.b"},
        {"https://store.example/details?", "a.b", "https://store.example/details?id=a.b"},
        // An identifier cannot add keys, a fragment or spaces to the address.
        {"https://store.example/details", "a b&x=1#y", "https://store.example/details?id=a%20b%26x%3D1%23y"},
    };
    for (const PageCase& c : cases)
        EXPECT_EQ(StoreDetailsPage(c.base, c.identifier), c.page) << c.base << " " << c.identifier;
}

// A page address the URL service would refuse shows when the scene loads, naming the field.
TEST(FrontEndTest, AWrongPageAddressRefusesTheScene) {
    FrontEndWorld w;
    w.AddScene("BadPages", R"json({"objects": [
        {"name": "Menu", "components": [{"type": "MainMenuController", "fields": {"PrivacyPolicyUrl": "file:///etc/passwd"}}]},
        {"name": "Consent", "components": [{"type": "Experience", "fields": {"PrivacyPolicyUrl": "javascript:alert(1)"}}]},
        {"name": "Rate", "components": [{"type": "RateUs", "fields": {"StorePageUrl": "https://store.example/a b"}}]},
        {"name": "Fine", "components": [{"type": "RateUs", "fields": {"StorePageUrl": "market://details"}}]}]})json");
    EXPECT_FALSE(w.Load("BadPages"));
    EXPECT_EQ(w.log().Count("is not a page address"), 3u) << w.errors();
    EXPECT_TRUE(
        w.log().Contains("/Menu, component MainMenuController: PrivacyPolicyUrl 'file:///etc/passwd'"))
        << w.errors();
    EXPECT_TRUE(w.log().Contains("/Consent, component Experience: PrivacyPolicyUrl")) << w.errors();
    EXPECT_TRUE(w.log().Contains("/Rate, component RateUs: StorePageUrl")) << w.errors();
}

constexpr const char* kRateScene = R"({"objects": [{"prefab": "prefabs/frontend/RateUs"}]})";

// Checks 1 and 2 of a run show nothing and every later one shows the popup, "not now" or
// not; once the store page opened from it, no check shows it, in this run or a later one.
TEST(FrontEndTest, TheRatePopupShowsFromTheThirdCheckUntilThePlayerRates) {
    FrontEndWorld w;
    w.AddScene("Rate", kRateScene);
    ASSERT_TRUE(w.Load("Rate")) << w.errors();
    ASSERT_TRUE(RateUs::instance);
    RateUs& rate = *RateUs::instance;
    const std::vector<bool> shown = {false, false, true, true};
    for (std::size_t check = 0; check < shown.size(); ++check) {
        rate.CheckForRateUs();
        EXPECT_EQ(w.Active("/RateUs/Popup"), shown[check]) << "check " << check + 1;
        rate.NotNow();
        EXPECT_FALSE(w.Active("/RateUs/Popup"));
    }
    EXPECT_FALSE(w.world().prefs().HasKey(keys::RateUsDone));

    rate.CheckForRateUs();
    rate.GoToStoreLink();
    EXPECT_FALSE(w.Active("/RateUs/Popup"));
    EXPECT_EQ(w.Pref(keys::RateUsDone), 1);
    EXPECT_EQ(w.openedUrls(),
              std::vector<std::string>{"https://store.example/apps/details?id=com.fangforge.game"});
    rate.CheckForRateUs();
    EXPECT_FALSE(w.Active("/RateUs/Popup"));

    RateUs::RateUsCount = 0;  // a later run, on the same save
    for (int check = 0; check < 4; ++check)
        rate.CheckForRateUs();
    EXPECT_FALSE(w.Active("/RateUs/Popup"));
    EXPECT_EQ(RateUs::RateUsCount, 0);
    EXPECT_EQ(w.errors(), "");
}

// A store page that could not open, or an empty address, is not a rating: the popup closes
// and comes back at the next check.
TEST(FrontEndTest, ARatingThatReachedNoStorePageDoesNotStopThePopup) {
    for (const bool emptyAddress : {false, true}) {
        SCOPED_TRACE(emptyAddress ? "empty address" : "page did not open");
        FrontEndWorld w;
        w.world().app().SetUrlOpener([](const std::string&) { return false; });
        w.AddScene("Rate", kRateScene);
        ASSERT_TRUE(w.Load("Rate")) << w.errors();
        RateUs& rate = *RateUs::instance;
        if (emptyAddress) rate.StorePageUrl.clear();
        for (int check = 0; check < 3; ++check)
            rate.CheckForRateUs();
        ASSERT_TRUE(w.Active("/RateUs/Popup"));
        rate.GoToStoreLink();
        EXPECT_FALSE(w.Active("/RateUs/Popup"));
        EXPECT_FALSE(w.world().prefs().HasKey(keys::RateUsDone));
        EXPECT_EQ(w.log().Contains("RateUs on '/RateUs': StorePageUrl is empty"), emptyAddress) << w.errors();
        rate.CheckForRateUs();
        EXPECT_TRUE(w.Active("/RateUs/Popup"));
    }
}

struct TypingCase {
    float sceneTime;
    const char* shownAtTheChange;
};

// The splash moves on at its own time, cutting the message short; a typer without a message
// clears its text at once.
TEST(FrontEndTest, TheSplashLeavesWhenItsTimeIsUpAndAnEmptyMessageTypesNothing) {
    const TypingCase cases[] = {{0.55f, " LOA"}, {1.05f, " LOADING\n"}, {1.45f, " LOADING\nPLEA"}};
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.sceneTime);
        FrontEndWorld w;
        w.AddScene("01_Splash", R"({"objects": [
            {"name": "Splash", "components": [
                {"type": "Splash", "fields": {"textComp": "/Message", "SceneTime": )" +
                                    std::to_string(c.sceneTime) + R"(}},
                {"type": "AudioSource", "fields": {"playOnAwake": false}}]},
            {"name": "Message", "components": [{"type": "Text"}]},
            {"name": "Other", "components": [{"type": "Text", "fields": {"text": "from the scene"}}, {"type": "TextTyper"}]}]})");
        // The menu the splash opens, without its own content.
        w.AddScene("02_MainMenu", R"({"objects": []})");
        ASSERT_TRUE(w.Load("01_Splash")) << w.errors();
        EXPECT_EQ(w.Get<Text>("/Other")->text, "");
        std::string last;
        while (w.world().activeScene().name() == "01_Splash" && w.world().time().time() < 3) {
            last = w.Get<Text>("/Message")->text;
            w.Step();
        }
        EXPECT_EQ(w.world().activeScene().name(), "02_MainMenu");
        EXPECT_EQ(last, c.shownAtTheChange);
        EXPECT_EQ(w.errors(), "");
    }
}

constexpr const char* kBareMenu = R"({"objects": [
    {"name": "Menu", "components": [{"type": "MainMenuController", "fields": {
        "ExitPanel": "/Exit", "PrivacyPanel": "/Privacy", "MainMenu": ["/Buttons", null]}}]},
    {"name": "Buttons", "active": false},
    {"name": "Exit", "active": false},
    {"name": "Privacy", "active": PRIVACY_ACTIVE}]})";

struct BareMenuCase {
    int privacy;  // -1: never written
    bool panelInScene;
    bool panelShown;
};

// Without the sound manager the menu writes the first-run switches itself, and the saved
// privacy answer decides the panel (another value leaves it as the scene has it). An empty
// widget entry is told and the others still show; settings open nothing.
TEST(FrontEndTest, TheMenuAloneWritesTheDefaultsAndFollowsThePrivacyAnswer) {
    const BareMenuCase cases[] = {
        {-1, false, true}, {0, false, true}, {1, true, false}, {2, true, true}, {2, false, false},
    };
    for (const BareMenuCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.privacy) +
                     (c.panelInScene ? " shown in the scene" : " hidden in the scene"));
        FrontEndWorld w;
        std::string scene = kBareMenu;
        scene.replace(scene.find("PRIVACY_ACTIVE"), 14, c.panelInScene ? "true" : "false");
        w.AddScene("BareMenu", scene);
        if (c.privacy >= 0) w.world().prefs().SetInt(keys::Privacy, c.privacy);
        ASSERT_TRUE(w.Load("BareMenu"));
        EXPECT_TRUE(w.Active("/Buttons"));
        EXPECT_EQ(w.Active("/Privacy"), c.panelShown);
        for (std::string_view key : {keys::FirstTime, keys::Music, keys::Sound, keys::Vibration})
            EXPECT_EQ(w.Pref(key), 1) << key;
        EXPECT_TRUE(w.log().Contains("MainMenu[1] is empty")) << w.errors();
        MainMenuController::instance->MainToSettings();
        EXPECT_EQ(w.log().Count(LogLevel::Error), 1u) << w.errors();
    }
}

// A second menu controller in the scene gives way to the first.
TEST(FrontEndTest, ASecondMenuControllerRemovesItself) {
    FrontEndWorld w;
    w.AddScene("TwoMenus", R"({"objects": [
        {"name": "First", "components": [{"type": "MainMenuController"}]},
        {"name": "Second", "components": [{"type": "MainMenuController"}]}]})");
    ASSERT_TRUE(w.Load("TwoMenus"));
    w.Step();
    ASSERT_TRUE(MainMenuController::instance);
    EXPECT_EQ(MainMenuController::instance->gameObject().name(), "First");
    EXPECT_EQ(w.Find("/Second"), nullptr);
}

// A mode number without a button is told; it highlights and loads nothing but still clicks.
TEST(FrontEndTest, AModeWithoutAButtonChangesNothing) {
    FrontEndWorld w;
    w.AddScene("Modes", R"({"objects": [
        {"name": "Screen", "components": [{"type": "ModeSelection", "fields": {"ModeBtns": ["/Gun", "/Saber"]}}]},
        {"name": "Gun", "children": [{"name": "Highlight"}]},
        {"name": "Saber", "children": [{"name": "Highlight", "active": false}]}]})");
    ASSERT_TRUE(w.Load("Modes"));
    w.Get<ModeSelection>("/Screen")->SelectMode(2);
    w.Step();
    EXPECT_EQ(w.world().activeScene().name(), "Modes");
    EXPECT_FALSE(w.Active("/Gun/Highlight"));
    EXPECT_FALSE(w.Active("/Saber/Highlight"));
    EXPECT_TRUE(w.log().Contains("mode 2 has no button among the 2 of ModeBtns")) << w.errors();
}

}  // namespace
}  // namespace ff::game
