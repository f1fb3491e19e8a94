#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "addons/haptics/HapticsSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Services.h"
#include "engine/render/ParticleSystem.h"
#include "game/fx/AnimationScript.h"
#include "game/fx/Kinetro_Position.h"
#include "game/fx/Kinetro_ScaleOnStart.h"
#include "game/fx/ScaryFX.h"
#include "game/fx/SerialSize_Kinetro.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

void ExpectVector(const Vector3& got, const Vector3& want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

constexpr const char* kScareLibrary = R"({"assets": [
  {"id": "fx/Shriek", "kind": "AudioClip", "fields": {"definition": "tone freq 880 seconds 2"}}]})";

struct MotionWorld : HeadlessWorld {
    explicit MotionWorld(const std::string& objects) {
        EXPECT_TRUE(AddLibrary("library/scare.json", kScareLibrary).empty()) << errors();
        AddScene("MotionTest", R"({"objects": [)" + objects + "]}");
        EXPECT_TRUE(Load("MotionTest")) << errors();
    }
    Transform& At(const char* path) { return Find(path)->transform(); }
    // Moves a visitor into (or out of) a trigger and lets a physics step notice.
    void Place(const char* path, const Vector3& where) {
        At(path).SetPosition(where);
        Step();
    }
};

// Three effects under the container, each with a sound: a ghost passing plays one of them
// (and shakes the phone); passing again within 5 s of game time plays nothing more.
constexpr const char* kScare = R"(
  {"name": "Scare", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
    {"type": "ScaryFX", "fields": {"FxContainer": "/Effects", "fx_class": [
      {"FX": "/Effects/A", "audioSource": "/Effects/A"}, {"FX": "/Effects/B", "audioSource": "/Effects/B"},
      {"FX": "/Effects/C", "audioSource": "/Effects/C"}]}}]},
  {"name": "Effects", "children": [
    {"name": "A", "components": [{"type": "ParticleSystem", "fields": {"main": {"playOnAwake": false}}},
                                 {"type": "AudioSource", "fields": {"clip": "fx/Shriek", "playOnAwake": false}}]},
    {"name": "B", "components": [{"type": "ParticleSystem", "fields": {"main": {"playOnAwake": false}}},
                                 {"type": "AudioSource", "fields": {"clip": "fx/Shriek", "playOnAwake": false}}]},
    {"name": "C", "components": [{"type": "ParticleSystem", "fields": {"main": {"playOnAwake": false}}},
                                 {"type": "AudioSource", "fields": {"clip": "fx/Shriek", "playOnAwake": false}}]}]},
  {"name": "Ghost", "tag": "Ghoost", "position": [0, 0, 20], "components": [{"type": "SphereCollider"},
    {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]},
  {"name": "Howl", "tag": "ScarySFX", "position": [0, 0, -20], "components": [{"type": "SphereCollider"},
    {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
    {"type": "AudioSource", "fields": {"clip": "fx/Shriek", "playOnAwake": false}}]})";

int PlayingEffects(MotionWorld& w) {
    int n = 0;
    for (const char* path : {"/Effects/A", "/Effects/B", "/Effects/C"})
        if (w.Get<ParticleSystem>(path)->isPlaying() && w.Get<AudioSource>(path)->isPlaying()) ++n;
    return n;
}

TEST(MotionEffectsTest, AGhostPlaysOneRandomScareThenNothingForFiveSeconds) {
    MotionWorld w(kScare);
    auto* scare = w.Get<ScaryFX>("/Scare");
    w.Place("/Ghost", {0, 0, 0});
    EXPECT_TRUE(scare->Isplaying);
    EXPECT_EQ(PlayingEffects(w), 1);
    const char* paths[] = {"/Effects/A", "/Effects/B", "/Effects/C"};
    EXPECT_TRUE(w.Get<ParticleSystem>(paths[scare->RandomNum])->isPlaying());
    EXPECT_EQ(w.world().GetSystem<HapticsSystem>().Count(HapticKind::Vibration), 1);

    for (const char* path : paths) {
        w.Get<ParticleSystem>(path)->Stop();
        w.Get<AudioSource>(path)->Stop();
    }
    w.Place("/Ghost", {0, 0, 20});
    w.Place("/Ghost", {0, 0, 0});
    EXPECT_EQ(PlayingEffects(w), 0) << "within the quiet time";
    w.Place("/Ghost", {0, 0, 20});
    w.RunFor(5);
    EXPECT_FALSE(scare->Isplaying);
    w.Place("/Ghost", {0, 0, 0});
    EXPECT_EQ(PlayingEffects(w), 1);
    EXPECT_EQ(w.world().GetSystem<HapticsSystem>().Count(HapticKind::Vibration), 2);
}

// A collider tagged "ScarySFX" plays its own sound; it starts no effect.
TEST(MotionEffectsTest, AScarySoundPlaysItsOwnSourceOnly) {
    MotionWorld w(kScare);
    w.Place("/Howl", {0, 0, 0});
    EXPECT_TRUE(w.Get<AudioSource>("/Howl")->isPlaying());
    EXPECT_EQ(PlayingEffects(w), 0);
    EXPECT_FALSE(w.Get<ScaryFX>("/Scare")->Isplaying);
}

// More effects under the container than records: one that has none is said, and nothing plays.
TEST(MotionEffectsTest, AnEffectWithoutItsRecordIsSkipped) {
    MotionWorld w(kScare);
    w.Get<ScaryFX>("/Scare")->fx_class.clear();
    w.Place("/Ghost", {0, 0, 0});
    EXPECT_EQ(PlayingEffects(w), 0);
    EXPECT_EQ(w.log().Count("no fx_class entry"), 1u);
    EXPECT_FALSE(w.Get<ScaryFX>("/Scare")->Isplaying);
}

// The player walking in shows the shock for 3 s; it cannot come again until 13 s after it
// first showed.
TEST(MotionEffectsTest, TheShockShowsForThreeSecondsAndRestsTenMore) {
    MotionWorld w(R"(
      {"name": "Zone", "components": [{"type": "BoxCollider", "fields": {"isTrigger": true, "size": [2, 2, 2]}},
        {"type": "Kinetro_ScaleOnStart", "fields": {"Punk": "/Face"}}]},
      {"name": "Face", "active": false},
      {"name": "Walker", "tag": "Player", "position": [0, 0, 20], "components": [{"type": "SphereCollider"},
        {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]},
      {"name": "Crate", "position": [0, 0, 30], "components": [{"type": "SphereCollider"},
        {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]})");
    w.Place("/Crate", {0, 0, 0});
    EXPECT_FALSE(w.Find("/Face")->activeSelf()) << "only the player sets it off";
    w.Place("/Walker", {0, 0, 0});
    EXPECT_TRUE(w.Find("/Face")->activeSelf());
    w.RunFor(2.9);
    EXPECT_TRUE(w.Find("/Face")->activeSelf());
    w.RunFor(0.2);
    EXPECT_FALSE(w.Find("/Face")->activeSelf());
    w.Place("/Walker", {0, 0, 20});
    w.Place("/Walker", {0, 0, 0});
    EXPECT_FALSE(w.Find("/Face")->activeSelf()) << "resting";
    w.Place("/Walker", {0, 0, 20});
    w.RunFor(10);
    EXPECT_FALSE(w.Get<Kinetro_ScaleOnStart>("/Zone")->IsPlaying);
    w.Place("/Walker", {0, 0, 0});
    EXPECT_TRUE(w.Find("/Face")->activeSelf());
}

// The bob rises half a unit, comes back, sinks as far and comes back, a phase a second, and
// so on: it swings evenly about where it started. Switched off it stays where it is.
TEST(MotionEffectsTest, AnimationScriptBobsEvenlyAboutItsStart) {
    MotionWorld w(R"({"name": "Coin", "position": [0, 1, 0], "components": [{"type": "AnimationScript", "fields": {
        "isAnimated": true, "isFloating": true, "floatSpeed": 0.01, "floatRate": 1}}]})");
    float high = 1, low = 1, sum = 0;
    double highAt = 0, lowAt = 0;
    int steps = 0;
    while (w.world().time().fixedTime() < 4.0f) {
        w.Step();
        const float y = w.At("/Coin").position().y;
        if (y > high) high = y, highAt = w.world().time().fixedTime();
        if (y < low) low = y, lowAt = w.world().time().fixedTime();
        sum += y;
        ++steps;
    }
    // A phase is the 50 or 51 steps the timer's float sum takes to reach the rate.
    EXPECT_NEAR(high, 1.5f, 0.015f);
    EXPECT_NEAR(low, 0.5f, 0.015f);
    EXPECT_NEAR(highAt, 1, 0.03);
    EXPECT_NEAR(lowAt, 3, 0.07);
    EXPECT_NEAR(sum / static_cast<float>(steps), 1, 0.02f);
    w.Get<AnimationScript>("/Coin")->isAnimated = false;
    const Vector3 still = w.At("/Coin").position();
    w.RunFor(1);
    ExpectVector(w.At("/Coin").position(), still);
}

