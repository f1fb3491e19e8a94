#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/LoadingScreen.h"
#include "game/play/GamePlayScenes.h"

namespace ff::game {

// The level-selection screen: a grid of level buttons of which only the unlocked ones can be
// pressed. Choosing one saves it as the level to play and arms the play button, which opens
// the gun level behind the loading screen. Each level button's child 0 is its lock icon and
// child 1 its selection highlight.
class levelManager : public Behaviour {
    FF_CLASS(levelManager, Behaviour)
public:
    GamePlayScenes gamePlayScenes = GamePlayScenes::Single;
    std::vector<Ref<GameObject>> LevelBtnsContainer;
    Ref<GameObject> LevelContainer;
    std::vector<Ref<Button>> levelButton;
    Ref<Button> NextBtn;  // its object also carries the Animator switched on by a choice
    Ref<GameObject> Loading;
    Ref<Image> LoadingTitile;
    Ref<Sprite> LoadingAd;

    // Also called again to refresh the screen.
    void Start() override;

    void levelSetting(int levelNum);
    void BackSceneBtn();
    void NextSceneBtn();

private:
    void OnContainerSelect();
    void LevelsUnlocking();
    void OnBtnClick();
    void LoadingScreen(std::string SceneName, float TimeToLoad);
    Routine LoadingWait(SceneTarget scene, float TimeToLoad);
    // Child `index` of a level button (its lock or highlight), or nullptr, logged, when the
    // button is empty or has no such child.
    GameObject* ButtonPart(std::size_t button, int index, const char* part);
};

}  // namespace ff::game
