#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

// Records the pointer hooks it gets, with the frame.
class PointerProbe : public Behaviour {
    FF_CLASS(PointerProbe, Behaviour)
public:
    std::vector<std::string> calls;
    void OnMouseDown() override { calls.push_back("Down"); }
    void OnMouseDrag() override { calls.push_back("Drag"); }
    void OnMouseUp() override { calls.push_back("Up"); }
};
FF_REGISTER(PointerProbe) {}

// The main camera looks along +z at a crate 10 units ahead; a second camera, not the main one,
// looks the other way.
constexpr const char* kScene = R"({"objects": [
    {"name": "Eye", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera"}]},
    {"name": "Back", "position": [0, 0, -10], "rotation": [0, 180, 0],
     "components": [{"type": "Camera"}]},
    {"name": "Crate", "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}},
                                     {"type": "PointerProbe"}]},
    {"name": "Zone", "position": [0, 0, 20],
     "components": [{"type": "BoxCollider", "fields": {"size": [40, 40, 1], "isTrigger": true}},
                    {"type": "PointerProbe"}]}
]})";

struct PointerWorld : HeadlessWorld {
    PointerWorld() {
        AddScene("Pointer", kScene);
        EXPECT_TRUE(Load("Pointer")) << errors();
        Step();
    }
    std::vector<std::string>& crate() { return Get<PointerProbe>("/Crate")->calls; }
    std::vector<std::string>& zone() { return Get<PointerProbe>("/Zone")->calls; }
    void Press(Vector2 at) {
        SetMouse(at);
        MouseButton(0, true);
        Step();
    }
    void Lift() {
        MouseButton(0, false);
        Step();
    }
};

// The pressed object gets Down, a Drag each frame the button stays down (wherever the pointer
// goes), and Up on the release; nothing else hears of it.
TEST(PointerObjects, ThePressedObjectGetsDownDragAndUp) {
    PointerWorld w;
    const Vector2 centre{270, 480};
    w.Press(centre);
    w.SetMouse({5, 5});
    w.Step(0.02, 2);
    w.Lift();
    w.Step();
    EXPECT_EQ(w.crate(), (std::vector<std::string>{"Down", "Drag", "Drag", "Up"}));
    EXPECT_TRUE(w.zone().empty());

    // Past the crate's edge the ray goes on to the trigger behind it.
    w.Press({5, 480});
    w.Lift();
    EXPECT_EQ(w.zone(), (std::vector<std::string>{"Down", "Up"}));
    EXPECT_EQ(w.errors(), "");
}

TEST(PointerObjects, AnObjectGoneOrSwitchedOffMidPressHearsNoMore) {
    PointerWorld w;
    w.Press({270, 480});
    w.Find("/Crate")->SetActive(false);
    w.Step();
    w.Lift();
    EXPECT_EQ(w.crate(), (std::vector<std::string>{"Down"}));

    w.Find("/Crate")->SetActive(true);
    w.Press({270, 480});
    w.world().Destroy(w.Find("/Crate"));
    w.Step();
    w.Lift();  // nothing to tell, and nothing to crash on
    EXPECT_EQ(w.errors(), "");
}

// With no main camera nothing is under the pointer.
TEST(PointerObjects, WithoutAMainCameraNothingIsPressed) {
    PointerWorld w;
    w.Find("/Eye")->SetActive(false);
    w.Step();
    w.Press({270, 480});
    w.Lift();
    EXPECT_TRUE(w.crate().empty());
    EXPECT_TRUE(w.zone().empty());
}

}  // namespace
}  // namespace ff
