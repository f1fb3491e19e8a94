#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/core/PrefKeys.h"
#include "game/store/SaberLightSelection.h"
#include "game/store/UpgradePlayerStat.h"
#include "game/store/WolfSelection.h"
#include "game/store/playerStoreManager.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

struct Screen {
    HeadlessWorld hw;
    Screen(const std::string& json, int cash = 0) {
        hw.world().prefs().SetInt(keys::Cash, cash);
        hw.AddScene("StoreTest", json);
        EXPECT_TRUE(hw.Load("StoreTest")) << hw.errors();
    }
    bool Active(const std::string& path) { return hw.Find(path)->activeSelf(); }
    int Pref(std::string_view key) { return hw.world().prefs().GetInt(key); }
    bool Logged(const std::string& line) { return hw.log().Contains(line); }
};

// Items claims three hunters but the records name two, one bar is missing, the next arrow has
// no button and the hud field is empty: each is said, and the rest of the store works.
const char* kCharacterStore = R"({"objects": [
    {"name": "Camera", "position": [0, 2, -15], "components": [{"type": "Camera"}]},
    {"name": "Store", "components": [{"type": "WolfSelection", "fields": {
        "UseLoading": "yes", "totalCashText": "/Cash", "PriceText": "/Price",
        "buyButton": "/Buy", "selectButton": "/Select", "NECMessage": "/NEC", "ConfirmBuy": "/Confirm",
        "nextButton": "/Next", "previousButton": "/Previous", "StoreCamera": "/Camera", "cameraOffset": [0, 1, 0],
        "Items": 3, "specsSlider": ["/Bar0", "/Bar1"], "Play": "/Play",
        "ModelSpecs": [{"Speed": 50, "Price": 0, "itemPos": [0, 0, 0]},
                       {"Speed": 100, "Price": 750, "itemPos": [10, 0, 0]}]}}]},
    {"name": "Cash", "components": [{"type": "Text"}]},
    {"name": "Price", "components": [{"type": "Text"}]},
    {"name": "Buy", "active": false}, {"name": "Select"},
    {"name": "NEC", "active": false}, {"name": "Confirm", "active": false},
    {"name": "Next"}, {"name": "Previous", "components": [{"type": "Button"}]},
    {"name": "Bar0", "components": [{"type": "Image", "fields": {"fillAmount": 0}}]},
    {"name": "Bar1", "components": [{"type": "Image", "fields": {"fillAmount": 0}}]},
    {"name": "Play", "components": [{"type": "Button"}]}]})";

TEST(StoreBadDataTest, ACharacterStoreWithBadDataSaysSoAndKeepsWorking) {
    Screen s(kCharacterStore, 750);
    WolfSelection& store = *s.hw.Get<WolfSelection>("/Store");
    EXPECT_TRUE(s.Logged("Items is 3 but ModelSpecs has 2 records")) << s.hw.errors();
    EXPECT_TRUE(s.Logged("specsSlider names 2 bars")) << s.hw.errors();
    EXPECT_TRUE(s.Logged("'/Next' (the field 'nextButton') has no Button")) << s.hw.errors();
    EXPECT_FALSE(s.Active("/Play"));

    store.Next();
    store.Next();  // past the last record: stays
    EXPECT_EQ(store.arrayIndex, 1);
    EXPECT_EQ(s.hw.Get<Text>("/Price")->text, "750");
    // Each frame closes its duration's share of the way to the figure, 100 of 100.
    Image& bar = *s.hw.Get<Image>("/Bar0");
    const float before = bar.fillAmount;
    s.hw.Step(0.1, 10);
    EXPECT_NEAR(bar.fillAmount, 1 - (1 - before) * std::pow(0.9f, 10.0f), 1e-4f);
    // A long frame takes the camera the whole way (its share is capped at all of it).
    s.hw.Step(0.25);
    const Vector3 target = Vector3(10, 0, 0) - 15 * Vector3(0, 0, 1) + Vector3(0, 1, 0);
    EXPECT_LT(Vector3::Distance(s.hw.Find("/Camera")->transform().position(), target), 1e-4f);

    store.Buy();
    EXPECT_TRUE(s.Active("/Confirm"));
    EXPECT_TRUE(s.Logged("the field 'hud' is empty")) << s.hw.errors();
    // Something spent the coins while the panel was open: the store refuses, as Buy would.
    s.hw.world().prefs().SetInt(keys::Cash, 100);
    store.Yes();
    EXPECT_TRUE(s.Active("/NEC"));
    EXPECT_FALSE(s.Active("/Confirm"));
    EXPECT_EQ(s.Pref(keys::Cash), 100);
    EXPECT_FALSE(s.hw.world().prefs().HasKey(keys::ItemIndex(1)));  // written by a purchase only

    // Without a loading screen in the scene the level still opens, at once.
    store.Next_Scene();
    EXPECT_TRUE(s.hw.world().scenes().loadPending());
    EXPECT_TRUE(s.Logged("no loading screen in the scene")) << s.hw.errors();
}

