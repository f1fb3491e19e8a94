/*
 * Checks colour arithmetic, interpolation and hex parsing against exact values, with no tolerance
 * in the comparisons. The static_asserts also require the operators to work in constant
 * expressions, so a break there stops the build instead of failing a run. A failed EXPECT_EQ
 * prints its colours through the PrintTo overload in MathTestUtil.h.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <string_view>

#include "MathTestUtil.h"

namespace ff {
namespace {

TEST(Color, ArithmeticAndLerp) {
    static_assert(Color{0.5f, 0.5f, 0.5f} * Color::red == Color{0.5f, 0, 0, 1});
    // Alpha is subtracted like the other channels, so 1 - 1 leaves 0.
    static_assert(Color::white - Color::black == Color{1, 1, 1, 0});
    static_assert(Color{1, 2, 3}.a == 1.0f);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
    EXPECT_EQ(Color::LerpUnclamped(Color::clear, Color::white, 2.0f), (Color{2, 2, 2, 2}));
    EXPECT_EQ(Color::yellow, (Color{1, 0.92f, 0.016f, 1}));
    EXPECT_EQ(Color::gray, Color::grey);
}

TEST(Color, ParseHtmlAcceptsOnlyHashHexForms) {
    Color c;
    ASSERT_TRUE(Color::ParseHtml("#FF8000", c));
    // 0x80 is 128, so the channel is 128/255, slightly above one half.
    EXPECT_EQ(c, (Color{1, 128.0f / 255.0f, 0, 1}));
    ASSERT_TRUE(Color::ParseHtml("#00ff0080", c));
    EXPECT_EQ(c, (Color{0, 1, 0, 128.0f / 255.0f}));

    const Color sentinel{0.1f, 0.2f, 0.3f, 0.4f};
    // The last entry needs its explicit length of 7: it keeps the embedded NUL and gives the text
    // the same length as a valid "#FF8000", so a length check alone can't reject it.
    const std::string_view bad[] = {"",
                                    "#",
                                    "FF8000",
                                    "#FF800",
                                    "#FF80000",
                                    "#FF8000001",
                                    "#GG8000",
                                    "#FF 800",
                                    "red",
                                    "#ff8000\n",
                                    std::string_view("#FF\0"
                                                     "000",
                                                     7)};
    for (std::string_view text : bad) {
        // Reset for each text, so even a partial write by a failed parse shows up.
        Color out = sentinel;
        EXPECT_FALSE(Color::ParseHtml(text, out)) << text;
        EXPECT_EQ(out, sentinel) << text;
    }
}

}  // namespace
}  // namespace ff
