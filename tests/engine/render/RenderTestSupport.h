#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {

// Render tests bring their own assets inline, so the game's library never changes them.
inline HeadlessWorld::Options InlineAssetsOnly() {
    HeadlessWorld::Options o;
    o.loadLibraries = false;
    return o;
}

inline void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// True when one of the problems contains the text.
inline bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const auto& p : problems)
        if (p.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace ff
