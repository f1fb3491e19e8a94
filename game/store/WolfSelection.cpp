/*
 * Runs the character store's browsing and its camera. Next and Previous go through Step, which
 * moves arrayIndex within the records, shows the item and refreshes the arrows; Update then glides
 * the camera towards whichever item is shown. Select saves the choice for the level and moves on.
 * The overrides at the end supply this store's own keys, scene index and log text.
 */
#include "game/store/WolfSelection.h"

#include <algorithm>

namespace ff::game {

namespace {

constexpr int kFreeItems = 3;
// The camera settles this far back from the item along its own view direction.
constexpr float kCameraDistance = 15;
constexpr float kCameraGlideRate = 5;

}  // namespace

FF_REGISTER(WolfSelection) {
    ReflectStore(t);
    t.FF_OP(Next).FF_OP(Previous).FF_OP(Select);
}

void WolfSelection::Start() {
    instance.Claim(*this);
    if (static_cast<std::size_t>(Items) != ModelSpecs.size()) {
        world().log().Error(DebugName() + ": Items is " + std::to_string(Items) + " but ModelSpecs has " +
                            std::to_string(ModelSpecs.size()) + " records: give each item one");
    }
    Open(kFreeItems);
    NextPreviousBtns();
}

void WolfSelection::Update() {
    BackKeyAndBars();
    GlideCamera();
}

void WolfSelection::GlideCamera() {
    Transform& camera = StoreCamera->transform();
    // For an item at z = 0, a camera facing +z and no offset, the target is z = -15.
    const Vector3 target = Shown().itemPos - kCameraDistance * camera.forward() + cameraOffset;
    // A 0.02 s frame covers a tenth of the remaining way. The cap at 1 keeps a frame longer than
    // 0.2 s from overshooting.
    const float t = std::min(kCameraGlideRate * Time::deltaTime(), 1.0f);
    camera.SetPosition(Vector3::Lerp(camera.position(), target, t));
}

void WolfSelection::Next() {
    Step(+1);
}

void WolfSelection::Previous() {
    Step(-1);
}

void WolfSelection::Step(int by) {
    // Never past the records, even where Items claims more.
    const long long last = std::min<long long>(Items, static_cast<long long>(ModelSpecs.size())) - 1;
    // Widened before adding, so the sum cannot overflow an int. With no records, last is -1 and no
    // step is taken.
    const long long to = static_cast<long long>(arrayIndex) + by;
    if (to >= 0 && to <= last) {
        arrayIndex = static_cast<int>(to);
        ShowItem();
    }
    NextPreviousBtns();
    Cue(SoundsLocation::N_P_BtnSoun);
}

void WolfSelection::NextPreviousBtns() {
    store::SetInteractable(*this, nextButton, "nextButton", Items != arrayIndex + 1);
    store::SetInteractable(*this, previousButton, "previousButton", arrayIndex != 0);
}

void WolfSelection::Select() {
    const SelectedModelCharacteristics& item = Shown();
    // The equipped index changes only for an owned item.
    if (Owned(arrayIndex)) Prefs::SetInt(keys::EquipedItem, arrayIndex);
    Prefs::SetFloat(keys::Speed, item.Speed);
    Next_Scene();
    Cue(SoundsLocation::PlayBtnSoun);
}

std::string WolfSelection::OwnedKey(int index) const {
    return keys::BuyItem(index);
}

int WolfSelection::PlaySceneIndex() const {
    return scenes::kGunPlayIndex;
}

std::string_view WolfSelection::EquipKey() const {
    return keys::EquipedItem;
}

const char* WolfSelection::OfferLog() const {
    return "Gun and Sabe Rewarded Called";
}

}  // namespace ff::game
