#pragma once

// Small levels the navigation tests load: a 30 m floor, optionally with a wall across it.

#include <string>

#include "tests/support/HeadlessWorld.h"

namespace ff::navtest {

inline HeadlessWorld::Options Isolated() {
    HeadlessWorld::Options o;
    o.loadLibraries = false;
    return o;
}

// A floor with its top at y = 0 from -15 to 15 on x and z; with `wall`, a wall 16 m wide and
// 1 m thick across the middle (x -8..8, z -0.5..0.5), and a walker at (0, 0, -6).
inline std::string Level(bool wall, const std::string& walkerFields = "{}", const std::string& extra = "") {
    std::string s = R"({"objects": [
        {"name": "Level", "components": [{"type": "NavMeshStatic"}], "children": [
            {"name": "Ground", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]})";
    if (wall)
        s += R"(,
            {"name": "Wall", "position": [0, 1, 0],
             "components": [{"type": "BoxCollider", "fields": {"size": [16, 2, 1]}}]})";
    s += R"(]},
        {"name": "Walker", "position": [0, 0, -6],
         "components": [{"type": "NavMeshAgent", "fields": )" +
         walkerFields + "}]}" + extra + "]}";
    return s;
}

}  // namespace ff::navtest
