#include <gtest/gtest.h>

#include <string>

#include "engine/core/DebugDraw.h"
#include "engine/physics/HingeJoint.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/fx/EffectData.h"
#include "game/fx/EffectsContainer.h"
#include "game/fx/GizmoPass.h"
#include "game/fx/HingeJointConnection.h"
#include "game/fx/LocationMarker.h"
#include "game/fx/Readme.h"
#include "game/fx/TagManager.h"
#include "game/fx/TimeHandler.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

struct UtilityWorld : HeadlessWorld {
    explicit UtilityWorld(const std::string& objects) {
        AddScene("UtilityTest", R"({"objects": [)" + objects + "]}");
        EXPECT_TRUE(Load("UtilityTest")) << errors();
    }
};

// The camera at the origin looks along +z; the goal's marker and its distance from the viewer.
constexpr const char* kMarker = R"(
  {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
  {"name": "Goal", "position": [0, 0, 42.9], "components": [{"type": "LocationMarker", "fields": {
    "img": "/Canvas/Marker", "targets": "/Camera", "Meter": "/Canvas/Marker/Meter", "offSet": [0, 40, 0]}}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Marker", "active": false, "components": [{"type": "RectTransform", "fields": {"sizeDelta": [60, 60]}},
                                                       {"type": "Image"}], "children": [
      {"name": "Meter", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]})";

Vector2 MarkerCentre(HeadlessWorld& w) {
    const Rect r = w.Get<RectTransform>("/Canvas/Marker")->screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

TEST(SceneUtilitiesTest, TheLocationMarkerFollowsTheGoalAndShowsWholeMetres) {
    UtilityWorld w(kMarker);
    EXPECT_TRUE(w.Find("/Canvas/Marker")->activeSelf());
    EXPECT_EQ(w.Get<Text>("/Canvas/Marker/Meter")->text, "42m");
    // Straight ahead: the middle of the 540 x 960 screen, lifted by the offset.
    Vector2 at = MarkerCentre(w);
    EXPECT_NEAR(at.x, 270, 1);
    EXPECT_NEAR(at.y, 480 + 40, 1);
    // Far to the right it stops at the edge: half of (60 + 150) in from it.
    w.Find("/Goal")->transform().SetPosition({200, 0, 10});
    w.Step();
    EXPECT_NEAR(MarkerCentre(w).x, 540 - 105, 1);
    EXPECT_EQ(w.Get<Text>("/Canvas/Marker/Meter")->text, "200m");
    // Without a viewer of its own it measures from the main camera.
    w.Find("/Camera")->transform().SetPosition({0, 0, -10});
    w.Get<LocationMarker>("/Goal")->targets = nullptr;
    w.Find("/Goal")->transform().SetPosition({0, 0, 20.5f});
    w.Step();
    EXPECT_EQ(w.Get<Text>("/Canvas/Marker/Meter")->text, "30m");
}

// Behind the viewer the camera sees the goal mirrored, and the marker flips to the other edge
// of that: a goal behind and to the left shows at the left edge, the way to turn.
TEST(SceneUtilitiesTest, TheLocationMarkerFlipsToTheOtherEdgeForAGoalBehind) {
    UtilityWorld w(kMarker);
    const struct {
        float x;
        float edge;
    } cases[] = {{-5, 105}, {5, 540 - 105}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        w.Find("/Goal")->transform().SetPosition({c.x, 0, -10});
        w.Step();
        EXPECT_NEAR(MarkerCentre(w).x, c.edge, 1);
    }
}

// Each child hangs from the next: the hinge on child k holds the body of child k + 1. One
// child is stored and connects nothing; a link without its pieces is said and skipped.
TEST(SceneUtilitiesTest, HingeJointConnectionHangsEachChildFromTheNext) {
    const std::string link = R"({"type": "Rigidbody", "fields": {"useGravity": false}}, {"type": "HingeJoint"})";
    UtilityWorld w(R"({"name": "Chain", "components": [{"type": "HingeJointConnection"}], "children": [
        {"name": "A", "components": [)" + link + R"(]}, {"name": "B", "components": [)" + link + R"(]},
        {"name": "C", "components": [{"type": "Rigidbody", "fields": {"useGravity": false}}]}]},
      {"name": "Lone", "components": [{"type": "HingeJointConnection"}], "children": [
        {"name": "Only", "components": [)" + link + R"(]}]},
      {"name": "Broken", "components": [{"type": "HingeJointConnection"}], "children": [
        {"name": "X"}, {"name": "Y", "components": [)" + link + "]}]}");
    auto* chain = w.Get<HingeJointConnection>("/Chain");
    ASSERT_EQ(chain->Objects.size(), 3u);
    EXPECT_EQ(chain->Objects[2].get(), w.Find("/Chain/C"));
    EXPECT_EQ(w.Get<HingeJoint>("/Chain/A")->connectedBody.get(), w.Get<Rigidbody>("/Chain/B"));
    EXPECT_EQ(w.Get<HingeJoint>("/Chain/B")->connectedBody.get(), w.Get<Rigidbody>("/Chain/C"));
    auto* lone = w.Get<HingeJointConnection>("/Lone");
    ASSERT_EQ(lone->Objects.size(), 1u);
    EXPECT_EQ(lone->Objects[0].get(), w.Find("/Lone/Only"));
    EXPECT_FALSE(w.Get<HingeJoint>("/Lone/Only")->connectedBody);
    EXPECT_EQ(w.log().Count("link 0 to 1 needs a HingeJoint"), 1u);
}

