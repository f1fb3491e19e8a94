#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

// Each component below makes the engine system it needs when it comes on, so a scene decides
// which system is made first; it must not decide the order they run in.
std::string SceneWith(std::vector<std::string> components, bool reversed) {
    if (reversed) std::reverse(components.begin(), components.end());
    std::string objects;
    for (const std::string& c : components)
        objects += std::string(objects.empty() ? "" : ", ") + R"({"name": ")" + c +
                   R"(", "components": [{"type": ")" + c + R"("}]})";
    return R"({"objects": [)" + objects + "]}";
}

TEST(SystemOrderTest, ScenesThatMentionComponentsInOppositeOrdersRunTheSystemsInTheSameOrder) {
    const std::vector<std::string> components{"Animation",   "ParticleSystem", "BoxCollider",
                                              "AudioSource", "NavMeshAgent",   "Camera"};
    std::vector<std::string> orders[2];
    for (bool reversed : {false, true}) {
        HeadlessWorld w;
        w.AddScene("Systems", SceneWith(components, reversed));
        ASSERT_TRUE(w.Load("Systems")) << w.errors();
        w.Step();
        orders[reversed] = w.world().systemNames();
    }
    EXPECT_EQ(orders[0], orders[1]);
    // Those systems as the frame comment in World.h lists them, whatever else is there.
    const std::vector<std::string> listed{"navigation", "animation", "particles",
                                          "physics",    "audio",     "cameras"};
    std::vector<std::string> made;
    for (const std::string& n : orders[0])
        if (std::find(listed.begin(), listed.end(), n) != listed.end()) made.push_back(n);
    EXPECT_EQ(made, listed);
}

}  // namespace
}  // namespace ff
