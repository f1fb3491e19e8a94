#include "game/frontend/ModeSelection.h"

#include <string>

#include "game/audio/SoundsManager.h"
#include "game/core/SceneCatalogue.h"

namespace ff::game {

namespace {

// The highlight of a mode button, or nullptr, logged, when the entry is empty or has no child.
GameObject* Highlight(const ModeSelection& screen, const Ref<GameObject>& button, std::size_t index) {
    if (button && button->transform().childCount() > 0) return &button->transform().GetChild(0)->gameObject();
    screen.world().log().Error(screen.DebugName() + ": ModeBtns[" + std::to_string(index) +
                               "] has no highlight: give the mode button a first child");
    return nullptr;
}

}  // namespace

FF_REGISTER(ModeSelection) {
    t.FF_FIELD(PlayBtn).FF_FIELD(ModeBtns).FF_OP(SelectMode).FF_OP(OnPlayBtn).FF_OP(OnBackBtn);
}

void ModeSelection::Update() {
    // The phone's back key, held: tested every frame until the previous scene takes over.
    if (Input::GetKey(KeyCode::Escape)) OnBackBtn();
}

void ModeSelection::OnBackBtn() {
    OnBtnClick();
    Scenes::LoadScene(Scenes::activeSceneBuildIndex() - 1);
}

void ModeSelection::SelectMode(int SelectNum) {
    for (std::size_t i = 0; i < ModeBtns.size(); ++i) {
        if (GameObject* highlight = Highlight(*this, ModeBtns[i], i)) highlight->SetActive(false);
    }
    // A number without a button highlights nothing (and, below, loads nothing).
    if (SelectNum >= 0 && static_cast<std::size_t>(SelectNum) < ModeBtns.size()) {
        const auto index = static_cast<std::size_t>(SelectNum);
        if (GameObject* highlight = Highlight(*this, ModeBtns[index], index)) highlight->SetActive(true);
    } else {
        world().log().Error(DebugName() + ": mode " + std::to_string(SelectNum) +
                            " has no button among the " + std::to_string(ModeBtns.size()) +
                            " of ModeBtns: bind each button to its mode number");
    }
    if (SelectNum == 1) {
        Scenes::LoadScene(std::string(scenes::kSaberSelection));
    } else if (SelectNum == 0) {
        Scenes::LoadScene(std::string(scenes::kGunSelection));
    }
    OnBtnClick();
}

void ModeSelection::OnPlayBtn() {
    if (SoundsManager::instance) SoundsManager::instance->Play_Sound(SoundsLocation::PlayBtnSoun);
    Scenes::LoadScene(Scenes::activeSceneBuildIndex() + 1);
}

void ModeSelection::OnBtnClick() {
    if (SoundsManager::instance) SoundsManager::instance->Play_Sound(SoundsLocation::ButtonSound);
}

}  // namespace ff::game
