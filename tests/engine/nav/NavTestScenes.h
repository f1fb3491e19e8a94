#pragma once

// Small levels the navigation tests load: a 30 m floor, optionally with a wall across it.

#include <string>

#include "engine/nav/NavMeshGeometry.h"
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

// A 20 m floor with a 6 m patch of area 3 in the middle, from x -3 to 3 and z -3 to 3.
inline NavMeshGeometry PatchedFloor() {
    NavMeshGeometry g;
    g.AddFloor({-6.5f, 0, 0}, 7, 20);
    g.AddFloor({6.5f, 0, 0}, 7, 20);
    g.AddFloor({0, 0, 6.5f}, 6, 7);
    g.AddFloor({0, 0, -6.5f}, 6, 7);
    g.AddFloor({0, 0, 0}, 6, 6, 3);
    return g;
}

}  // namespace ff::navtest
