#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/core/LoadingScreen.h"

namespace ff::game {

// The main menu: first-run defaults, the privacy panel until the policy is accepted, the
// sound manager's settings, the store page for rating, the quit confirmation, and play, which
// opens mode selection behind the loading screen. Every public operation is a button's.
class MainMenuController : public Behaviour {
    FF_CLASS(MainMenuController, Behaviour)
public:
    Ref<GameObject> ExitPanel;
    Ref<GameObject> PrivacyPanel;
    Ref<GameObject> SettingsPanel;          // hidden by Settongs_ok
    std::vector<Ref<GameObject>> MainMenu;  // shown and hidden together
    Ref<GameObject> Loading;
    // A second controller destroys its own object as it wakes.
    static inline Singleton<MainMenuController, kDestroyLaterInAwake> instance{
        "MainMenuController::instance"};
    float speedMultiplier = 0;  // not read

private:
    bool isback = false;     // the quit panel is open
    bool Isprivacy = false;  // the privacy panel was opened from the menu

public:
    Ref<Image> LoadingTitile;
    Ref<Sprite> LoadingAd;
    // Page addresses.
    std::string PrivacyPolicyUrl;
    std::string StorePageUrl;  // the store's web page of an app, without its "id" query

    void Awake() override;
    void Start() override;
    void Validate(std::vector<std::string>& problems) const override;

    void OnExit();
    void buttonClick();
    void OpenPrivacyUrl();
    void RateUs();
    void PolicyAccept();
    void PolicyDecline();
    void mainToPrivacyNext();
    void MainToSettings();
    void Settongs_ok();
    void PlayBtn();
    void PrivacyToMainBack();
    void ExitYes();
    void ExitNo();

    // Read-only views of the menu's private state, for the checks that watch it.
    [[nodiscard]] bool quitPanelOpen() const { return isback; }
    [[nodiscard]] bool privacyFromMenu() const { return Isprivacy; }

private:
    void OnPrivacyPanel();
    void OnMainMenu(bool IsActive);
    void LoadingScreen(std::string SceneName, float TimeToLoad);
    Routine LoadingWait(SceneTarget scene, float TimeToLoad);
};

}  // namespace ff::game
