/*
 * These tests pin down who owns a material and what a renderer shows. The fixture loads a library
 * and a scene in which two renderers share one asset, then asks a renderer for its own instance
 * and checks that edits, cloning and destruction touch that instance alone. Destruction takes
 * effect when the world steps, so the lifetime tests call Step before they look at a Ref. The
 * remaining tests need no fixture: they cover named properties on a bare Material, load errors in
 * property lists, and world bounds under movement, rotation and scale.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace ff {
namespace {

// Red fills both kinds of storage, the main fields and the named lists, so a copy that missed
// either would show. Blue sets just its colour.
constexpr const char* kLibrary = R"({"assets": [
    {"id": "textures/Grain", "kind": "Texture", "fields": {"width": 4, "height": 4}},
    {"id": "materials/Red", "kind": "Material", "fields": {
        "shader": "Particles/Additive", "color": "#FF0000", "mainTexture": "textures/Grain",
        "mainTextureOffset": [0.25, 0], "colors": [{"name": "_TintColor", "value": [0.5, 0.5, 0.5, 0.5]}],
        "floats": [{"name": "_Glossiness", "value": 0.3}], "textures": [{"name": "_BumpMap", "texture": "textures/Grain"}]}},
    {"id": "materials/Blue", "kind": "Material", "fields": {"color": "#0000FF"}},
    {"id": "meshes/Box", "kind": "Mesh", "fields": {"primitive": "Cube"}}
]})";

// A has two slots and shares Red with B, which lets a test change A's copy and look for side
// effects on B and on the untouched second slot. Empty has a renderer but no material at all.
constexpr const char* kScene = R"({"objects": [
    {"name": "A", "components": [{"type": "MeshFilter", "fields": {"mesh": "meshes/Box"}},
                                 {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/Red", "materials/Blue"]}}]},
    {"name": "B", "components": [{"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/Red"]}}]},
    {"name": "Empty", "components": [{"type": "SpriteRenderer"}]}
]})";

class MaterialTest : public ::testing::Test {
protected:
    // The library has to go in before the scene loads, because the scene names its materials and
    // mesh by id. A failed ASSERT here makes GoogleTest skip the test body, so the tests may use
    // red without checking it.
    void SetUp() override {
        ASSERT_TRUE(w.AddLibrary("library/render.json", kLibrary).empty()) << w.errors();
        w.AddScene("Mats", kScene);
        ASSERT_TRUE(w.Load("Mats")) << w.errors();
        red = w.assets().Get<Material>("materials/Red");
        ASSERT_NE(red, nullptr);
    }
    // GoogleTest builds a new fixture for each test, so no instance or edit carries over from one
    // to the next.
    HeadlessWorld w{InlineAssetsOnly()};
    // Points at the shared asset, which the world's assets own; it serves as the reference that
    // must stay unchanged.
    Material* red = nullptr;
};

// The instance is the renderer's own: changing it leaves the asset and the other renderers
// alone, and asking again gives the same copy.
TEST_F(MaterialTest, InstanceIsARenderersOwnCopy) {
    auto* a = w.Get<MeshRenderer>("/A");
    auto* b = w.Get<MeshRenderer>("/B");
    EXPECT_EQ(a->sharedMaterial(), red);

    Material* mine = a->material();
    ASSERT_NE(mine, red);
    EXPECT_EQ(mine->color, Color::red);
    EXPECT_EQ(mine->shader, "Particles/Additive");
    EXPECT_EQ(mine->GetColor("_TintColor"), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // Cloning a material does not clone its textures: the copy and the asset point at the same
    // one.
    EXPECT_EQ(mine->GetTexture("_BumpMap"), red->GetTexture("_BumpMap"));
    // The three edits cover a main field reached by name, an entry in the named list and a field
    // written directly. The checks on red below match them one to one.
    mine->SetColor("_Color", Color::green);
    mine->SetColor("_TintColor", Color::white);
    mine->mainTextureOffset = {0.5f, 0};

    EXPECT_EQ(red->color, Color::red) << "the shared asset stays as it was";
    EXPECT_EQ(red->GetColor("_TintColor"), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(red->mainTextureOffset, (Vector2{0.25f, 0}));
    EXPECT_EQ(b->sharedMaterial(), red);
    EXPECT_EQ(a->material(), mine) << "a second request returns the same copy";
    EXPECT_EQ(a->sharedMaterial(), mine) << "the copy takes the shared one's place";
    EXPECT_EQ(a->material()->color, Color::green);

    // materials() copies the other slots and keeps the first copy.
    const std::vector<Material*> all = a->materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], mine);
    // The second slot was still the shared Blue until materials() was called, so this proves a
    // copy was made for it too.
    EXPECT_NE(all[1], w.assets().Get<Material>("materials/Blue"));
    EXPECT_EQ(all[1]->color, Color::blue);
    EXPECT_EQ(a->materials(), all);
}

// The copy lives as long as its renderer: destroying the object empties every Ref to it.
TEST_F(MaterialTest, DestroyedRenderersCopyGoesWithIt) {
    auto* a = w.Get<MeshRenderer>("/A");
    // A Ref reads as empty once its target is gone, where a raw pointer would dangle; that is what
    // lets the test ask about the copy after its owner has been destroyed.
    Ref<Material> held = a->material();
    w.world().Destroy(&a->gameObject());
    EXPECT_TRUE(held) << "still there until the end of the frame";
    w.Step();
    EXPECT_FALSE(held);
    EXPECT_EQ(red->color, Color::red);
}

TEST_F(MaterialTest, RemovedRendererComponentTakesItsCopy) {
    auto* b = w.Get<MeshRenderer>("/B");
    Ref<Material> held = b->material();
    // Destroys the component and not its object. The copy belongs to the renderer, so it goes
    // while /B itself remains.
    w.world().Destroy(b);
    w.Step();
    EXPECT_FALSE(held);
    EXPECT_NE(w.Find("/B"), nullptr);
}

// A copied object gets its own copy of the original's instance: it looks the same, changes
// apart, and keeps its look when the original goes.
TEST_F(MaterialTest, InstantiatedRendererHasItsOwnCopyOfTheInstance) {
    auto* a = w.Get<MeshRenderer>("/A");
    Material* original = a->material();
    // The edit is made before Instantiate, so the clone can get yellow from the instance alone;
    // the asset is still red.
    original->color = Color::yellow;
    GameObject* clone = w.world().Instantiate(a->gameObject());
    auto* c = clone->GetComponent<MeshRenderer>();
    ASSERT_NE(c, nullptr);
    // Read through sharedMaterial() first, because material() could make a copy on request and
    // hide that the clone was still sharing the original's instance.
    Material* theirs = c->sharedMaterial();
    ASSERT_NE(theirs, nullptr);
    EXPECT_NE(theirs, original);
    EXPECT_EQ(c->material(), theirs) << "already its own: no further copy";
    EXPECT_EQ(theirs->color, Color::yellow);
    // Slot 1 was never instanced, since material() on the original copies the first slot alone.
    EXPECT_EQ(c->sharedMaterials[1].get(), w.assets().Get<Material>("materials/Blue"))
        << "a shared slot stays shared";
    theirs->color = Color::cyan;
    EXPECT_EQ(original->color, Color::yellow);

    w.world().Destroy(&a->gameObject());
    w.Step();
    // The original and its instance are gone by now; a clone that merely pointed at that instance
    // would have an empty slot here.
    ASSERT_TRUE(c->sharedMaterials[0]);
    EXPECT_EQ(c->material()->color, Color::cyan);
}

// A renderer without any material gets a default one of its own rather than nothing.
TEST_F(MaterialTest, RendererWithoutMaterialGetsADefaultCopy) {
    auto* s = w.Get<SpriteRenderer>("/Empty");
    // Asking for the shared material creates nothing, so the slot is still empty until material()
    // is called.
    EXPECT_EQ(s->sharedMaterial(), nullptr);
    Material* m = s->material();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->color, Color::white);
    EXPECT_EQ(s->material(), m);
    s->SetSharedMaterial(red);
    EXPECT_EQ(s->sharedMaterial(), red);
    EXPECT_NE(s->material(), red) << "a new shared material is copied again on request";
}

TEST(MaterialPropertiesTest, NamedPropertiesAndTheMainOnes) {
    // Declared before the material so that it is destroyed after it, as the material refers to the
    // texture without owning it.
    Texture tex;
    Material m;
    // The main colour and texture count as present on a fresh material, even with no texture set;
    // other names exist once they have been set.
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_EmissionColor"));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::clear) << "absent colours read clear black";
    EXPECT_EQ(m.GetFloat("_Cutoff"), 0);
    EXPECT_EQ(m.GetTexture("_BumpMap"), nullptr);

    m.SetColor("_Color", Color::red);
    EXPECT_EQ(m.color, Color::red);
    m.SetColor("_EmissionColor", Color::blue);
    m.SetColor("_EmissionColor", Color::green);
    // The size of 1 also shows that "_Color" went to the main field and was not added to the list.
    EXPECT_EQ(m.colors.size(), 1u) << "setting again replaces";
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::green);
    m.SetFloat("_Cutoff", 0.5f);
    EXPECT_EQ(m.GetFloat("_Cutoff"), 0.5f);
    m.SetTexture("_MainTex", &tex);
    EXPECT_EQ(m.mainTexture.get(), &tex);
    m.SetTexture("_Detail", &tex);
    EXPECT_EQ(m.GetTexture("_Detail"), &tex);
    EXPECT_TRUE(m.HasProperty("_Cutoff"));
    EXPECT_TRUE(m.HasProperty("_Detail"));

    auto copy = m.Clone();
    EXPECT_EQ(copy->GetColor("_EmissionColor"), Color::green);
    EXPECT_EQ(copy->GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(copy->GetTexture("_Detail"), &tex);
}

TEST(MaterialLibraryTest, BadPropertyListsAreLoadErrors) {
    HeadlessWorld w(InlineAssetsOnly());
    // Four of the five entries are wrong, each in one way. Fine reuses the name "_Tint" to show
    // that a name must be unique within one material, not across the library.
    const auto problems = w.AddLibrary("library/bad.json", R"({"assets": [
        {"id": "m/Twice", "kind": "Material", "fields": {"colors": [{"name": "_Tint"}, {"name": "_Tint"}]}},
        {"id": "m/Main", "kind": "Material", "fields": {"colors": [{"name": "_Color"}]}},
        {"id": "m/Nameless", "kind": "Material", "fields": {"floats": [{"value": 1}]}},
        {"id": "m/NoShader", "kind": "Material", "fields": {"shader": ""}},
        {"id": "m/Fine", "kind": "Material", "fields": {"floats": [{"name": "_Tint", "value": 1}]}}
    ]})");
    EXPECT_TRUE(Mentions(problems, "'m/Twice'")) << w.errors();
    EXPECT_TRUE(Mentions(problems, "property '_Tint' is given twice")) << w.errors();
    EXPECT_TRUE(Mentions(problems, "write the main colour as 'color'")) << w.errors();
    EXPECT_TRUE(Mentions(problems, "an entry of 'floats' has no name")) << w.errors();
    EXPECT_TRUE(Mentions(problems, "shader must not be empty")) << w.errors();
    // One problem per bad asset: the exact count catches both a missed error and a needless
    // complaint about Fine.
    EXPECT_EQ(problems.size(), 4u) << w.errors();
    EXPECT_NE(w.assets().Get<Material>("m/Fine"), nullptr);
}

// World bounds hold the drawn shape wherever the object is moved, turned or stretched.
TEST(RendererBoundsTest, BoundsFollowTheTransform) {
    HeadlessWorld w(InlineAssetsOnly());
    GameObject* go = w.world().CreateGameObject("Box");
    go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Cube);
    auto* r = go->AddComponent<MeshRenderer>();
    go->transform().SetPosition({1, 2, 3});
    go->transform().SetLocalScale({2, 4, 2});
    ExpectNear(r->bounds().center, {1, 2, 3});
    // The cube reaches 0.5 from its centre on each axis, so a scale of (2, 4, 2) gives extents of
    // (1, 2, 1). The position moves the centre and leaves the extents alone.
    ExpectNear(r->bounds().extents, {1, 2, 1});
    go->transform().SetLocalScale({1, 1, 1});
    go->transform().SetEulerAngles({0, 45, 0});
    // The box stays aligned to the world axes, so a cube turned by 45 degrees needs a larger one:
    // 0.5 * cos 45 + 0.5 * sin 45 = 0.7071 along x and z. The height along the turning axis stays
    // 0.5.
    ExpectNear(r->bounds().extents, {0.70710678f, 0.5f, 0.70710678f});

    auto* skinned = w.world().CreateGameObject("Skin")->AddComponent<SkinnedMeshRenderer>();
    ExpectNear(skinned->bounds().extents, Vector3::zero);  // no mesh: a point
    skinned->sharedMesh = Mesh::Primitive(PrimitiveType::Capsule);
    ExpectNear(skinned->bounds().extents, {0.5f, 1, 0.5f});

    Texture tex;
    tex.width = 200;
    tex.height = 100;
    Sprite sprite;
    sprite.texture = &tex;
    // A pivot of (0, 0) puts the sprite's lower corner on the object's origin, so the bounds start
    // at zero and are not centred there.
    sprite.pivot = {0, 0};
    auto* sr = w.world().CreateGameObject("Sprite")->AddComponent<SpriteRenderer>();
    sr->sprite = &sprite;
    ExpectNear(sr->bounds().min(), {0, 0, 0});
    ExpectNear(sr->bounds().max(), {2, 1, 0});  // 100 pixels per unit
}

}  // namespace
}  // namespace ff
