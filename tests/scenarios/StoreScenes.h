#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessWorld.h"

// What the store scenario tests share: a store scene opened on a save with a balance, and
// reading and pressing its widgets by path.
namespace ff::game::storetest {

// A store scene opened on a save holding `cash` coins.
inline void Open(HeadlessWorld& w, std::string_view scene, int cash = 0) {
    if (cash != 0) w.world().prefs().SetInt("Cash", cash);
    ASSERT_TRUE(w.Load(std::string(scene))) << w.errors();
    w.Step();
}

inline bool Active(HeadlessWorld& w, std::string_view path) {
    GameObject* go = w.Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go != nullptr && go->activeInHierarchy();
}

// Presses the button as a click would, then lets a frame pass.
inline void Press(HeadlessWorld& w, std::string_view path) {
    Button* b = w.Get<Button>(path);
    ASSERT_NE(b, nullptr) << path;
    EXPECT_TRUE(b->Press()) << path;
    w.Step();
}

inline std::string TextAt(HeadlessWorld& w, std::string_view path) {
    Text* t = w.Get<Text>(path);
    return t != nullptr ? t->text : "(none)";
}

inline int Pref(HeadlessWorld& w, std::string_view key) {
    return w.world().prefs().GetInt(key);
}

}  // namespace ff::game::storetest
