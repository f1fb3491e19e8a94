#include <gtest/gtest.h>

#include "game/ads/MobAdsNetwork.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// Two scenes in a row that both carry a hub: the first hub stays, the second is gone before
// it takes part in a frame.
TEST(MobAdsNetworkTest, TheFirstHubSurvivesSceneLoadsAndALaterOneDestroysItself) {
    HeadlessWorld w;
    w.AddScene("WithHub", R"({"objects": [{"name": "Ads", "components": [{"type": "MobAdsNetwork"}]}]})");
    ASSERT_TRUE(w.Load("WithHub")) << w.errors();
    MobAdsNetwork* first = MobAdsNetwork::instance.get();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(w.Load("WithHub")) << w.errors();
    EXPECT_EQ(MobAdsNetwork::instance.get(), first);
    EXPECT_EQ(w.world().FindObjectsOfType<MobAdsNetwork>(true).size(), 1u);
    EXPECT_EQ(first->gameObject().scene(), &w.world().persistentScene());
    EXPECT_EQ(w.errors(), "");
}

}  // namespace
}  // namespace ff::game