// A saber button bound to a saber without a record is refused; the one on show stays.
TEST(StoreBadDataTest, ASaberButtonOutsideTheRecordsIsRefused) {
    Screen s(R"({"objects": [{"name": "Store", "components": [{"type": "SaberLightSelection", "fields": {
        "arrayIndex": 1, "ModelSpecs": [{"Price": 0}, {"Price": 10}]}}]}]})");
    SaberLightSelection& store = *s.hw.Get<SaberLightSelection>("/Store");
    for (int bad : {2, -1}) {
        store.SelectWeapon(bad);
        EXPECT_EQ(store.arrayIndex, 1);
    }
    EXPECT_EQ(s.hw.log().Count("a saber button chose saber"), 2u);
    // With UseLoading no, select loads the level at once (the request is applied next frame).
    store.UseLoading = UseLoading::no;
    store.Select();
    EXPECT_TRUE(s.hw.world().scenes().loadPending());
    EXPECT_FALSE(s.Logged("no loading screen"));
}

// Guns of the swipe store, with the labels given: one gun alone, or a second whose label
// does not hold a whole number of coins.
std::string GunStore(const std::string& secondLabel) {
    const bool two = !secondLabel.empty();
    return std::string(R"({"objects": [
        {"name": "Store", "components": [{"type": "playerStoreManager", "fields": {
            "itemSwipe": ["/Card0")") + (two ? R"(, "/Card1")" : "") + R"(],
            "ModelSwipe": ["/Model0")" + (two ? R"(, "/Model1")" : "") + R"(],
            "buy_button": "/Buy", "select_button": "/Equip", "selected_button": "/Equipped",
            "NECMessage": "/NEC", "ConfirmBuy": "/Confirm",
            "FirstProperty": "/Bar", "SecondProperty": "/Bar", "ThirdProperty": "/Bar",
            "FirstValues": [1, 2], "SecondValues": [1, 2], "ThirdValues": [1, 2],
            "ItemPrices": ["/Card0/Price", "/Card1/Price"], "ItemPricesImages": ["/Card0/Coin", "/Card1/Coin"],
            "next_button": "/Next", "prev_button": "/Previous", "totalCashText": "/Cash"}}]},
        {"name": "Card0", "children": [{"name": "Price", "components": [{"type": "Text", "fields": {"text": "0"}}]},
                                       {"name": "Coin"}]},
        {"name": "Card1", "children": [{"name": "Price", "components": [{"type": "Text", "fields": {"text": ")" +
           secondLabel + R"("}}]}, {"name": "Coin"}]},
        {"name": "Model0"}, {"name": "Model1"},
        {"name": "Buy"}, {"name": "Equip"}, {"name": "Equipped"}, {"name": "NEC", "active": false},
        {"name": "Confirm", "active": false}, {"name": "Next"}, {"name": "Previous"},
        {"name": "Bar", "components": [{"type": "Slider", "fields": {"maxValue": 10}}]},
        {"name": "Cash", "components": [{"type": "Text"}]}]})";
}

