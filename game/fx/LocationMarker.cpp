#include "game/fx/LocationMarker.h"

#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace ff::game {

FF_REGISTER(LocationMarker) {
    t.FF_FIELD(img).FF_FIELD(targets).FF_FIELD(Meter).FF_FIELD(offSet);
}

void LocationMarker::Start() {
    img->gameObject().SetActive(true);
}

void LocationMarker::Update() {
    Camera* camera = Camera::main();
    if (camera == nullptr) return;  // nothing to measure the screen by
    RectTransform* marker = img->rectTransform();
    const Rect rect = marker != nullptr ? marker->pixelRect() : Rect{};
    const float w = rect.width;
    const float h = rect.height;
    const int screenWidth = Screen::width();
    const float W = static_cast<float>(screenWidth);
    const float H = static_cast<float>(Screen::height());

    const Vector3 here = transform().position();
    Vector3 p = camera->WorldToScreenPoint(here);
    p.x += offSet.x;
    p.y += offSet.y;
    const float minX = (w + 150) * 0.5f;
    const float maxX = W - minX;
    const float minY = h * 0.5f;
    const float maxY = H + 70 - minX;
    // A marker placed inside a prefab cannot name the scene's camera: without a viewer it
    // measures from the camera the player sees through.
    const Transform& viewer = targets ? *targets : camera->transform();
    if (Vector3::Dot(here - viewer.position(), viewer.forward()) < 0)
        p.x = p.x < static_cast<float>(screenWidth / 2) ? maxX : minX;
    // The low bound first: on a screen too narrow for the marker it ends at the high one.
    const auto clamp = [](float v, float low, float high) { return v < low ? low : (v > high ? high : v); };
    if (marker != nullptr) marker->SetScreenPosition({clamp(p.x, minX, maxX), clamp(p.y, minY, maxY)});
    Meter->text = std::to_string(static_cast<int>(Vector3::Distance(here, viewer.position()))) + "m";
}

}  // namespace ff::game
