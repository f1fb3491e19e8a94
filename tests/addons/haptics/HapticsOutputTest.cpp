#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "addons/haptics/HapticsSystem.h"
#include "engine/platform/LogCapture.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

// The device output is the player's code: it may swap itself out or fail while it plays.
TEST(HapticsOutput, MayReplaceItselfOrThrowWhileItPlays) {
    HeadlessWorld w{{.loadLibraries = false}};
    HapticsSystem& haptics = w.world().GetSystem<HapticsSystem>();
    std::vector<std::string> felt;
    auto name = std::make_shared<std::string>("first");  // held only by the first output
    haptics.SetOutput([&haptics, &felt, name](const HapticEvent&) {
        haptics.SetOutput([&felt](const HapticEvent&) {
            felt.push_back("second");
            throw std::runtime_error("motor stalled");
        });
        felt.push_back(*name);  // its captures must still be there
    });
    name.reset();
    haptics.Emphasis(0.4f, 0);
    haptics.Vibrate();
    haptics.Emphasis(1, 1);
    EXPECT_EQ(felt, (std::vector<std::string>{"first", "second", "second"}));
    EXPECT_EQ(haptics.total(), 3);
    EXPECT_EQ(w.log().Count("motor stalled"), 2u);
}

}  // namespace
}  // namespace ff
