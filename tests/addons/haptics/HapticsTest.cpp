/*
 * Steps a headless world and checks which haptic events HapticsSystem keeps, with their values and
 * clock stamps. The first test drives it through the static Haptics calls of a behaviour; the
 * other two call the system directly, without stepping the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "addons/haptics/Haptics.h"
#include "addons/haptics/HapticsSystem.h"
#include "engine/core/Services.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

class HapticsProbe : public Behaviour {
public:
    void Update() override {
        // The exact frame test makes each call happen once; the six steps of the test pass both
        // frames.
        if (Time::frameCount() == 3) Haptics::Emphasis(0.4f, 0);
        if (Time::frameCount() == 5) Haptics::Vibrate();
    }
};

TEST(Haptics, PulsesAndVibrationsAreRecordedWithTheClocks) {
    HeadlessWorld w{{.loadLibraries = false}};
    w.world().CreateGameObject("Saber")->AddComponent<HapticsProbe>();
    std::vector<HapticKind> played;
    auto& haptics = w.world().GetSystem<HapticsSystem>();
    haptics.SetOutput([&](const HapticEvent& e) { played.push_back(e.kind); });
    // Half speed separates the two clocks: at frame 3, three steps of 0.1 s give 0.3 s of real
    // time but 0.15 s of game time.
    w.world().time().SetTimeScale(0.5f);
    w.Step(0.1, 6);

    ASSERT_EQ(haptics.events().size(), 2u);
    const HapticEvent& pulse = haptics.events()[0];
    EXPECT_EQ(pulse.kind, HapticKind::Emphasis);
    EXPECT_FLOAT_EQ(pulse.amplitude, 0.4f);
    EXPECT_EQ(pulse.frequency, 0);
    EXPECT_EQ(pulse.frame, 3);
    EXPECT_FLOAT_EQ(pulse.time, 0.15f);  // game time at half speed
    EXPECT_FLOAT_EQ(pulse.realTime, 0.3f);
    const HapticEvent& buzz = haptics.events()[1];
    EXPECT_EQ(buzz.kind, HapticKind::Vibration);
    EXPECT_EQ(buzz.frame, 5);
    EXPECT_EQ(w.vibrations(), 1);  // the application's own count sees the plain one only
    EXPECT_EQ(haptics.Count(HapticKind::Emphasis), 1);
    EXPECT_EQ(played, (std::vector<HapticKind>{HapticKind::Emphasis, HapticKind::Vibration}));
}

TEST(Haptics, OutOfRangeIsClampedAndNotANumberSkipped) {
    HeadlessWorld w{{.loadLibraries = false}};
    auto& haptics = w.world().GetSystem<HapticsSystem>();
    haptics.Emphasis(1.5f, -0.2f);
    // The call with no number must leave no event behind, which is why the size below is 1 and not
    // 2.
    haptics.Emphasis(std::nanf(""), 0.5f);
    ASSERT_EQ(haptics.events().size(), 1u);
    EXPECT_EQ(haptics.events()[0].amplitude, 1);
    EXPECT_EQ(haptics.events()[0].frequency, 0);
    EXPECT_TRUE(w.log().Contains("clamped"));
    EXPECT_TRUE(w.log().Contains("skipped"));
}

TEST(Haptics, ALongRunKeepsTheRecentRecordAndTheTotal) {
    HeadlessWorld w{{.loadLibraries = false}};
    auto& haptics = w.world().GetSystem<HapticsSystem>();
    // Three times the limit and a bit more makes the record drop old events repeatedly, while
    // total() must go on counting the dropped ones.
    const long n = static_cast<long>(HapticsSystem::kKept) * 3 + 7;
    for (long i = 0; i < n; ++i)
        haptics.Emphasis(static_cast<float>(i % 2), 0);
    EXPECT_EQ(haptics.total(), n);
    EXPECT_LE(haptics.events().size(), HapticsSystem::kKept);
    // Amplitudes alternate 0, 1, 0, 1 with i, so the newest event carries the parity of n - 1.
    EXPECT_EQ(haptics.events().back().amplitude, static_cast<float>((n - 1) % 2));
}

}  // namespace
}  // namespace ff
