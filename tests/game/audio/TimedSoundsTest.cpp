/*
 * Checks two components that play a sound by the clock, one once after a delay and one repeatedly,
 * by counting the play events recorded for each object's path. Delays run in game time, so the
 * time scale stretches or stops them.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Services.h"
#include "game/audio/DemoSound.h"
#include "game/audio/Invoke.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// The last object has no AudioSource on purpose, to show that its failure does not hold up the
// others.
constexpr const char* kTimedScene = R"({"objects": [
  {"name": "Demo", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/Click", "playOnAwake": false}},
                                  {"type": "DemoSound", "fields": {"abc": "/Demo"}}]},
  {"name": "Repeater", "components": [{"type": "AudioSource", "fields": {"clip": "sounds/Click", "playOnAwake": false}},
                                      {"type": "Invoke"}]},
  {"name": "Mute", "components": [{"type": "Invoke"}]}
]})";

class TimedWorld : public HeadlessWorld {
public:
    TimedWorld() {
        AddScene("09_Timed", kTimedScene);
        // EXPECT, because a gtest ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(Load("09_Timed")) << errors();
    }
    std::size_t plays(const char* path) {
        return world().GetSystem<AudioSystem>().recorder().Count(AudioEventKind::Play, path);
    }
};

TEST(TimedSoundsTest, DemoSoundPlaysOnceAfterTwoSecondsOfGameTime) {
    TimedWorld w;
    Time::SetTimeScale(0.5f);
    // At half speed 3.9 seconds are 1.95 of game time, just short of 2; the next 0.2 bring it to
    // 2.05.
    w.RunFor(3.9);
    EXPECT_EQ(w.plays("/Demo"), 0u);
    w.RunFor(0.2);
    EXPECT_EQ(w.plays("/Demo"), 1u);
    w.RunFor(10);
    EXPECT_EQ(w.plays("/Demo"), 1u);
}

TEST(TimedSoundsTest, InvokePlaysAfterFiveSecondsThenEveryFifteen) {
    TimedWorld w;
    // The checks fall at 4.9, 5.1, 19.9, 20.1 and 35.1 seconds, around the plays due at 5, 20 and
    // 35.
    const struct {
        double runFor;
        std::size_t plays;
    } checks[] = {{4.9, 0}, {0.2, 1}, {14.8, 1}, {0.2, 2}, {15, 3}};
    double t = 0;
    for (const auto& c : checks) {
        t += c.runFor;
        SCOPED_TRACE(t);
        w.RunFor(c.runFor);
        EXPECT_EQ(w.plays("/Repeater"), c.plays);
    }
    // The one without a source of its own says so each time, and the others go on.
    EXPECT_EQ(w.log().Count("Invoke: the AudioSource on its object"), 3u) << w.errors();
    // Game time: a paused world stops the repeats.
    Time::SetTimeScale(0);
    // Unpaused, these 30 seconds would add the plays due at 50 and 65.
    w.RunFor(30);
    EXPECT_EQ(w.plays("/Repeater"), 3u);
}

}  // namespace
}  // namespace ff::game
