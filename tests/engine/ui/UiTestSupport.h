/*
 * Lets a UI test load a scene from JSON text, send it pointer input and read back what its
 * bindings called. The bindings call the probe's operations, which add one line per call to a
 * shared list that the test compares with the expected calls.
 */
#pragma once

// A probe behaviour whose operations take each kind of argument, and a world for UI tests.

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BindingValue.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvents.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {

class UiProbe : public Behaviour {
    FF_CLASS(UiProbe, Behaviour)
public:
    // Holds the calls in the order they came, as "TakeInt:3" for example; nothing here empties it,
    // so it grows over a whole test.
    std::vector<std::string> calls;

    void Ping() { calls.push_back("Ping"); }
    void TakeBool(bool b) { calls.push_back(std::string("TakeBool:") + (b ? "true" : "false")); }
    void TakeInt(int i) { calls.push_back("TakeInt:" + std::to_string(i)); }
    void TakeFloat(float f) {
        // A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
        std::ostringstream s;
        s << "TakeFloat:" << f;
        calls.push_back(s.str());
    }
    void TakeString(std::string s) { calls.push_back("TakeString:" + s); }
    void TakeObject(GameObject* go) { calls.push_back("TakeObject:" + (go ? go->name() : "null")); }
    void TakeText(Text* t) { calls.push_back("TakeText:" + (t ? t->gameObject().name() : "null")); }
    void TakeSprite(Sprite* s) { calls.push_back("TakeSprite:" + (s ? s->id() : "null")); }
    void Boom() { throw std::runtime_error("probe exploded"); }
    void TakeFour(int i, float f, std::string s, GameObject* go) {
        std::ostringstream o;
        o << "TakeFour:" << i << "," << f << "," << s << "," << (go ? go->name() : "null");
        calls.push_back(o.str());
    }
    void TakeKind(BindingArgument k) { calls.push_back("TakeKind:" + std::to_string(static_cast<int>(k))); }
};

// A RectTransform of the given size, its centre offset from the centre of its parent.
inline std::string CentredRect(float dx, float dy, float width, float height) {
    // Anchors and pivot are left at their defaults, which are the centre: on a 540 x 960 canvas,
    // (0, -300, 200, 100) covers (170, 130) to (370, 230).
    auto n = [](float v) { return std::to_string(v); };
    return R"({"type": "RectTransform", "fields": {"sizeDelta": [)" + n(width) + ", " + n(height) +
           R"(], "anchoredPosition": [)" + n(dx) + ", " + n(dy) + "]}}";
}

inline HeadlessWorld::Options UiWorldOptions() {
    HeadlessWorld::Options o;
    o.loadLibraries = false;
    return o;
}

// A world with a 540 x 960 screen and the scene loaded; fails the test when it does not load.
class UiWorld : public HeadlessWorld {
public:
    UiWorld() : HeadlessWorld(UiWorldOptions()) {}

    // The EXPECT inside does not end the test, so callers wrap the result in ASSERT_TRUE. A scene
    // meant to be refused has to go through AddScene and Load instead.
    bool LoadScene(std::string json) {
        AddScene("Ui", std::move(json));
        bool ok = Load("Ui");
        EXPECT_TRUE(ok) << errors();
        return ok;
    }
    UiEvents& events() { return world().GetSystem<UiEvents>(); }
    void SetScreen(int width, int height) { world().GetSystem<ScreenSize>().Set(width, height); }
    // Goes straight to the UI events without the mouse or a Step, so the scene needs no
    // EventSystem.
    void Click(Vector2 p) {
        events().PointerDown(p);
        events().PointerUp(p);
    }
    // The scene must have a root object named Probe with a UiProbe on it.
    UiProbe& probe() { return *Get<UiProbe>("/Probe"); }
};

}  // namespace ff
