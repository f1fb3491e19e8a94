/*
 * These tests load small scenes written inline as JSON into a headless world and read the results
 * back through the RenderSettings facade, the current settings object and the log. The first
 * follows one world through three loads, with edits from code between them, so the order of the
 * steps matters: each check depends on what the previous load or setter left behind. The second
 * feeds in values out of range and expects the load to fail with a message for each.
 */
#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "engine/render/SceneEnvironment.h"
#include "engine/render/SceneRenderSettings.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace ff {
namespace {

// A scene's environment component sets the fog as it loads; a scene without one brings the
// defaults back, and game code changes it through the facade in between.
TEST(EnvironmentTest, SceneSetsFogAndTheNextSceneResetsIt) {
    HeadlessWorld w(InlineAssetsOnly());
    w.AddScene("Foggy",
               R"({"objects": [{"name": "Env", "components": [{"type": "SceneEnvironment", "fields": {
        "fog": true, "fogStartDistance": 10, "fogEndDistance": 50, "fogColor": "#336699",
        "ambientLight": [0.4, 0.4, 0.4]}}]}]})");
    w.AddScene("Clear", R"({"objects": [{"name": "Nothing"}]})");
    ASSERT_TRUE(w.Load("Foggy")) << w.errors();
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::Linear);
    EXPECT_EQ(RenderSettings::fogStartDistance(), 10);
    EXPECT_EQ(RenderSettings::fogEndDistance(), 50);
    // The blue byte 0x99 is 153, and 153 / 255 is 0.6.
    EXPECT_NEAR(RenderSettings::fogColor().b, 0x99 / 255.0f, 1e-5f);
    EXPECT_EQ(RenderSettings::ambientLight(), (Color{0.4f, 0.4f, 0.4f, 1}));

    // The reference is kept across the setters below, which shows that they write to this same
    // object and not to a copy.
    const SceneRenderSettings& s = RenderSettings::current();
    EXPECT_EQ(s.FogFactor(5), 1);
    // Linear fog from 10 to 50 at distance 30 leaves (50 - 30) / (50 - 10) = 0.5; nearer than 10
    // it is 1, beyond 50 it is 0.
    EXPECT_NEAR(s.FogFactor(30), 0.5f, 1e-6f);
    EXPECT_EQ(s.FogFactor(80), 0);

    RenderSettings::SetFogStartDistance(20);
    RenderSettings::SetFogColor(Color::red);
    EXPECT_EQ(s.fogStartDistance, 20);

    ASSERT_TRUE(w.Load("Clear")) << w.errors();
    EXPECT_FALSE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogStartDistance(), 0);
    EXPECT_EQ(RenderSettings::current().FogFactor(1000), 1) << "no fog: nothing fades";

    ASSERT_TRUE(w.Load("Foggy")) << w.errors();
    EXPECT_EQ(RenderSettings::fogStartDistance(), 10) << "the scene's own values, not the edited ones";
}

TEST(EnvironmentTest, BadEnvironmentAndLightValuesAreLoadErrors) {
    HeadlessWorld w(InlineAssetsOnly());
    w.AddScene("Bad", R"({"objects": [
        {"name": "Env", "components": [{"type": "SceneEnvironment", "fields": {"fogStartDistance": 50, "fogEndDistance": 10}}]},
        {"name": "Lamp", "components": [{"type": "Light", "fields": {"type": "Spot", "spotAngle": 0, "intensity": -1}}]},
        {"name": "Sun", "components": [{"type": "Light", "fields": {"type": "Sunny"}}]}
    ]})");
    // Load returns just false; the reasons have to be looked up in the log, and one failed load
    // reports the problems of several objects.
    EXPECT_FALSE(w.Load("Bad"));
    for (const char* text :
         {"fogEndDistance (10.000000) must not lie before fogStartDistance",
          "spotAngle must lie between 0 and 180", "intensity must not be negative", "Sunny"})
        EXPECT_TRUE(w.log().Contains(text)) << text << "\n" << w.errors();
}

}  // namespace
}  // namespace ff
