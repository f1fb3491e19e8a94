/*
 * Checks a list that stores records in numbered slots and hands out handles to them. Erasing frees
 * a slot for reuse, and the tests watch three things around that: old handles stop working, the
 * record is released at once, and a walk in progress goes on correctly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SlotList.h"

namespace ff {
namespace {

std::vector<std::string> Walk(SlotList<std::string>& list) {
    std::vector<std::string> seen;
    for (const std::string& s : list)
        seen.push_back(s);
    return seen;
}

TEST(SlotListTest, AHandleKeptPastItsEraseNamesNothingEvenOnceTheSlotIsReused) {
    SlotList<std::string> list;
    const auto a = list.Insert("a");
    const auto b = list.Insert("b");
    ASSERT_TRUE(list.Erase(a));
    EXPECT_FALSE(list.Contains(a));
    EXPECT_EQ(list.Find(a), nullptr);
    EXPECT_FALSE(list.Erase(a)) << "a second erase of the same handle is refused";

    const auto c = list.Insert("c");
    EXPECT_EQ(c.index, a.index) << "the freed slot is reused";
    // Same index, different handle: a handle carries more than the slot number, which is how a
    // stale one is told from its successor.
    EXPECT_NE(c, a);
    EXPECT_FALSE(list.Contains(a)) << "the old handle must not reach the record that took its slot";
    EXPECT_FALSE(list.Erase(a));
    ASSERT_NE(list.Find(c), nullptr);
    EXPECT_EQ(*list.Find(c), "c");
    EXPECT_EQ(*list.Find(b), "b");
    EXPECT_EQ(list.HandleAt(c.index), c);
    EXPECT_FALSE(list.Contains(list.HandleAt(99))) << "a number past the end names nothing";
    EXPECT_EQ(list.size(), 2u);
    // Three inserts used two slots, since "c" went into the one "a" had left.
    EXPECT_EQ(list.slotCount(), 2u);
}

TEST(SlotListTest, FreedSlotsAreReusedLastFreedFirstAndReleaseTheirRecordAtOnce) {
    SlotList<std::shared_ptr<int>> list;
    auto held = std::make_shared<int>(7);
    std::vector<SlotList<std::shared_ptr<int>>::Handle> h;
    for (int i = 0; i < 4; ++i)
        h.push_back(list.Insert(i == 2 ? held : std::make_shared<int>(i)));
    // One count for the local pointer and one for the record in slot 2.
    ASSERT_EQ(held.use_count(), 2);

    // Slot 1 is freed before slot 2, so the inserts below must get 2 first and then 1.
    list.EraseAt(h[1].index);
    list.EraseAt(h[2].index);
    EXPECT_EQ(held.use_count(), 1) << "the erase lets go of what the record held";
    EXPECT_EQ(list[h[2].index], nullptr) << "an erased slot reads as an empty record";
    // If this freed the slot a second time, two later inserts could be given the same slot.
    list.EraseAt(h[2].index);  // not live: left alone
    EXPECT_EQ(list.size(), 2u);

    EXPECT_EQ(list.Insert().index, h[2].index);
    EXPECT_EQ(list.Insert().index, h[1].index);
    EXPECT_EQ(list.Insert().index, 4u) << "no free slot left: a new one";
}

TEST(SlotListTest, AWalkSurvivesErasesAndInsertsMadeDuringIt) {
    SlotList<std::string> list;
    std::vector<SlotList<std::string>::Handle> h;
    for (const char* s : {"a", "b", "c", "d", "e"})
        h.push_back(list.Insert(s));
    list.Erase(h[1]);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"a", "c", "d", "e"}));

    std::vector<std::string> seen;
    for (auto it = list.begin(); it != list.end(); ++it) {
        // A copy, because the record is erased below while s is still needed for the last
        // comparison.
        const std::string s = *it;
        seen.push_back(s);
        if (s == "c") {
            // The iterator stays usable after its own record is erased and then steps on to the
            // next live slot.
            list.EraseAt(it.index());  // the current one
            list.Erase(h[3]);          // one ahead ("d"): skipped
            list.Insert("d2");         // takes the slot "d" left, ahead of the walk: visited
            for (int i = 0; i < 64; ++i)
                list.Insert("x");  // slots 2 and 1 behind the walk, then new ones: the storage moves
        }
        // The first "x" ahead of the walk follows "e". Stopping there keeps the expected list
        // short.
        if (s == "x") break;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c", "d2", "e", "x"}));
    // Four live records, minus "c" and "d", plus "d2" and 64 times "x": 4 - 2 + 1 + 64 = 67.
    EXPECT_EQ(list.size(), 67u);
}

}  // namespace
}  // namespace ff