TEST(StoreBadDataTest, TheSwipeStoreWithOneGunOrAnUnreadablePriceSellsNothingAmiss) {
    {
        Screen s(GunStore(""), 500);
        EXPECT_FALSE(s.Active("/Next"));
        EXPECT_FALSE(s.Active("/Previous"));
    }
    for (const char* label : {"12 coins", "-5", "99999999999"}) {
        SCOPED_TRACE(label);
        Screen s(GunStore(label), 500);
        playerStoreManager& store = *s.hw.Get<playerStoreManager>("/Store");
        store.BtnController("Next");
        EXPECT_EQ(store.arrayIndex, 1);
        EXPECT_EQ(store.ItemPrice, -1);
        EXPECT_TRUE(s.Logged("not a whole number of coins")) << s.hw.errors();
        store.BtnController("Buy");
        EXPECT_FALSE(s.Active("/Confirm"));
        EXPECT_FALSE(s.Active("/NEC"));
        EXPECT_FALSE(store.confirmation);
        store.YNButton("Yes");
        EXPECT_EQ(s.Pref(keys::Cash), 500);
        EXPECT_EQ(s.Pref(keys::BuyItem(1)), 0);
    }
}

// Yes without a Buy that found the coins only closes the panel; one whose coins went since
// is refused with the not-enough-coins message.
TEST(StoreBadDataTest, TheSwipeStoreSellsOnlyWhatABuyConfirmed) {
    Screen s(GunStore(" 300 "), 500);
    playerStoreManager& store = *s.hw.Get<playerStoreManager>("/Store");
    store.BtnController("Next");
    EXPECT_EQ(store.ItemPrice, 300);  // spaces around the digits are fine
    s.hw.Find("/Confirm")->SetActive(true);
    store.YNButton("Yes");
    EXPECT_FALSE(s.Active("/Confirm"));
    EXPECT_EQ(s.Pref(keys::Cash), 500);

    store.BtnController("Buy");
    ASSERT_TRUE(store.confirmation);
    s.hw.world().prefs().SetInt(keys::Cash, 299);
    store.YNButton("Yes");
    EXPECT_FALSE(s.Active("/Confirm"));
    EXPECT_TRUE(s.Active("/NEC"));
    EXPECT_FALSE(store.confirmation);
    EXPECT_EQ(s.Pref(keys::Cash), 299);
    EXPECT_EQ(s.Pref(keys::BuyItem(1)), 0);
}

// The skin of the equipped item dresses each renderer named; an empty renderer or material
// costs that part only, and an item without a skin leaves the character as it was.
TEST(StoreBadDataTest, ASkinDressesWhatItCanAndAMissingSkinIsSaid) {
    const struct {
        int equipped;
        const char* body;
        const char* gun;
        const char* said;
    } cases[] = {
        {0, "store/skins/Ranger/Shirt", "store/skins/Ranger/Gun", "the renderer WolfBody_LOD1 is empty"},
        {1, "store/skins/Scout/Shirt", "store/materials/Floor", "the material WolfClaws of skin 1 is empty"},
        {2, "store/materials/Floor", "store/materials/Floor", "no skin for the equipped item 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.equipped);
        HeadlessWorld w;
        w.world().prefs().SetInt(keys::EquipedItem, c.equipped);
        w.AddScene("SkinTest", R"({"objects": [{"name": "Player",
            "components": [{"type": "UpgradePlayerStat", "fields": {
                "WolfBody_LOD0": "/Player/Body", "WolfClaws": "/Player/Gun",
                "playerSkins": [{"WolfBody_LOD0": "store/skins/Ranger/Shirt", "WolfClaws": "store/skins/Ranger/Gun"},
                                {"WolfBody_LOD0": "store/skins/Scout/Shirt"}]}}],
            "children": [
                {"name": "Body", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": ["store/materials/Floor"]}}]},
                {"name": "Gun", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": ["store/materials/Floor"]}}]}]}]})");
        ASSERT_TRUE(w.Load("SkinTest")) << w.errors();
        EXPECT_EQ(w.Get<MeshRenderer>("/Player/Body")->sharedMaterial()->id(), c.body);
        EXPECT_EQ(w.Get<MeshRenderer>("/Player/Gun")->sharedMaterial()->id(), c.gun);
        EXPECT_TRUE(w.log().Contains(c.said)) << w.errors();
        EXPECT_EQ(w.Get<UpgradePlayerStat>("/Player")->UpgradeValue, c.equipped);
    }
}

}  // namespace
}  // namespace ff::game
