/*
 * Feeds JSON text for libraries, prefabs, scenes and build lists to the asset loader and checks
 * the live objects that come out. The loading tests build a HeadlessWorld, register text through
 * its Add calls or write files into a temporary folder, load a scene by name, then look objects up
 * by path and compare fields and reference targets. Libraries and prefabs are in place before the
 * scene that uses them is loaded, and folder files are written before the world is constructed,
 * because its log is examined straight after construction. The prefab tests rest on the difference
 * between a template, which stays asleep, and its copies, whose internal references must point
 * into the copy itself. Failing loads are checked through their messages, and the last test covers
 * layer names and bit masks without a world.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/data/Layers.h"
#include "tests/engine/data/DataTestTypes.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

// The material names a texture that is listed after it, so loading this also exercises a forward
// reference between assets. The mesh entry has no "fields" at all, which must be accepted.
constexpr const char* kLibrary = R"({"assets": [
    {"id": "materials/Red", "kind": "SampleMaterial", "fields": {"color": "#FF0000", "texture": "textures/Stone"}},
    {"id": "textures/Stone", "kind": "SampleTexture", "fields": {"width": 64}},
    {"id": "meshes/Tri", "kind": "SampleMesh"}
]})";

// Compares with a tolerance because positions, and angles above all, may pick up rounding on their
// way through the transform. The checks are non-fatal, so one call can report several wrong axes.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(SceneLoadTest, EveryValueKindIsSet) {
    HeadlessWorld w(TestAssets());
    // An empty result means the library was accepted without complaint. Stopping here keeps a
    // broken library from showing up later as puzzling reference failures.
    ASSERT_TRUE(w.AddLibrary("library/test.json", kLibrary).empty());
    // The two objects spell the same kinds of value in different ways. K uses a layer name, a hex
    // colour with alpha, an enum name and a four-number rotation; L uses a layer number, a
    // three-number colour, the enum's number and a three-number rotation. The count is the lowest
    // 32-bit int, so a parser that negates after reading the digits as an int would overflow.
    w.AddScene("Kinds", R"({"objects": [{
        "name": "K", "tag": "Player", "layer": "UI", "position": [1, 2, 3], "rotation": [0, 90, 0],
        "scale": [2, 2, 2],
        "components": [{"type": "SampleKinds", "fields": {
            "enabled": false, "flag": true, "count": -2147483648, "speed": 2.5, "title": "hi",
            "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [0, 0, 0.7071068, 0.7071068],
            "tint": "#336699CC", "size": "Large", "numbers": [3, 1, 2],
            "stats": {"hp": 10, "armor": 0.5, "skin": "materials/Red"},
            "waves": [{"hp": 1}, {"hp": 2, "skin": null}],
            "material": "materials/Red"}}]
    }, {"name": "L", "layer": 4, "active": false,
        "components": [{"type": "SampleKinds", "fields": {"size": 5, "tint": [0.5, 0.25, 1], "turn": [90, 0, 0]}}]}
    ]})");
    ASSERT_TRUE(w.Load("Kinds")) << w.errors();

    GameObject* go = w.Find("/K");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->tag(), "Player");
    // The layer was written as "UI" in the scene and must arrive as its index, 5.
    EXPECT_EQ(go->layer(), 5);
    ExpectNear(go->transform().localPosition(), {1, 2, 3});
    ExpectNear(go->transform().localEulerAngles(), {0, 90, 0});
    ExpectNear(go->transform().localScale(), {2, 2, 2});

    auto* k = w.Get<SampleKinds>("/K");
    ASSERT_NE(k, nullptr);
    EXPECT_FALSE(k->enabled());
    EXPECT_TRUE(k->flag);
    // Written as a subtraction because 2147483648 does not fit in a 32-bit int, so negating that
    // literal would give an expression of a wider type.
    EXPECT_EQ(k->count, -2147483647 - 1);
    EXPECT_FLOAT_EQ(k->speed, 2.5f);
    EXPECT_EQ(k->title, "hi");
    EXPECT_EQ(k->v2, (Vector2{1, 2}));
    EXPECT_EQ(k->v3, (Vector3{1, 2, 3}));
    EXPECT_EQ(k->v4, (Vector4{1, 2, 3, 4}));
    // Four numbers are taken as x, y, z, w as they stand. Here z and w are both sin 45° = cos 45°,
    // a turn of 90 degrees about z.
    EXPECT_NEAR(k->turn.z, 0.7071068f, 1e-5f);
    EXPECT_NEAR(k->turn.w, 0.7071068f, 1e-5f);
    // Hex pairs are scaled by 255: 0x33 is 51, giving 0.2, and the fourth pair 0xCC is 204, giving
    // an alpha of 0.8.
    EXPECT_NEAR(k->tint.r, 0x33 / 255.0f, 1e-5f);
    EXPECT_NEAR(k->tint.a, 0xCC / 255.0f, 1e-5f);
    EXPECT_EQ(k->size, SampleSize::Large);
    EXPECT_EQ(k->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(k->stats.hp, 10);
    EXPECT_FLOAT_EQ(k->stats.armor, 0.5f);
    // Fetched through the registry so that the pointer comparisons below prove sharing: the field
    // inside the nested struct and the component's own field must both hold this one asset, not
    // copies of it.
    auto* red = w.assets().Get<SampleMaterial>("materials/Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(k->stats.skin.get(), red);
    ASSERT_EQ(k->waves.size(), 2u);
    // The second list element sets hp and an explicit null skin, which has to be accepted as an
    // empty reference and not reported as a missing asset.
    EXPECT_EQ(k->waves[1].hp, 2);
    EXPECT_STREQ(k->waves[1].skin.label(), "SampleStats.skin");  // an empty one names its field
    EXPECT_EQ(k->material.get(), red);

    // The library asset got its fields (the reference in any order) and was prepared once.
    EXPECT_EQ(red->color, Color::red);
    ASSERT_TRUE(red->texture);
    EXPECT_EQ(red->texture->width, 64);
    EXPECT_EQ(red->prepared, 1);

    GameObject* l = w.Find("/L");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->layer(), 4);
    EXPECT_FALSE(l->activeSelf());
    auto* lk = l->GetComponent<SampleKinds>();
    // The scene gave the number 5 here, and it must select the same enumerator as the name "Large"
    // did for K.
    EXPECT_EQ(lk->size, SampleSize::Large);
    // A colour of three numbers gets an alpha of 1. Exact comparison works because 0.5, 0.25 and 1
    // have exact float values.
    EXPECT_EQ(lk->tint, (Color{0.5f, 0.25f, 1, 1}));
    // Three numbers are Euler angles in degrees. The angle between the two rotations is compared,
    // not the components, since a quaternion and its negation describe the same rotation.
    EXPECT_NEAR(Quaternion::Angle(lk->turn, Quaternion::Euler(90, 0, 0)), 0, 1e-3f);
}

TEST(SceneLoadTest, ReferencesResolveToObjectsComponentsAndAssets) {
    HeadlessWorld w(TestAssets());
    ASSERT_TRUE(w.AddLibrary("library/test.json", kLibrary).empty());
    // This prefab shares its name with a scene object below, but the references tell them apart: a
    // leading slash starts a path in the scene, while "prefabs/Lamp" is an asset id.
    w.AddPrefab("prefabs/Lamp", R"({"object": {"name": "Lamp", "components": [{"type": "SampleLight"}]}})");
    // Links point forwards and backwards in the file.
    w.AddScene("Refs", R"({"objects": [
        {"name": "Links", "components": [{"type": "SampleLinks", "fields": {
            "object": "/World/Lamp", "target": "/World/Lamp", "light": "/World/Lamp#1",
            "material": "materials/Red", "prefab": "prefabs/Lamp",
            "lights": ["/World/Lamp", null, "/World/Lamp#1", "prefabs/Lamp"]}}]},
        {"name": "World", "children": [{"name": "Lamp",
            "components": [{"type": "SampleLight", "fields": {"intensity": 1}},
                           {"type": "SampleLight", "fields": {"intensity": 2}}]}]}
    ]})");
    ASSERT_TRUE(w.Load("Refs")) << w.errors();
    auto* links = w.Get<SampleLinks>("/Links");
    GameObject* lamp = w.Find("/World/Lamp");
    ASSERT_NE(links, nullptr);
    ASSERT_NE(lamp, nullptr);
    // Taken in component order, so index 0 is the light of intensity 1 and index 1 the light of
    // intensity 2. The size check guards the indexing below.
    std::vector<SampleLight*> lights = lamp->GetComponents<SampleLight>();
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(links->object.get(), lamp);
    // The same path text yields different things depending on the field's type: the object itself
    // above, its transform here, and one of its lights below.
    EXPECT_EQ(links->target.get(), &lamp->transform());
    // The number after # counts from zero among components of the field's type, so "#1" is the
    // second light. Without a suffix the first one is taken, as lights[0] shows further down.
    EXPECT_EQ(links->light.get(), lights[1]);
    EXPECT_EQ(links->material.get(), w.assets().Find("materials/Red"));
    GameObject* prefab = w.assets().Prefab("prefabs/Lamp");
    ASSERT_NE(prefab, nullptr);
    // The reference must lead to the stored template itself; a link to a prefab does not put a
    // copy in the scene.
    EXPECT_TRUE(prefab->isTemplate());
    EXPECT_EQ(links->prefab.get(), prefab);
    ASSERT_EQ(links->lights.size(), 4u);
    EXPECT_EQ(links->lights[0].get(), lights[0]);
    // A null in a list keeps its place, so later entries do not shift, and the empty slot is
    // labelled with the list's field name.
    EXPECT_FALSE(links->lights[1]);
    EXPECT_STREQ(links->lights[1].label(), "SampleLinks.lights");
    EXPECT_EQ(links->lights[2].get(), lights[1]);
    EXPECT_EQ(links->lights[3].get(), prefab->GetComponent<SampleLight>());  // a prefab's component
    // Unset references still name their field.
    HeadlessWorld other(TestAssets());
    other.AddScene("Empty", R"({"objects": [{"name": "E", "components": [{"type": "SampleLinks"}]}]})");
    ASSERT_TRUE(other.Load("Empty")) << other.errors();
    EXPECT_STREQ(other.Get<SampleLinks>("/E")->light.label(), "SampleLinks.light");
}

// Enough siblings that the path tables and the parsed file take the loader's large blocks;
// every object names another (forwards and back), some by names too long to sit in the index,
// and looks ahead over paths that are bad or not references at all.
TEST(SceneLoadTest, ReferencesAmongManySiblingsFindTheirObjects) {
    HeadlessWorld w(TestAssets());
    // The multiplier 7919 shares no factor with 40000, so the target formula gives each object a
    // different target. It never gives an object itself, because i * 7918 + 1 is odd and so cannot
    // be a multiple of 40000. The largest product is about 317 million, which fits even where long
    // has 32 bits.
    constexpr long kCount = 40000;
    // Each third name is long and the rest are short, so both lengths occur among the looked-up
    // paths. The number keeps siblings unique, which the path lookups depend on.
    auto name = [](long i) { return (i % 3 == 0 ? "ALongerNameThanMost" : "O") + std::to_string(i); };
    // Builds the whole scene text. With bad set, the objects 1, 1001, 2001 and so on up to 39001
    // also get a list of four unresolvable lights, while their "object" field stays valid.
    auto scene = [&](bool bad) {
        std::string list;
        for (long i = 0; i < kCount; ++i) {
            const long target = (i * 7919 + 1) % kCount;
            list += std::string(i > 0 ? "," : "") + R"({"name": ")" + name(i) +
                    R"(", "components": [{"type": "SampleLinks", "fields": {"object": "/)" + name(target) +
                    '"' + (bad && i % 1000 == 1 ? R"(, "lights": ["/", "//x", "/Nowhere/x", "#1"])" : "") +
                    "}}]}";
        }
        return R"({"objects": [)" + list + "]}";
    };
    w.AddScene("Bad", scene(true));
    ASSERT_FALSE(w.Load("Bad"));
    // Copied before the second load, so the checks below read the messages of the failed one.
    const std::string errors = w.errors();
    EXPECT_NE(errors.find("scenes/Bad.json: /O1, component SampleLinks, field 'lights[0]': '/' resolves to "
                          "nothing: the path has an empty name in it"),
              std::string::npos);
    // O39001 is the last object that carries bad entries, so finding its message shows that
    // reporting went on well past the first failure.
    EXPECT_NE(
        errors.find("/O39001, component SampleLinks, field 'lights[2]': '/Nowhere/x' resolves to nothing: "
                    "no object 'Nowhere' at the top of the file"),
        std::string::npos);
    // Without a leading slash the text is treated as an asset id, so "#1" is reported as a missing
    // asset and not as a bad path.
    EXPECT_NE(errors.find("field 'lights[3]': missing asset '#1'"), std::string::npos);
    // Bad entries must not spoil their neighbours: the valid "object" links in the same components
    // produce no message.
    EXPECT_EQ(errors.find("field 'object'"), std::string::npos);

    w.AddScene("Good", scene(false));
    // The message is cut to 2000 characters because a failure across 40000 objects could otherwise
    // flood the test output.
    ASSERT_TRUE(w.Load("Good")) << w.errors().substr(0, 2000);
    // The samples cover both directions and both name lengths: 0 points forward to 1 and 1 to
    // 7920, while 12345 points back to 56 and 39999 back to 32082.
    for (long i : {0L, 1L, 2L, 3L, 12345L, kCount - 1}) {
        const long target = (i * 7919 + 1) % kCount;
        auto* links = w.Get<SampleLinks>("/" + name(i));
        ASSERT_NE(links, nullptr) << i;
        ASSERT_NE(links->object.get(), nullptr) << i;
        EXPECT_EQ(links->object.get(), w.Find("/" + name(target))) << i;
        EXPECT_EQ(links->object->name(), name(target));
    }
}

// Paths inside a prefab start at its own root name, "/Coin". They must keep working when an
// instance is renamed or placed deeper in a scene. The two lights on Glow differ in intensity, so
// a test can tell which one a reference or override reached.
constexpr const char* kCoin = R"({"object": {
    "name": "Coin", "tag": "Coin", "position": [0, 1, 0],
    "components": [{"type": "SampleLinks", "fields": {"object": "/Coin/Body/Glow", "light": "/Coin/Body/Glow"}}],
    "children": [{"name": "Body", "children": [{"name": "Glow", "components": [
        {"type": "SampleLight", "fields": {"intensity": 1}},
        {"type": "SampleLight", "fields": {"intensity": 2}}]}]}]
}})";

TEST(PrefabTest, InstanceTakesOverridesExtraComponentsAndChildren) {
    HeadlessWorld w(TestAssets());
    w.AddPrefab("prefabs/Coin", kCoin);
    // Override paths are relative to the instance root, and an empty path means the root itself.
    // References in an override's fields are scene paths instead, so they use the instance's new
    // name, "/Coins/Coin1". The second instance changes nothing and therefore keeps the prefab's
    // name, "Coin".
    w.AddScene("Coins", R"({"objects": [
        {"name": "Coins", "children": [
            {"prefab": "prefabs/Coin", "name": "Coin1", "position": [5, 0, 0], "layer": "Water",
             "overrides": [{"path": "Body/Glow", "component": "SampleLight", "index": 1, "fields": {"intensity": 9}},
                           {"path": "", "component": "SampleLinks", "fields": {"light": "/Coins/Coin1/Body/Glow#1"}}],
             "components": [{"type": "SampleKinds", "fields": {"count": 7}}],
             "children": [{"name": "Extra"}]},
            {"prefab": "prefabs/Coin"}
        ]},
        {"name": "Picker", "components": [{"type": "SampleLinks", "fields": {
            "object": "/Coins/Coin1/Extra", "light": "/Coins/Coin/Body/Glow"}}]}
    ]})");
    ASSERT_TRUE(w.Load("Coins")) << w.errors();

    GameObject* coin1 = w.Find("/Coins/Coin1");
    GameObject* coin = w.Find("/Coins/Coin");
    ASSERT_NE(coin1, nullptr);
    ASSERT_NE(coin, nullptr);
    // The instance did not give a tag, so the prefab's tag comes through; the layer and position
    // it did give replace the prefab's values.
    EXPECT_EQ(coin1->tag(), "Coin");
    EXPECT_EQ(coin1->layer(), Layers::NameToLayer("Water"));
    ExpectNear(coin1->transform().localPosition(), {5, 0, 0});
    ExpectNear(coin->transform().localPosition(), {0, 1, 0});
    // Children added by the instance go after those of the prefab: Body is child 0 and Extra is
    // child 1.
    EXPECT_EQ(coin1->transform().GetChild(1)->gameObject().name(), "Extra");
    ASSERT_NE(coin1->GetComponent<SampleKinds>(), nullptr);
    EXPECT_EQ(coin1->GetComponent<SampleKinds>()->count, 7);

    auto glow1 = w.Find("/Coins/Coin1/Body/Glow")->GetComponents<SampleLight>();
    auto glow = w.Find("/Coins/Coin/Body/Glow")->GetComponents<SampleLight>();
    // The override named index 1, so the first light keeps its 1 and the second goes from 2 to 9.
    EXPECT_FLOAT_EQ(glow1[0]->intensity, 1);
    EXPECT_FLOAT_EQ(glow1[1]->intensity, 9);
    EXPECT_FLOAT_EQ(glow[1]->intensity, 2);  // the other copy and the template are untouched
    EXPECT_FLOAT_EQ(w.assets()
                        .Prefab("prefabs/Coin")
                        ->transform()
                        .Find("Body/Glow")
                        ->gameObject()
                        .GetComponents<SampleLight>()[1]
                        ->intensity,
                    2);

    // References inside the prefab point into each copy, not into the template.
    auto* links1 = coin1->GetComponent<SampleLinks>();
    auto* links = coin->GetComponent<SampleLinks>();
    EXPECT_EQ(links->object.get(), w.Find("/Coins/Coin/Body/Glow"));
    EXPECT_EQ(links->light.get(), glow[0]);
    EXPECT_EQ(links1->object.get(), w.Find("/Coins/Coin1/Body/Glow"));
    EXPECT_EQ(links1->light.get(), glow1[1]);  // overridden
    auto* picker = w.Get<SampleLinks>("/Picker");
    EXPECT_EQ(picker->object.get(), w.Find("/Coins/Coin1/Extra"));
    EXPECT_EQ(picker->light.get(), glow[0]);
    // The copies are awake; the template never is.
    EXPECT_EQ(links->awakes, 1);
    EXPECT_EQ(w.assets().Prefab("prefabs/Coin")->GetComponent<SampleLinks>()->awakes, 0);
}

TEST(PrefabTest, NestedPrefabsAndInstancesMadeInCode) {
    HeadlessWorld w(TestAssets());
    w.AddPrefab("prefabs/Coin", kCoin);
    // Pile nests two coins and changes one of them. The override leaves out "index" and so reaches
    // the first light, taking it from 1 to 4.
    w.AddPrefab("prefabs/Pile", R"({"object": {"name": "Pile", "children": [
        {"prefab": "prefabs/Coin", "name": "Top", "overrides": [
            {"path": "Body/Glow", "component": "SampleLight", "fields": {"intensity": 4}}]},
        {"prefab": "prefabs/Coin", "name": "Bottom"}],
        "components": [{"type": "SampleLinks", "fields": {"light": "/Pile/Top/Body/Glow", "prefab": "prefabs/Coin"}}]
    }})");
    w.AddScene("Piles",
               R"({"objects": [{"prefab": "prefabs/Pile", "name": "P1"}, {"prefab": "prefabs/Pile"}]})");
    ASSERT_TRUE(w.Load("Piles")) << w.errors();
    auto* p1 = w.Get<SampleLinks>("/P1");
    ASSERT_NE(p1, nullptr);
    SampleLight* top = w.Find("/P1/Top/Body/Glow")->GetComponent<SampleLight>();
    // The prefab wrote this link as "/Pile/Top/Body/Glow", yet it must lead into P1, whose root
    // was renamed by the scene.
    EXPECT_EQ(p1->light.get(), top);
    EXPECT_FLOAT_EQ(top->intensity, 4);
    EXPECT_FLOAT_EQ(w.Find("/P1/Bottom/Body/Glow")->GetComponent<SampleLight>()->intensity, 1);
    // The nested coin's own links point into its copy inside this pile.
    EXPECT_EQ(w.Find("/Pile/Top")->GetComponent<SampleLinks>()->object.get(), w.Find("/Pile/Top/Body/Glow"));
    // A prefab reference stays on the template, so code can make more copies from it.
    ASSERT_TRUE(p1->prefab);
    EXPECT_TRUE(p1->prefab->isTemplate());
    // Copies the template directly in code, without a scene load. Its internal link must be
    // redirected just as for instances in a scene file, and the copy has already woken once when
    // the call returns.
    GameObject* made = w.world().Instantiate(*p1->prefab);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetComponent<SampleLinks>()->object.get(),
              &made->transform().Find("Body/Glow")->gameObject());
    EXPECT_EQ(made->GetComponent<SampleLinks>()->awakes, 1);
}

// A spawner that names its own prefab gets its own copy, as a reference into the prefab would.
TEST(PrefabTest, PrefabNamingItselfRefersToEachCopy) {
    HeadlessWorld w(TestAssets());
    w.AddPrefab("prefabs/Self", R"({"object": {"name": "Self",
        "components": [{"type": "SampleLinks", "fields": {"prefab": "prefabs/Self"}}]}})");
    w.AddScene(
        "S",
        R"({"objects": [{"prefab": "prefabs/Self", "name": "One"}, {"prefab": "prefabs/Self", "name": "Two"}]})");
    ASSERT_TRUE(w.Load("S")) << w.errors();
    EXPECT_EQ(w.Get<SampleLinks>("/One")->prefab.get(), w.Find("/One"));
    EXPECT_EQ(w.Get<SampleLinks>("/Two")->prefab.get(), w.Find("/Two"));
}

TEST(PrefabTest, ReplacedPrefabTextIsUsedByLaterLoads) {
    HeadlessWorld w(TestAssets());
    w.AddPrefab("prefabs/Box", R"({"object": {"name": "Box", "tag": "Old"}})");
    w.AddScene("S", R"({"objects": [{"prefab": "prefabs/Box"}]})");
    ASSERT_TRUE(w.Load("S")) << w.errors();
    EXPECT_EQ(w.Find("/Box")->tag(), "Old");
    // Registering the same id again must also displace a template built by the first load; if that
    // were reused, the second load would still show "Old".
    w.AddPrefab("prefabs/Box", R"({"object": {"name": "Box", "tag": "New"}})");
    ASSERT_TRUE(w.Load("S")) << w.errors();
    EXPECT_EQ(w.Find("/Box")->tag(), "New");
}

// Creates the parent folders first, since opening a file stream does not. The stream is a
// temporary, so the text is flushed and the file closed at the end of the statement, before a
// world reads it.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(AssetFolderTest, BuildListScenesPrefabsAndLibrariesComeFromTheFolder) {
    test::TempDir dir;
    // Ghost is listed but has no scene file. That must not upset the list or the other scenes, and
    // surfaces when Ghost is loaded.
    Write(dir / "build.json", R"({"scenes": ["10_First", "20_Second", "Ghost"]})");
    Write(dir / "scenes/10_First.json", R"({"objects": [{"prefab": "prefabs/Crate", "name": "C"}]})");
    Write(dir / "scenes/20_Second.json", R"({"objects": [{"name": "FromFile"}]})");
    Write(
        dir / "prefabs/Crate.json",
        R"({"object": {"name": "Crate", "components": [{"type": "SampleLinks", "fields": {"material": "materials/Wood"}}]}})");
    // Files may refer to each other's assets whatever their order.
    Write(
        dir / "library/a.json",
        R"({"assets": [{"id": "materials/Wood", "kind": "SampleMaterial", "fields": {"texture": "textures/Grain"}}]})");
    // Defines the same id a second time, but without a texture. The texture check further down can
    // therefore tell that the entry from a.json is the one kept.
    Write(dir / "library/b.json", R"({"assets": [{"id": "materials/Wood", "kind": "SampleMaterial"}]})");
    Write(dir / "library/z.json", R"({"assets": [{"id": "textures/Grain", "kind": "SampleTexture"}]})");
    Write(dir / "library/notes.txt", "not read");

    HeadlessWorld w({.assetRoot = dir.path()});
    EXPECT_TRUE(
        w.log().Contains("library/b.json: asset 'materials/Wood': asset 'materials/Wood' is defined twice: "
                         "in library/a.json and in "
                         "library/b.json"))
        << w.errors();
    // Adding text under a listed name keeps that scene's place in the build list, while a new name
    // is appended, so "30_Third" gets index 3.
    w.AddScene("20_Second", R"({"objects": [{"name": "Inline"}]})");
    w.AddScene("30_Third", R"({"objects": []})");
    EXPECT_EQ(w.world().scenes().buildList(),
              (std::vector<std::string>{"10_First", "20_Second", "Ghost", "30_Third"}));
    EXPECT_EQ(w.world().scenes().GetBuildIndex("30_Third"), 3);

    ASSERT_TRUE(w.Load("10_First")) << w.errors();
    EXPECT_EQ(w.world().activeScene().buildIndex(), 0);
    EXPECT_EQ(w.Get<SampleLinks>("/C")->material.get(), w.assets().Find("materials/Wood"));
    EXPECT_EQ(w.assets().Get<SampleMaterial>("materials/Wood")->texture.get(),
              w.assets().Find("textures/Grain"));
    ASSERT_TRUE(w.Load("20_Second")) << w.errors();
    EXPECT_NE(w.Find("/Inline"), nullptr);  // the inline text replaced the file
    EXPECT_FALSE(w.Load("Ghost"));
    EXPECT_TRUE(w.log().Contains("scenes/Ghost.json: the file is missing")) << w.errors();
    // A failed load leaves the previous scene active.
    EXPECT_EQ(w.world().activeScene().name(), "20_Second");
    ASSERT_TRUE(w.Load("30_Third")) << w.errors();
    EXPECT_TRUE(w.world().activeScene().roots().empty());
}

// Runs each faulty build list in its own folder and world, so a message can't come from another
// case. Expected texts are matched as parts of the log, which lets several of them stop before the
// end of the message.
TEST(AssetFolderTest, BadBuildListsAreReported) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "build.json: the file is missing"},
        {"{\"scenes\": [", "build.json: invalid JSON at line 1"},
        {R"(["A"])", "build.json: expected { \"scenes\": [\"00_Boot\", ...] }"},
        {R"({"scenes": ["../etc/passwd", "A", "A", 3]})",
         "build.json: scenes[0]: a scene is named by its file name"},
        {R"({"scenes": ["A", "A"]})", "build.json: scenes[1]: scene 'A' is listed twice"},
        {R"({"scenes": ["Menu"], "aliases": ["Menu"]})", "build.json: aliases: expected { \"OldName\""},
        {R"({"scenes": ["Menu"], "aliases": {"Old": "Manu"}})",
         "build.json: aliases.Old: 'Manu' is not in the scene list (did you mean 'Menu'?)"},
        {R"({"scenes": ["Menu", "Play"], "aliases": {"Menu": "Play"}})",
         "build.json: aliases.Menu: 'Menu' is a scene of the list itself"},
        {R"({"scenes": ["Menu"], "aliases": {"Old": 3}})", "build.json: aliases.Old: expected the name"},
    };
    for (const Case& c : cases) {
        // Adds the expected message to any failure in this pass, which shows which case went
        // wrong.
        SCOPED_TRACE(c.expected);
        test::TempDir dir;
        if (c.text != nullptr) Write(dir / "build.json", c.text);
        HeadlessWorld w({.assetRoot = dir.path()});
        EXPECT_TRUE(w.log().Contains(c.expected)) << w.errors();
    }
}

// Old names of scenes load the scene they name, by its own name and index.
TEST(AssetFolderTest, AnAliasLoadsTheSceneItNames) {
    test::TempDir dir;
    Write(dir / "build.json", R"({"scenes": ["00_Start", "02_Menu"], "aliases": {"Menu": "02_Menu"}})");
    Write(dir / "scenes/00_Start.json", R"({"objects": []})");
    Write(dir / "scenes/02_Menu.json", R"({"objects": [{"name": "M"}]})");
    HeadlessWorld w({.assetRoot = dir.path()});
    // An alias answers with the index of its target, 1, but does not become an entry of the build
    // list.
    EXPECT_EQ(w.world().scenes().GetBuildIndex("Menu"), 1);
    EXPECT_EQ(w.world().scenes().buildList(), (std::vector<std::string>{"00_Start", "02_Menu"}));
    // Goes through the scene manager with the old name, then runs a step before looking at the
    // active scene.
    w.world().scenes().LoadScene("Menu");
    w.Step();
    EXPECT_EQ(w.world().activeScene().name(), "02_Menu") << w.errors();
    EXPECT_EQ(w.world().activeScene().buildIndex(), 1);
    EXPECT_NE(w.Find("/M"), nullptr);
}

// Ids become file paths, so nothing in a file may reach outside the asset folder.
TEST(AssetFolderTest, IdsCannotLeaveTheAssetFolder) {
    test::TempDir dir;
    Write(dir / "build.json", R"({"scenes": ["S"]})");
    // This file really exists where "prefabs/../outside" would lead from the asset root. The load
    // must therefore fail because of the id, not because there is nothing to read.
    Write(dir / "outside.json", R"({"object": {"name": "Outside"}})");
    Write(dir / "scenes/S.json", R"({"objects": [{"prefab": "prefabs/../outside"}]})");
    HeadlessWorld w({.assetRoot = dir.path()});
    EXPECT_FALSE(w.Load("S"));
    EXPECT_TRUE(w.log().Contains("unknown prefab 'prefabs/../outside'")) << w.errors();
    EXPECT_FALSE(AssetRegistry::IsSafeRelativeName("/etc/passwd"));
    // Backslashes are refused in such a path as well, so the rule does not depend on which
    // separator a platform uses.
    EXPECT_FALSE(AssetRegistry::IsSafeRelativeName("prefabs\\..\\x"));
    EXPECT_TRUE(AssetRegistry::IsSafeRelativeName("prefabs/Coin"));
}

TEST(LayersTest, NamesIndicesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    // Unknown and empty names both give -1, which no valid layer uses. In the other direction, an
    // unnamed layer such as 3 and an index past 31 both give an empty name.
    EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    EXPECT_EQ(Layers::LayerToName(4), "Water");
    EXPECT_EQ(Layers::LayerToName(3), "");
    EXPECT_EQ(Layers::LayerToName(32), "");
    EXPECT_EQ(Layers::MaskOf(5), 32);
    // Layer 31 lands on the sign bit of the int mask, so the expected value is built from an
    // unsigned constant and converted.
    EXPECT_EQ(Layers::MaskOf(31), static_cast<int>(0x80000000u));
    EXPECT_EQ(Layers::MaskOf(-1), 0);
    // Default gives 1 << 0 = 1 and UI gives 1 << 5 = 32; the unknown name adds no bits, so the
    // result is 33.
    EXPECT_EQ(Layers::GetMask({"Default", "UI", "Nope"}), 33);
}

}  // namespace
}  // namespace ff