TEST(SceneUtilitiesTest, PlayerPositionPutsThePlayerOnItsPoint) {
    UtilityWorld w(R"({"name": "Spot", "position": [3, 0, 7], "rotation": [0, 90, 0]},
      {"name": "Hero", "position": [0, 5, 0]},
      {"name": "Place", "components": [{"type": "PlayerPosition", "fields": {"PlayerPositionRef": "/Spot", "Player": "/Hero"}}]},
      {"name": "NoPlace", "components": [{"type": "PlayerPosition", "fields": {"Player": "/Hero"}}]})");
    const Transform& hero = w.Find("/Hero")->transform();
    EXPECT_NEAR(hero.position().x, 3, 1e-4f);
    EXPECT_NEAR(hero.position().z, 7, 1e-4f);
    EXPECT_NEAR(hero.eulerAngles().y, 90, 1e-3f);
    EXPECT_EQ(w.errors(), "");
}

// The container publishes itself and drops copies of its effect where it is told.
TEST(SceneUtilitiesTest, EffectsContainerDropsCopiesOfItsEffect) {
    UtilityWorld w(R"({"name": "Effects", "components": [{"type": "EffectsContainer", "fields": {"DropedEffect": "/Spark"}}]},
      {"name": "Spark", "active": false})");
    ASSERT_TRUE(EffectsContainer::instance);
    GameObject* copy = EffectsContainer::instance->DroppedFx({1, 2, 3}, Quaternion::Euler(0, 45, 0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, w.Find("/Spark"));
    EXPECT_NEAR(copy->transform().position().y, 2, 1e-5f);
    EXPECT_NEAR(copy->transform().eulerAngles().y, 45, 1e-3f);
}

// The path markers are seen while placing them and hidden in play; the tag names are
// published before the first frame, the time handler never.
TEST(SceneUtilitiesTest, WaypointsHideAndTheTagNamesArePublished) {
    UtilityWorld w(R"({"name": "Mark", "components": [{"type": "MeshRenderer"}, {"type": "Waypoint"}]},
      {"name": "Bare", "components": [{"type": "Waypoint"}]},
      {"name": "Tags", "components": [{"type": "TagManager"}, {"type": "TimeHandler"}]},
      {"name": "Node", "components": [{"type": "Point", "fields": {"NextPoint": "/Mark", "MyIndex": 2}},
        {"type": "ObjectSpawner"}, {"type": "TurnAlert"}, {"type": "FPS_CustomLight"}, {"type": "FPS_UseLight"}]})");
    EXPECT_FALSE(w.Get<MeshRenderer>("/Mark")->enabled());
    ASSERT_TRUE(TagManager::instance);
    EXPECT_EQ(TagManager::instance->PlayerCollider, "PlayerCollider");
    EXPECT_EQ(TagManager::instance->GameOver, "GameOver");
    EXPECT_FALSE(TimeHandler::instance);
    EXPECT_EQ(w.errors(), "");
}

// Gizmos are drawn only by the gizmo pass (the player's --gizmos), as debug lines: the
// marker's facing ray and its shape at its size twice over, the sphere at its radius.
TEST(SceneUtilitiesTest, GizmosDrawOnlyInTheGizmoPass) {
    UtilityWorld w(R"({"name": "Cube", "position": [10, 0, 0], "components": [{"type": "GizmoObjects",
        "fields": {"GColor": "#FF0000", "GSize": 2, "shape": "Cube"}}]},
      {"name": "Ball", "components": [{"type": "GizmoObjects", "fields": {"shape": "Sphare"}},
        {"type": "DrawGizmos", "fields": {"Clr": "#00FF00", "Radius": 3}}]},
      {"name": "Off", "active": false, "components": [{"type": "DrawGizmos", "fields": {"Radius": 1}}]})");
    w.RunFor(1);
    EXPECT_TRUE(w.world().FindSystem<DebugDraw>() == nullptr || w.world().FindSystem<DebugDraw>()->lines().empty());

    DrawSceneGizmos(w.world());
    const auto& lines = w.world().GetSystem<DebugDraw>().lines();
    float cubeReach = 0;
    float greenReach = 0;
    int red = 0;
    for (const DebugDraw::Line& line : lines) {
        if (line.color == Color::red) {
            ++red;
            cubeReach = std::max(cubeReach, std::abs(line.from.y));
        }
        if (line.color == Color::green) greenReach = std::max(greenReach, line.from.magnitude());
    }
    EXPECT_EQ(red, 13);                   // the ray and the cube's twelve edges
    EXPECT_NEAR(cubeReach, 2, 1e-4f);     // a cube of size 2 drawn at scale 2: 4 across
    EXPECT_NEAR(greenReach, 3, 1e-3f);    // nothing from the inactive one
    w.Step();
    w.world().GetSystem<DebugDraw>().EndFrame();
    EXPECT_TRUE(w.world().GetSystem<DebugDraw>().lines().empty()) << "a frame's gizmos last that frame";
}

// The notes asset and the preview record read from data with their defaults.
TEST(SceneUtilitiesTest, NotesAndPreviewRecordsLoadFromData) {
    HeadlessWorld w;
    ASSERT_TRUE(w.AddLibrary("library/notes.json", R"({"assets": [
        {"id": "notes/Levels", "kind": "Readme", "fields": {"title": "Levels", "loadedLayout": true,
          "sections": [{"heading": "Fog", "text": "Each level sets its own.", "linkText": "more", "url": "notes/fog"}]}}]})")
                    .empty())
        << w.errors();
    const Readme* notes = w.assets().Get<Readme>("notes/Levels");
    ASSERT_NE(notes, nullptr);
    ASSERT_EQ(notes->sections.size(), 1u);
    EXPECT_EQ(notes->sections[0].linkText, "more");
    const EffectData preview;
    EXPECT_TRUE(preview.m_bFoldoutOpen && preview.m_bTransformFoldout && preview.m_bSortingFoldout);
    EXPECT_EQ(preview.m_goScale, Vector3::one);
}

}  // namespace
}  // namespace ff::game