TEST(MotionEffectsTest, AnimationScriptSpinsAndPulsesTowardsItsScales) {
    MotionWorld w(R"({"name": "Gem", "components": [{"type": "AnimationScript", "fields": {
        "isAnimated": true, "isRotating": true, "isScaling": true, "rotationAngle": [0, 1, 0], "rotationSpeed": 90,
        "startScale": [1, 1, 1], "endScale": [2, 2, 2], "scaleSpeed": 10, "scaleRate": 1}}]})");
    w.RunFor(0.98);  // 50 physics steps with the load's
    EXPECT_NEAR(w.At("/Gem").eulerAngles().y, 90, 0.01f);
    EXPECT_NEAR(w.At("/Gem").localScale().x, 2, 0.01f);  // eased most of the way there
    w.RunFor(1);
    EXPECT_NEAR(w.At("/Gem").localScale().x, 1, 0.01f);
}

TEST(MotionEffectsTest, CsRotateTurnsByItsSpeedsEachFrame) {
    MotionWorld w(R"({"name": "Fan", "components": [{"type": "csRotate", "fields": {"YRotateSpeed": 2}}]})");
    w.Step(0.05, 9);  // ten frames in all with the load's
    EXPECT_NEAR(w.At("/Fan").eulerAngles().y, 20, 1e-3f);
}

