/*
 * Drives the main menu's panels from button calls. Awake claims the shared instance, and Start
 * shows the menu, writes first-run defaults and then decides on the privacy panel from the saved
 * value. The button methods swap the menu widgets with a panel and keep two flags in step with
 * what is open, which OnExit reads before it offers to quit. Play leaves through the loading
 * routine.
 */
#include "game/frontend/MainMenuController.h"

#include <utility>

#include "game/audio/DontDestroy.h"
#include "game/audio/SoundsManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/frontend/WebPage.h"

namespace ff::game {

namespace {

constexpr float kPlayLoadSeconds = 3;

// The sound manager is optional: without one the cue is skipped and the menu still works.
void Cue(SoundsLocation cue) {
    if (SoundsManager::instance) SoundsManager::instance->Play_Sound(cue);
}

}  // namespace

FF_REGISTER(MainMenuController) {
    t.FF_FIELD(ExitPanel)
        .FF_FIELD(PrivacyPanel)
        .FF_FIELD(SettingsPanel)
        .FF_FIELD(MainMenu)
        .FF_FIELD(Loading)
        .FF_FIELD(speedMultiplier)
        .FF_FIELD(LoadingTitile)
        .FF_FIELD(LoadingAd)
        .FF_FIELD(PrivacyPolicyUrl)
        .FF_FIELD(StorePageUrl)
        .FF_OP(OnExit)
        .FF_OP(buttonClick)
        .FF_OP(OpenPrivacyUrl)
        .FF_OP(RateUs)
        .FF_OP(PolicyAccept)
        .FF_OP(PolicyDecline)
        .FF_OP(mainToPrivacyNext)
        .FF_OP(MainToSettings)
        .FF_OP(Settongs_ok)
        .FF_OP(PlayBtn)
        .FF_OP(PrivacyToMainBack)
        .FF_OP(ExitYes)
        .FF_OP(ExitNo);
}

void MainMenuController::Awake() {
    // An earlier scene may have left the game paused, as a popup that sets the time scale to 0
    // does.
    Time::SetTimeScale(1);
    instance.Claim(*this);
}

void MainMenuController::Start() {
    OnMainMenu(true);
    // The sound manager writes the same defaults under the same test; whichever starts first wins.
    if (Prefs::GetInt(keys::FirstTime) == 0) {
        for (const std::string_view key : keys::FirstRunSwitches)
            Prefs::SetInt(key, 1);
        Prefs::SetInt(keys::FirstTime, 1);
    }
    OnPrivacyPanel();
    App::SetSleepTimeout(Application::kSleepNeverSleep);
    Cue(SoundsLocation::MainMenu);
}

void MainMenuController::Validate(std::vector<std::string>& problems) const {
    CheckPageAddress("PrivacyPolicyUrl", PrivacyPolicyUrl, false, problems);
    CheckPageAddress("StorePageUrl", StorePageUrl, true, problems);
}

void MainMenuController::OnPrivacyPanel() {
    // Another saved value leaves the panel as the scene has it.
    const int privacy = Prefs::GetInt(keys::Privacy);
    // 0 means the policy has not been accepted, 1 that it has.
    if (privacy == 0) {
        PrivacyPanel->SetActive(true);
    } else if (privacy == 1) {
        PrivacyPanel->SetActive(false);
    }
}

// An empty entry is logged with its index and skipped, so the remaining widgets still switch.
void MainMenuController::OnMainMenu(bool IsActive) {
    for (std::size_t i = 0; i < MainMenu.size(); ++i) {
        if (MainMenu[i]) {
            MainMenu[i]->SetActive(IsActive);
        } else {
            world().log().Error(DebugName() + ": MainMenu[" + std::to_string(i) +
                                "] is empty: point it at a widget of the menu or remove it");
        }
    }
}

void MainMenuController::buttonClick() {
    Cue(SoundsLocation::ButtonSound);
}

// The play sound belongs to the DontDestroy object, and an empty one is only logged: loading goes
// ahead either way.
void MainMenuController::PlayBtn() {
    if (DontDestroy::instance) {
        if (DontDestroy::instance->PlayBtnSound) {
            DontDestroy::instance->PlayBtnSound->Play();
        } else {
            world().log().Error(DontDestroy::instance->DebugName() +
                                ": PlayBtnSound is empty: the play button is silent");
        }
    }
    // Hides the widgets first, so that they cannot be pressed again during the three-second load.
    OnMainMenu(false);
    Cue(SoundsLocation::PlayBtnSoun);
    StartCoroutine(LoadingWait(std::string(scenes::kModeSelection), kPlayLoadSeconds));
}

// The settings panel is the sound manager's, so without a manager this only tries the click.
void MainMenuController::MainToSettings() {
    buttonClick();
    if (SoundsManager::instance) SoundsManager::instance->SettingsPanel();
}

void MainMenuController::Settongs_ok() {
    OnMainMenu(true);
    // The panel of a sound manager that came with this scene is gone when an earlier manager
    // kept its place; that one's own OK closes its panel.
    if (SettingsPanel) SettingsPanel->SetActive(false);
    Isprivacy = false;
    buttonClick();
}

void MainMenuController::RateUs() {
    buttonClick();
    OpenStorePage(*this, "StorePageUrl", StorePageUrl);
}

void MainMenuController::mainToPrivacyNext() {
    buttonClick();
    PrivacyPanel->SetActive(true);
    // While this is set, OnExit does not open the quit panel over the privacy panel. Each way of
    // closing the panel has to clear it, or quitting from the menu stays blocked.
    Isprivacy = true;
    OnMainMenu(false);
}

// Saving 1 is what keeps the panel closed at later starts, through OnPrivacyPanel.
void MainMenuController::PolicyAccept() {
    Prefs::SetInt(keys::Privacy, 1);
    PrivacyPanel->SetActive(false);
    Isprivacy = false;
    buttonClick();
    OnMainMenu(true);
}

void MainMenuController::OpenPrivacyUrl() {
    buttonClick();
    // Opening the policy counts as accepting it, but only a page that did open.
    if (OpenPage(*this, "PrivacyPolicyUrl", PrivacyPolicyUrl)) Prefs::SetInt(keys::Privacy, 1);
    // The panel closes even if the page did not open; the value is then unsaved, and a player who
    // has not accepted before is asked again at the next start.
    PrivacyPanel->SetActive(false);
    OnMainMenu(true);
    Isprivacy = false;
}

void MainMenuController::PolicyDecline() {
    buttonClick();
    OnMainMenu(true);
    // "Privacy" stays unwritten, so the panel opens again at the next start.
    PrivacyPanel->SetActive(false);
    // The panel is closed: the quit button works again.
    Isprivacy = false;
}

// Closes the panel without touching the saved answer, so an earlier acceptance stands.
void MainMenuController::PrivacyToMainBack() {
    buttonClick();
    OnMainMenu(true);
    PrivacyPanel->SetActive(false);
    Isprivacy = false;
}

void MainMenuController::OnExit() {
    // A repeated press while the quit panel is open, or one during the privacy panel, only makes
    // the click sound.
    if (!isback && !Isprivacy) {
        ExitPanel->SetActive(true);
        OnMainMenu(false);
        isback = true;
    }
    buttonClick();
}

void MainMenuController::ExitYes() {
    buttonClick();
    App::Quit();
}

// Clearing the flag lets OnExit open the panel again.
void MainMenuController::ExitNo() {
    ExitPanel->SetActive(false);
    isback = false;
    buttonClick();
    OnMainMenu(true);
}

void MainMenuController::LoadingScreen(std::string SceneName, float TimeToLoad) {
    StartCoroutine(LoadingWait(std::move(SceneName), TimeToLoad));
}

// Not a coroutine itself: it returns the shared loading routine, filled with this menu's screen,
// title image and picture, for the caller to start.
Routine MainMenuController::LoadingWait(SceneTarget scene, float TimeToLoad) {
    return LoadingWaitRoutine(*this, Loading, LoadingTitile, LoadingAd, std::move(scene), TimeToLoad, true);
}

}  // namespace ff::game
