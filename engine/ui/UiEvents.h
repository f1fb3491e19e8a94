#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Selectable.h"

namespace ff {

class GameObject;
class Graphic;
class InputState;
class World;

// Hit-tests the interface and turns pointer presses into clicks and drags. Fed each frame
// from the input's mouse by an EventSystem in the scene, or called directly (use one way
// per world, not both). Points are screen pixels, origin bottom-left.
//
// What is on top: canvases by sorting order (equal orders: the later in the scene), and
// within a canvas later objects above earlier ones, children above their parent. Inactive
// objects, disabled graphics and canvases, graphics that are not raycast targets and
// branches whose canvas groups do not block raycasts are passed through.
//
// A press goes to the widget above the topmost graphic hit. A widget that is not
// interactable takes it and does nothing, so nothing behind it is pressed. A button or
// toggle clicks when the press is released over the same widget; a slider follows the
// pointer while it is held.
class UiEvents : public WorldSystem {
public:
    static constexpr SystemOrder kOrder{kPhaseNone, 810, "UI events"};  // see World.h
    explicit UiEvents(World& world) : world_(world) {}

    // Every graphic under the point, topmost first.
    [[nodiscard]] std::vector<Graphic*> RaycastAll(Vector2 point) const;
    // The widget that takes presses landing on a graphic (the nearest enabled one at or
    // above its object), or nullptr.
    [[nodiscard]] static Selectable* WidgetOf(const Graphic& graphic);

    void PointerDown(Vector2 point);
    void PointerMove(Vector2 point);
    void PointerUp(Vector2 point);
    // Mouse button 0 of the frame's input (a touch arrives as it); once per frame at most.
    void ProcessInput(const InputState& input);

    // The widget held down since the last press, or nullptr.
    [[nodiscard]] Selectable* pressed() const { return pressed_.get(); }

    // A press does not outlive the scene it began in.
    void SceneLoaded() override { pressed_ = nullptr; }

private:
    void Collect(const GameObject& object, Vector2 point, std::vector<Graphic*>& out) const;

    World& world_;
    Ref<Selectable> pressed_;
    int lastInputFrame_ = -1;
};

}  // namespace ff