// A punch of a quarter of the scale, looped for ever: the object swells and is back at its
// own size at the end of each 2 s play.
TEST(MotionEffectsTest, KinetroMPunchesTheScaleAgainAndAgain) {
    MotionWorld w(R"({"name": "Coin", "scale": [2, 2, 2], "components": [{"type": "Kinetro_M"}]})");
    w.RunFor(0.2);
    EXPECT_GT(w.At("/Coin").localScale().x, 2.05f);
    EXPECT_LT(w.At("/Coin").localScale().x, 2.5f + 1e-3f);
    w.RunFor(1.8 - 0.02);  // the end of the first play
    ExpectVector(w.At("/Coin").localScale(), {2, 2, 2}, 0.02f);
    w.RunFor(0.2);
    EXPECT_GT(w.At("/Coin").localScale().x, 2.05f) << "playing again";
}

// Started, the stretch loops; stopped, it stays where it was.
TEST(MotionEffectsTest, KinetroPositionStretchesWhileStartedAndStopsWhereItIs) {
    MotionWorld w(R"({"name": "Bar", "components": [{"type": "Kinetro_Position"}]})");
    auto* stretch = w.Get<Kinetro_Position>("/Bar");
    w.RunFor(1);
    ExpectVector(w.At("/Bar").localScale(), {1, 1, 1});
    stretch->StartTweening();
    float widest = 1;
    for (int frame = 0; frame < 75; ++frame) {  // a play and a half
        w.Step();
        widest = std::max(widest, w.At("/Bar").localScale().x);
        EXPECT_EQ(w.At("/Bar").localScale().y, 1);
    }
    // The elastic wind-up swings past 1.15 near the end of each play, then starts again.
    EXPECT_GT(widest, 1.15f);
    stretch->StopTweening();
    const float stopped = w.At("/Bar").localScale().x;
    w.RunFor(1);
    EXPECT_EQ(w.At("/Bar").localScale().x, stopped);
}

// Grown from nothing over its first second, once: switching it off and on shows it as it is.
TEST(MotionEffectsTest, ScaleOnEnablePopsInOnceBeforeTheFirstFrame) {
    MotionWorld w(R"({"name": "Button", "scale": [3, 3, 3], "components": [{"type": "ScaleOnEnable"}]})");
    EXPECT_LT(w.At("/Button").localScale().x, 0.05f);
    w.RunFor(1);
    ExpectVector(w.At("/Button").localScale(), {1, 1, 1});
    w.Find("/Button")->SetActive(false);
    w.Find("/Button")->SetActive(true);
    w.Step();
    ExpectVector(w.At("/Button").localScale(), {1, 1, 1});
}

// The children pop in one after another, each half a second long, the next starting a
// frame after the one before; with no children it does nothing.
TEST(MotionEffectsTest, SerialSizeKinetroPopsItsChildrenInOneAfterAnother) {
    MotionWorld w(R"({"name": "Row", "components": [{"type": "SerialSize_Kinetro"}], "children": [
        {"name": "A"}, {"name": "B"}, {"name": "C"}]},
      {"name": "Empty", "components": [{"type": "SerialSize_Kinetro"}]})");
    auto* row = w.Get<SerialSize_Kinetro>("/Row");
    EXPECT_EQ(row->MaxCount, 3);
    EXPECT_EQ(row->CurrentCount, 1);
    EXPECT_EQ(w.At("/Row/C").localScale().x, 0);
    w.Step();
    EXPECT_EQ(row->CurrentCount, 2);
    w.RunFor(0.3);
    EXPECT_EQ(row->CurrentCount, 3);
    EXPECT_GT(w.At("/Row/A").localScale().x, w.At("/Row/C").localScale().x);
    w.RunFor(0.5);
    for (const char* path : {"/Row/A", "/Row/B", "/Row/C"})
        ExpectVector(w.At(path).localScale(), {1, 1, 1});
    EXPECT_EQ(w.Get<SerialSize_Kinetro>("/Empty")->CurrentCount, 0);
    EXPECT_EQ(w.errors(), "");
}

}  // namespace
}  // namespace ff::game
