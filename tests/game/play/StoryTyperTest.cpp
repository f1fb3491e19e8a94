#include <gtest/gtest.h>

#include <string>

#include "game/play/StoryTyper.h"

namespace ff::game {
namespace {

struct CharacterCase {
    const char* text;
    std::size_t at;
    std::size_t length;
};

// A character is typed whole, whatever its length; broken text never reaches past its end.
TEST(StoryTyperTest, ACharacterIsItsLeadByteAndTheContinuationsAfterIt) {
    const CharacterCase cases[] = {
        {"ab", 0, 1},
        {"H\xC3\xA9llo", 1, 2},      // two bytes
        {"\xE2\x82\xAC!", 0, 3},     // three
        {"\xF0\x9F\x98\x80", 0, 4},  // four
        {"a\xF0\x9F", 1, 2},         // cut short at the end
        {"\x80\x80z", 0, 2},         // stray continuations go together
        {"\xC3\xA9\xC3\xA9", 2, 2},  // the second of two
    };
    for (const CharacterCase& c : cases)
        EXPECT_EQ(StoryTyper::CharacterLength(c.text, c.at), c.length) << c.text << " at " << c.at;
}

}  // namespace
}  // namespace ff::game
