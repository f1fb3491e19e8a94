/*
 * Fills the level buttons from one container, locks or unlocks each from saved preferences, and
 * turns a press into a saved level number and then a scene load. Start runs the two setup steps in
 * a fixed order: the container's children become the entries of levelButton, and those entries
 * then get their lock state. From there control comes from button presses: levelSetting records
 * the choice and enables NextBtn, and NextSceneBtn starts the loading coroutine. The chosen level
 * is handed on only through the preferences, not as an argument to the load.
 */
#include "game/play/levelManager.h"

#include <algorithm>
#include <utility>

#include "engine/anim/Animator.h"
#include "game/audio/SoundsManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"

namespace ff::game {

namespace {

constexpr float kPlayLoadSeconds = 3;

}  // namespace

FF_REGISTER(levelManager) {
    t.FF_FIELD(gamePlayScenes)
        .FF_FIELD(LevelBtnsContainer)
        .FF_FIELD(LevelContainer)
        .FF_FIELD(levelButton)
        .FF_FIELD(NextBtn)
        .FF_FIELD(Loading)
        .FF_FIELD(LoadingTitile)
        .FF_FIELD(LoadingAd)
        .FF_OP(Start)
        .FF_OP(levelSetting)
        .FF_OP(BackSceneBtn)
        .FF_OP(NextSceneBtn);
}

// The container goes first because LevelsUnlocking walks the levelButton entries that
// OnContainerSelect has just filled.
void levelManager::Start() {
    OnContainerSelect();
    LevelsUnlocking();
}

void levelManager::OnContainerSelect() {
    // Single always uses container 0; any other mode takes the saved scene number as the index, so
    // LevelBtnsContainer needs an entry for each number that can be saved.
    const int container = gamePlayScenes == GamePlayScenes::Single ? 0 : Prefs::GetInt(keys::SceneNumber);
    LevelContainer = At(LevelBtnsContainer, container, "LevelBtnsContainer");
    const Transform& buttons = LevelContainer->transform();
    const std::size_t children = static_cast<std::size_t>(buttons.childCount());
    // A container with more buttons than entries: the extra buttons keep what the scene gave
    // them rather than the whole screen failing.
    if (children > levelButton.size()) {
        world().log().Error("levelManager: the level container '" + LevelContainer->path() + "' has " +
                            std::to_string(children) + " buttons for " + std::to_string(levelButton.size()) +
                            " entries of levelButton: give levelButton one entry per button");
    }
    // Child order decides the level: child 0 becomes entry 0, which is level 1. With 10 children
    // and 12 entries, entries 0 to 9 are replaced and 10 and 11 keep what they held. A child
    // without a Button leaves an empty entry, which LevelsUnlocking reports.
    for (std::size_t i = 0; i < std::min(children, levelButton.size()); ++i)
        levelButton[i] = buttons.GetChild(static_cast<int>(i))->gameObject().GetComponent<Button>();
    LevelContainer->SetActive(true);
}

void levelManager::LevelsUnlocking() {
    const int levelSet = Prefs::GetInt(keys::SceneNumber);
    // The first level of the set is written as unlocked before the loop reads the keys, so a fresh
    // save still offers one level to press.
    Prefs::SetInt(keys::Levels(levelSet, 0), 1);
    for (std::size_t i = 0; i < levelButton.size(); ++i) {
        const std::string key = keys::Levels(levelSet, static_cast<int>(i));
        const bool unlocked = Prefs::GetInt(key) == 1;
        Debug::Log((unlocked ? "levels_____" : "levels__False___") + key);
        Button* button = levelButton[i].get();
        if (button == nullptr) {
            world().log().Error("levelManager: levelButton[" + std::to_string(i) +
                                "] has no Button: put one on that child of the level container");
            continue;
        }
        button->interactable = unlocked;
        // The lock icon is the inverse of interactable, and both are set on each pass, so a
        // repeated Start also corrects buttons that were unlocked since.
        if (GameObject* lock = ButtonPart(i, 0, "lock icon")) lock->SetActive(!unlocked);
    }
}

void levelManager::levelSetting(int levelNum) {
    // A button bound to a level the screen does not have would send the level scene to a
    // level that does not exist.
    if (levelNum < 1 || levelNum > static_cast<int>(levelButton.size())) {
        world().log().Error("levelManager: a level button chose level " + std::to_string(levelNum) +
                            " of " + std::to_string(levelButton.size()) +
                            ": bind each button to its 1-based level number");
        return;
    }
    // Saved 1-based, while levelButton and the unlock keys count from 0: choosing level 3 stores 3
    // and highlights entry 2.
    Prefs::SetInt(keys::Level_Number, levelNum);
    // Clearing every highlight first means the previous choice need not be remembered; the chosen
    // one must be lit after this loop, or it would be cleared too.
    for (std::size_t i = 0; i < levelButton.size(); ++i) {
        if (GameObject* highlight = ButtonPart(i, 1, "highlight")) highlight->SetActive(false);
    }
    if (GameObject* highlight = ButtonPart(static_cast<std::size_t>(levelNum - 1), 1, "highlight"))
        highlight->SetActive(true);
    NextBtn->interactable = true;
    if (Animator* animator = NextBtn->gameObject().GetComponent<Animator>(); animator != nullptr) {
        animator->SetEnabled(true);
    } else {
        world().log().Error("levelManager: no Animator on the play button '" + NextBtn->gameObject().path() +
                            "': add one to show that it is ready");
    }
    OnBtnClick();
}

void levelManager::NextSceneBtn() {
    // A load started with the world stopped would never finish its waits.
    Time::SetTimeScale(1);
    StartCoroutine(LoadingWait(std::string(scenes::kGamePlayOldName), kPlayLoadSeconds));
    if (SoundsManager::instance) SoundsManager::instance->Play_Sound(SoundsLocation::PlayBtnSoun);
}

void levelManager::BackSceneBtn() {
    // Relies on build order: the scene to return to must sit directly before this one.
    Scenes::LoadScene(Scenes::activeSceneBuildIndex() - 1);
    OnBtnClick();
}

void levelManager::OnBtnClick() {
    if (SoundsManager::instance) SoundsManager::instance->Play_Sound(SoundsLocation::ButtonSound);
}

void levelManager::LoadingScreen(std::string SceneName, float TimeToLoad) {
    StartCoroutine(LoadingWait(std::move(SceneName), TimeToLoad));
}

Routine levelManager::LoadingWait(SceneTarget scene, float TimeToLoad) {
    return LoadingWaitRoutine(*this, Loading, LoadingTitile, LoadingAd, std::move(scene), TimeToLoad, true);
}

GameObject* levelManager::ButtonPart(std::size_t button, int index, const char* part) {
    // The caller must pass an index below levelButton.size(), as it is not checked here.
    Button* b = levelButton[button].get();
    if (b == nullptr) return nullptr;  // said once when the screen starts
    if (index >= b->transform().childCount()) {
        world().log().Error("levelManager: level button '" + b->gameObject().path() + "' has no " + part +
                            " (child " + std::to_string(index) + ")");
        return nullptr;
    }
    return &b->transform().GetChild(index)->gameObject();
}

}  // namespace ff::game
