/*
 * Finds which graphics lie under a point and sends mouse presses to the widget that owns the
 * topmost one. RaycastAll walks each enabled root canvas in draw order and reverses the result;
 * WidgetOf climbs from a graphic to its nearest enabled widget. PointerDown stores that widget in
 * pressed_, and later moves and the release go to it, even when the pointer has left it, until
 * PointerUp, a new press or a scene load clears it. ProcessInput drives these from the mouse.
 */
#include "engine/ui/UiEvents.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace ff {

namespace {

struct Walk {
    Vector2 point;
    std::vector<Graphic*>* out;
    const TypeInfo& graphicType = TypeOf<Graphic>();
    const TypeInfo& groupType = TypeOf<CanvasGroup>();
    const TypeInfo& rectType = TypeOf<RectTransform>();
    const TypeInfo& canvasType = TypeOf<Canvas>();

    // Draw order: an object before its children, children in order. `isRoot`: the canvas
    // itself, whose frame is the screen's.
    void Visit(const GameObject& object, const UiFrame& parentFrame, CanvasGroup::State groups,
               bool isRoot) const {
        if (object.destroying()) return;
        // One pass over the components, by their type records: this runs for every object of
        // every canvas at each press.
        const RectTransform* rt = nullptr;
        // Graphics are added before the whole object is known; this mark lets them be taken back,
        // since a group, rectangle or disabled canvas may come later in the component list.
        std::size_t firstGraphic = out->size();
        for (const auto& c : object.components()) {
            if (c->destroying()) continue;
            const TypeInfo& t = c->type();
            if (&t == &rectType) {
                rt = static_cast<const RectTransform*>(c.get());
            } else if (t.IsA(graphicType)) {
                auto* g = static_cast<Graphic*>(c.get());
                if (g->enabled() && g->raycastTarget) out->push_back(g);
            } else if (t.IsA(groupType)) {
                // `groups` is a by-value copy, so this affects the object and its descendants but
                // not its siblings.
                groups = static_cast<const CanvasGroup*>(c.get())->Apply(groups);
            } else if (!isRoot && t.IsA(canvasType) && !static_cast<const Canvas*>(c.get())->enabled()) {
                // A disabled nested canvas hides its branch.
                out->resize(firstGraphic);
                return;
            }
        }
        UiFrame frame = isRoot ? parentFrame
                               : RectTransform::ChildFrame(parentFrame, rt, object.transform().localScale());
        // Only this object's own graphics are dropped. Children are still visited, as they may
        // reach outside their parent's rectangle.
        if (out->size() > firstGraphic && !(groups.blocksRaycasts && frame.ToScreen().Contains(point)))
            out->resize(firstGraphic);
        for (Transform* child : object.transform().children())
            if (child->gameObject().activeSelf()) Visit(child->gameObject(), frame, groups, false);
    }
};

}  // namespace

std::vector<Graphic*> UiEvents::RaycastAll(Vector2 point) const {
    std::vector<Canvas*> roots;
    for (Canvas* c : world_.FindObjectsOfType<Canvas>())
        if (c->enabled() && !c->destroying() && c->isRootCanvas()) roots.push_back(c);
    // With orders 0, 0 and -1 for A, B and C in scene order, the stable sort gives C, A, B, and
    // the final reverse puts B on top.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Graphic*> hits;
    for (const Canvas* c : roots)
        Collect(c->gameObject(), point, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

void UiEvents::Collect(const GameObject& canvasObject, Vector2 point, std::vector<Graphic*>& out) const {
    // Starts from the parent's groups because Visit applies the canvas object's own group itself;
    // starting from the object would count that group twice.
    Transform* parent = canvasObject.transform().parent();
    CanvasGroup::State above =
        parent != nullptr ? CanvasGroup::StateOf(parent->gameObject()) : CanvasGroup::State{};
    Walk{point, &out}.Visit(canvasObject, RectTransform::FrameOf(canvasObject), above, true);
}

Selectable* UiEvents::WidgetOf(const Graphic& graphic) {
    for (Transform* t = &graphic.transform(); t != nullptr; t = t->parent())
        for (Selectable* s : t->gameObject().GetComponents<Selectable>())
            if (s->enabled()) return s;
    return nullptr;
}

void UiEvents::PointerDown(Vector2 point) {
    pressed_ = nullptr;
    std::vector<Graphic*> hits = RaycastAll(point);
    if (hits.empty()) return;
    Selectable* widget = WidgetOf(*hits.front());
    if (widget == nullptr || !widget->isInteractable()) return;
    // Stored before the callback, so whatever happens to it during the handler, such as a scene
    // load clearing it, is not overwritten afterwards.
    pressed_ = widget;
    world_.Guard(widget, "OnPointerDown", [&] { widget->OnPointerDown(point); });
}

void UiEvents::PointerMove(Vector2 point) {
    Selectable* widget = pressed_.get();
    if (widget == nullptr || !widget->isInteractable()) return;
    world_.Guard(widget, "OnPointerDrag", [&] { widget->OnPointerDrag(point); });
}

void UiEvents::PointerUp(Vector2 point) {
    Selectable* widget = pressed_.get();
    // Cleared before the early return and the callback, so a press gets at most one release.
    pressed_ = nullptr;
    // A widget gone from the screen lets go quietly; one only locked still hears the release
    // (a held fire button must stop firing), but is not "over" it, so nothing clicks.
    if (widget == nullptr || !widget->isActiveAndEnabled() || widget->destroying()) return;
    bool over = false;
    if (widget->isInteractable()) {
        std::vector<Graphic*> hits = RaycastAll(point);
        over = !hits.empty() && WidgetOf(*hits.front()) == widget;
    }
    world_.Guard(widget, "OnPointerUp", [&] { widget->OnPointerUp(point, over); });
}

void UiEvents::ProcessInput(const InputState& input) {
    int frame = world_.time().frameCount();
    if (frame == lastInputFrame_) return;
    lastInputFrame_ = frame;
    Vector3 m = input.mousePosition();
    Vector2 point{m.x, m.y};
    // A press and release within one frame both get through, since the release is tested on its
    // own below; the frame of the press sends no drag.
    if (input.GetMouseButtonDown(0)) {
        PointerDown(point);
    } else if (input.GetMouseButton(0)) {
        PointerMove(point);
    }
    if (input.GetMouseButtonUp(0)) PointerUp(point);
}

}  // namespace ff
