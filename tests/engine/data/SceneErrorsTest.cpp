/*
 * Loads broken scenes, prefabs and libraries from inline text and checks the error lines they give
 * and what is left in the world afterwards. Rows of a table feed one parameterised test, which
 * builds a fresh world with the same small library and prefabs, loads the row's scene and looks
 * for its message in the log. The tests after it cover what a single row cannot show: several
 * problems in one file, a scene that is already running, very deep nesting and a prefab with two
 * users. The last group feeds libraries, whose errors come back from AddLibrary as well as in the
 * log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/data/DataTestTypes.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

// Gives the reference rows something real to miss: meshes/Tri exists but is of the wrong kind for
// a material field. It sets no vertices and keeps the default of 3, the fewest that
// SampleMesh::Prepare accepts.
constexpr const char* kLibrary = R"({"assets": [
    {"id": "materials/Red", "kind": "SampleMaterial", "fields": {"color": "#FF0000"}},
    {"id": "meshes/Tri", "kind": "SampleMesh"}
]})";

// The root and Body both carry a SampleLight, so an override without a path aims at the root and
// one with the path Body at the child. Neither has a second one, which is what the row asking for
// index 1 relies on.
constexpr const char* kCoin = R"({"object": {"name": "Coin", "components": [{"type": "SampleLight"}],
    "children": [{"name": "Body", "components": [{"type": "SampleLight"}]}]}})";

// One row of the table: a scene text and the message it has to cause.
struct BadScene {
    // Also becomes the name of the test case, so it has to be unique and made of letters, digits
    // or underscores.
    const char* label;
    const char* json;
    const char* expected;  // part of one logged error line, file and place included
};

// GoogleTest finds this through the argument's namespace and prints the label for a failing case;
// without it the struct would be shown as raw bytes.
void PrintTo(const BadScene& c, std::ostream* os) {
    *os << c.label;
}

// Has no members of its own, because a case builds its own world and shares nothing with the next.
class SceneErrorsTest : public ::testing::TestWithParam<BadScene> {};

// Each bad file fails to load with an error line that names the file, the place and the fix.
TEST_P(SceneErrorsTest, IsRefusedWithItsMessage) {
    const BadScene& c = GetParam();
    HeadlessWorld w(TestAssets());
    // Has to succeed, or the scene could fail for want of these assets and not for the fault that
    // the row is about.
    ASSERT_TRUE(w.AddLibrary("library/test.json", kLibrary).empty());
    w.AddPrefab("prefabs/Coin", kCoin);
    // CycA and CycB hold each other, so neither can ever be completed. The PrefabCycle row is the
    // one that places them.
    w.AddPrefab("prefabs/CycA", R"({"object": {"name": "A", "children": [{"prefab": "prefabs/CycB"}]}})");
    w.AddPrefab("prefabs/CycB", R"({"object": {"name": "B", "children": [{"prefab": "prefabs/CycA"}]}})");
    w.AddScene("Bad", c.json);
    // Counted after the prefabs are added and just before the load, so that a rise can come only
    // from the load.
    std::size_t objects = w.world().objectCount();

    EXPECT_FALSE(w.Load("Bad"));
    // Looks for a part of the log, so a row may leave out the start of the line or its end.
    EXPECT_TRUE(w.log().Contains(c.expected)) << "expected: " << c.expected << "\nlogged:\n" << w.errors();
    // The closing line comes on top of the detailed one and names the scene, not its file.
    EXPECT_TRUE(w.log().Contains("Scene 'Bad' has errors and was not loaded")) << w.errors();
    // Nothing of the refused file is left behind (prefab templates read for it are kept).
    EXPECT_LE(w.world().objectCount(), objects + 8);
    // Rows whose top object is called A would show a half-built tree here; for rows that use other
    // names the check says nothing.
    EXPECT_EQ(w.Find("/A"), nullptr);
}

// The rows run roughly from the outside in: the text, the shape of the file, object keys,
// component types, field values, references, then prefabs and overrides. Numbers in places count
// from 0, so the second SampleLight of an object is SampleLight#1, and /A#1 fails where /A has
// just one. In AmbiguousLongPath the children are North, South and North, so the message names 0
// and 2. In IntOutOfRange, 3000000000 is a valid JSON number but lies past 2147483647, the largest
// 32-bit int.
const BadScene kBadScenes[] = {
    {"InvalidJson", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
     "scenes/Bad.json: invalid JSON at line 3, column 18: syntax error"},
    {"DuplicateKey", R"({"objects": [{"name": "A", "children": [], "name": "B"}]})",
     "scenes/Bad.json: the key \"name\" appears twice in one object: keep one"},
    {"TopLevelNotAnObject", "[]", "scenes/Bad.json: a scene file must be { \"objects\": [ ... ] }, got []"},
    {"TopLevelUnknownKey", R"({"objects": [], "objets": 1})",
     "scenes/Bad.json: unknown key 'objets' in a scene file (did you mean 'objects'?)"},
    {"ObjectWithoutName", R"({"objects": [{"name": "A", "children": [{"tag": "X"}]}]})",
     "scenes/Bad.json: /A/(children[0]): the object has no \"name\""},
    {"NameWithSlash", R"({"objects": [{"name": "A/B"}]})", "contains '/', which separates names in paths"},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "compnents": []}]})",
     "scenes/Bad.json: /A: unknown key 'compnents' in an object (did you mean 'components'?)"},
    {"UnknownComponentType", R"({"objects": [{"name": "A", "components": [{"type": "SampleLigth"}]}]})",
     "scenes/Bad.json: /A: unknown component type 'SampleLigth' (did you mean 'SampleLight'?)"},
    {"NotAComponent", R"({"objects": [{"name": "A", "components": [{"type": "SampleMaterial"}]}]})",
     "scenes/Bad.json: /A: 'SampleMaterial' is not a component type (it is an asset kind"},
    {"CannotBeCreated", R"({"objects": [{"name": "A", "components": [{"type": "SampleAbstract"}]}]})",
     "scenes/Bad.json: /A: component type 'SampleAbstract' cannot be created"},
    {"ConstructorThrows",
     R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "SampleThrows"}]}]}]})",
     "scenes/Bad.json: loading stopped: no SampleThrows today"},
    {"TransformListed", R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})",
     "scenes/Bad.json: /A: Transform is not listed in files"},
    {"UnknownField",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleLight", "fields": {"intensty": 2}}]}]})",
     "scenes/Bad.json: /A, component SampleLight: unknown field 'intensty' of SampleLight (did you mean "
     "'intensity'?)"},
    {"WrongValueType",
     R"({"objects": [{"name": "Canvas", "children": [{"name": "Timer",
         "components": [{"type": "SampleLight", "fields": {"color": "blue"}}]}]}]})",
     "scenes/Bad.json: /Canvas/Timer, component SampleLight, field 'color': expected a colour ([r,g,b], "
     "[r,g,b,a] or \"#RRGGBB\"), got \"blue\""},
    {"WrongValueTypeOnSecondComponent",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleLight"},
         {"type": "SampleLight", "fields": {"intensity": "bright"}}]}]})",
     "scenes/Bad.json: /A, component SampleLight#1, field 'intensity': expected a number, got \"bright\""},
    {"IntOutOfRange",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleKinds", "fields": {"count": 3000000000}}]}]})",
     "field 'count': integer 3000000000 is out of range"},
    {"IntNotWhole",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleKinds", "fields": {"count": 2.5}}]}]})",
     "field 'count': expected an integer, got 2.5"},
    {"VectorWrongLength",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleKinds", "fields": {"v3": [1, 2]}}]}]})",
     "field 'v3': expected [x, y, z] (3 numbers), got [1,2]"},
    {"UnknownEnumValue",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleKinds", "fields": {"size": "Huge"}}]}]})",
     "field 'size': unknown value \"Huge\" of SampleSize: use one of Small, Medium, Large"},
    {"EnumIntegerNotNamed",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleKinds", "fields": {"size": 3}}]}]})",
     "field 'size': 3 is not a value of SampleSize"},
    {"ArrayElementWrong",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleKinds", "fields": {"numbers": [1, "x"]}}]}]})",
     "field 'numbers[1]': expected an integer, got \"x\""},
    {"StructUnknownSubField",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleKinds", "fields": {"stats": {"hpp": 1}}}]}]})",
     "field 'stats': unknown field 'hpp' of SampleStats (did you mean 'hp'?)"},
    {"ReferenceToNothing",
     R"({"objects": [{"name": "A", "children": [{"name": "Lamp"}],
         "components": [{"type": "SampleLinks", "fields": {"object": "/A/Lmap"}}]}]})",
     "scenes/Bad.json: /A, component SampleLinks, field 'object': '/A/Lmap' resolves to nothing: no object "
     "'Lmap' under '/A' (did you mean 'Lamp'?)"},
    {"ReferenceWithoutComponent",
     R"({"objects": [{"name": "Canvas", "children": [{"name": "Timer"}],
         "components": [{"type": "SampleLinks", "fields": {"light": "/Canvas/Timer"}}]}]})",
     "field 'light': component 'SampleLight' not found on '/Canvas/Timer': add it or point the field at "
     "another object"},
    {"ReferenceComponentIndexTooHigh",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleLight"},
         {"type": "SampleLinks", "fields": {"light": "/A#1"}}]}]})",
     "field 'light': '/A' has 1 component(s) 'SampleLight', so #1 does not exist"},
    {"AmbiguousPath",
     R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}],
         "components": [{"type": "SampleLinks", "fields": {"object": "/A/B"}}]}]})",
     "field 'object': '/A/B' resolves to nothing: ambiguous: children 0 and 1 under '/A' are both named 'B'"},
    // Names of twelve bytes and more are compared in their objects, shorter ones in the index.
    {"AmbiguousLongPath",
     R"({"objects": [{"name": "A", "children": [{"name": "SpawnPointNorth"}, {"name": "SpawnPointSouth"},
         {"name": "SpawnPointNorth"}],
         "components": [{"type": "SampleLinks", "fields": {"object": "/A/SpawnPointNorth"}}]}]})",
     "ambiguous: children 0 and 2 under '/A' are both named 'SpawnPointNorth'"},
    {"PathOfAShorterName",
     R"({"objects": [{"name": "A", "children": [{"name": "Bxy"}, {"name": "SpawnPointNort"}],
         "components": [{"type": "SampleLinks", "fields": {"object": "/A/Bx", "light": "/A/SpawnPointNor"}}]}]})",
     "field 'object': '/A/Bx' resolves to nothing: no object 'Bx' under '/A'"},
    {"MissingAsset",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleLinks", "fields": {"material": "materials/Blu"}}]}]})",
     "field 'material': missing asset 'materials/Blu'"},
    {"AssetOfWrongKind",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleLinks", "fields": {"material": "meshes/Tri"}}]}]})",
     "field 'material': asset 'meshes/Tri' is a SampleMesh, not a SampleMaterial"},
    {"PathIntoAssetField",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleLinks", "fields": {"material": "/A"}}]}]})",
     "field 'material': '/A' is an object, but the field takes a SampleMaterial asset id"},
    {"UnknownPrefab", R"({"objects": [{"prefab": "prefabs/Nope", "name": "A"}]})",
     "scenes/Bad.json: /A: unknown prefab 'prefabs/Nope': there is no prefabs/Nope.json"},
    {"UnknownPrefabInReference",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleLinks", "fields": {"prefab": "prefabs/Nope"}}]}]})",
     "field 'prefab': unknown prefab 'prefabs/Nope'"},
    {"PrefabCycle", R"({"objects": [{"prefab": "prefabs/CycA"}]})",
     "prefab cycle: prefabs/CycA -> prefabs/CycB -> prefabs/CycA"},
    {"OverridePathFromTheTop",
     R"({"objects": [{"prefab": "prefabs/Coin", "overrides": [{"path": "/Coin/Body", "component": "SampleLight"}]}]})",
     "scenes/Bad.json: /Coin, overrides[0]: override path '/Coin/Body': paths of overrides start at the "
     "instance "
     "root: write 'Coin/Body'"},
    {"OverridePathNotFound",
     R"({"objects": [{"prefab": "prefabs/Coin", "overrides": [{"path": "Bdy", "component": "SampleLight"}]}]})",
     "scenes/Bad.json: /Coin, overrides[0]: override path 'Bdy': no object 'Bdy' under '/Coin' (did you mean "
     "'Body'?)"},
    {"OverrideComponentNotFound",
     R"({"objects": [{"prefab": "prefabs/Coin", "overrides": [{"path": "Body", "component": "SampleKinds"}]}]})",
     "scenes/Bad.json: /Coin, overrides[0]: component 'SampleKinds' not found on '/Coin/Body'"},
    {"OverrideComponentIndexNotFound",
     R"({"objects": [{"prefab": "prefabs/Coin", "overrides": [{"component": "SampleLight", "index": 1}]}]})",
     "component 'SampleLight' #1 not found on '/Coin'"},
    {"OverrideBadField",
     R"({"objects": [{"prefab": "prefabs/Coin", "name": "Coin1",
         "overrides": [{"path": "Body", "component": "SampleLight", "fields": {"intensity": true}}]}]})",
     "scenes/Bad.json: /Coin1/Body, component SampleLight, field 'intensity': expected a number, got true"},
    {"UnknownLayerName", R"({"objects": [{"name": "A", "layer": "Enemies"}]})",
     "scenes/Bad.json: /A: unknown layer \"Enemies\": use one of Default, TransparentFX, Ignore Raycast, "
     "Water, "
     "UI or a number 0 to 31"},
    {"LayerOutOfRange", R"({"objects": [{"name": "A", "layer": 32}]})", "/A: layer 32 is out of range"},
    {"BadRotation", R"({"objects": [{"name": "A", "rotation": [0, 0]}]})",
     "scenes/Bad.json: /A, rotation: expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got "
     "[0,0]"},
    {"ValidateProblem",
     R"({"objects": [{"name": "A", "components": [{"type": "SampleChecked", "fields": {"operation": "Fly"}}]}]})",
     "scenes/Bad.json: /A, component SampleChecked: operation 'Fly' does not exist: use Jump"},
};

// Names the cases by label, so one reads as
// Table/SceneErrorsTest.IsRefusedWithItsMessage/UnknownField; without the function they would only
// be numbered.
INSTANTIATE_TEST_SUITE_P(Table, SceneErrorsTest, ::testing::ValuesIn(kBadScenes),
                         [](const ::testing::TestParamInfo<BadScene>& p) { return p.param.label; });

// Loading goes on after a problem, so one run lists everything wrong with the file.
TEST(SceneErrorsCollectTest, EveryProblemOfAFileIsLoggedAtOnce) {
    HeadlessWorld w(TestAssets());
    // The six are the layer, the unknown type, the text given for intensity, the number given for
    // color, the object without a name and the path /Missing. The last sits in B, after the
    // others, and so shows that references are still checked once errors have been found.
    w.AddScene("Bad", R"({"objects": [
        {"name": "A", "layer": "Nope", "components": [{"type": "Nope"},
            {"type": "SampleLight", "fields": {"intensity": "x", "color": 5}}]},
        {"tag": "T"},
        {"name": "B", "components": [{"type": "SampleLinks", "fields": {"object": "/Missing"}}]}
    ]})");
    EXPECT_FALSE(w.Load("Bad"));
    // Six problems, each on its own line, plus the core's closing line.
    EXPECT_EQ(w.log().Count(LogLevel::Error), 7u) << w.errors();
    // Counts only lines that name the file. The closing line names the scene instead, which
    // accounts for the difference between 6 and 7.
    EXPECT_EQ(w.log().Count("scenes/Bad.json: "), 6u) << w.errors();
}

TEST(SceneErrorsCollectTest, ErrorsLeaveTheCurrentSceneInPlace) {
    HeadlessWorld w(TestAssets());
    w.AddScene("Good", R"({"objects": [{"name": "Keep", "components": [{"type": "SampleLinks"}]}]})");
    // A sound component stands before the unknown one, so the refused scene holds something that
    // could have been woken or left behind.
    w.AddScene("Bad", R"({"objects": [{"name": "New", "components": [{"type": "SampleLinks"},
                                                                  {"type": "Nope"}]}]})");
    ASSERT_TRUE(w.Load("Good")) << w.errors();
    auto* kept = w.Get<SampleLinks>("/Keep");
    // Taken with Good already loaded. No prefab is involved, so the count has to match exactly
    // afterwards, without the allowance that the table test makes for templates.
    std::size_t objects = w.world().objectCount();

    EXPECT_FALSE(w.Load("Bad"));
    EXPECT_EQ(w.world().activeScene().name(), "Good");
    // The same pointer shows that the component was kept, not removed and loaded again.
    EXPECT_EQ(w.Get<SampleLinks>("/Keep"), kept);
    EXPECT_EQ(w.Find("/New"), nullptr);
    // The staging of the refused scene is freed, and its behaviours never woke.
    EXPECT_EQ(w.world().objectCount(), objects);
    // One call comes from loading Good; a second would mean that the failed load had woken the
    // running scene again.
    EXPECT_EQ(kept->awakes, 1);
}

// A hostile file cannot exhaust the stack of the code that walks it.
TEST(SceneErrorsCollectTest, DeepNestingIsRefused) {
    HeadlessWorld w(TestAssets());
    // The brackets balance, so the text is well-formed JSON and its depth is the only reason for
    // the parser to refuse it.
    std::string deepValue = std::string(100000, '[') + std::string(100000, ']');
    std::string deepObjects;
    // Each round opens an object and its children array, two levels, so 5000 rounds make 10000
    // levels.
    for (int i = 0; i < 5000; ++i)
        deepObjects += R"({"name": "N", "children": [)";
    // Closes what the loop above opened, innermost first, an array and then its object.
    for (int i = 0; i < 5000; ++i)
        deepObjects += "]}";
    w.AddScene("DeepValue", R"({"objects": [{"name": "A", "components": [{"type": "SampleKinds",
        "fields": {"numbers": )" +
                                deepValue + "}}]}]}");
    w.AddScene("DeepObjects", R"({"objects": [)" + deepObjects + "]}");
    EXPECT_FALSE(w.Load("DeepValue"));
    EXPECT_FALSE(w.Load("DeepObjects"));
    // Both are refused as invalid JSON, that is by the parser, before the objects or the field in
    // them are looked at.
    EXPECT_EQ(w.log().Count("invalid JSON: values are nested more than"), 2u) << w.errors();
}

// A broken prefab reports its own file, and every scene that uses it says so at its place.
TEST(SceneErrorsCollectTest, BrokenPrefabIsReportedInItsFileAndAtEachUse) {
    HeadlessWorld w(TestAssets());
    // The prefab's only fault is the misspelt component type.
    w.AddPrefab("prefabs/Broken",
                R"({"object": {"name": "Broken", "components": [{"type": "SampleLigt"}]}})");
    w.AddScene("Bad", R"({"objects": [{"prefab": "prefabs/Broken", "name": "One"}]})");
    // Uses the same prefab under another name, so that the two places can be told apart in the
    // log.
    w.AddScene("Bad2", R"({"objects": [{"prefab": "prefabs/Broken", "name": "Two"}]})");
    EXPECT_FALSE(w.Load("Bad"));
    EXPECT_FALSE(w.Load("Bad2"));
    // The prefab's own line comes once for each scene that uses it, so the second failure can be
    // understood without the log of the first.
    EXPECT_EQ(w.log().Count("prefabs/Broken.json: /Broken: unknown component type 'SampleLigt'"), 2u)
        << w.errors();
    // The place uses the name given to the instance, One, and not the prefab's own name, Broken.
    EXPECT_TRUE(w.log().Contains("scenes/Bad.json: /One: prefab 'prefabs/Broken' has errors")) << w.errors();
    EXPECT_TRUE(w.log().Contains("scenes/Bad2.json: /Two: prefab 'prefabs/Broken' has errors")) << w.errors();
    // Asking for the broken prefab directly gives null and not a partly built template.
    EXPECT_EQ(w.assets().Prefab("prefabs/Broken"), nullptr);
}

TEST(LibraryErrorsTest, BadDefinitionsAreReportedAndOnlyTheGoodOnesKept) {
    HeadlessWorld w(TestAssets());
    // Has to be loaded first and without errors, so that the definition in the second library is
    // the repeated one.
    ASSERT_TRUE(w.AddLibrary("library/common.json", R"({"assets": [
        {"id": "materials/Red", "kind": "SampleMaterial"}]})")
                    .empty());
    // Six of the seven definitions are bad, each in another way, and the good one stands last, so
    // it is kept only if reading goes on after errors. materials/Good is one of the bad ones
    // despite its name, because its texture does not exist.
    std::vector<std::string> errors = w.AddLibrary("library/second.json", R"({"assets": [
        {"id": "materials/Red", "kind": "SampleMaterial"},
        {"id": "meshes/Line", "kind": "SampleMesh", "fields": {"vertices": 2}},
        {"id": "meshes/Bad", "kind": "SampleMsh"},
        {"id": "lights/L", "kind": "SampleLight"},
        {"id": "materials/Odd", "kind": "SampleMaterial", "fields": {"colour": "#FF0000"}},
        {"id": "materials/Good", "kind": "SampleMaterial", "fields": {"texture": "textures/Nope"}},
        {"id": "meshes/Quad", "kind": "SampleMesh", "fields": {"vertices": 4}}
    ]})");
    // One line for each bad definition. The text for meshes/Line is what SampleMesh::Prepare
    // returns for 2 vertices, so a failed Prepare is reported like an error in the file.
    const std::vector<std::string> expected = {
        "library/second.json: asset 'materials/Red': asset 'materials/Red' is defined twice: in "
        "library/common.json and in library/second.json",
        "library/second.json: asset 'meshes/Line': a mesh needs at least 3 vertices",
        "library/second.json: asset 'meshes/Bad': unknown asset kind 'SampleMsh' (did you mean "
        "'SampleMesh'?)",
        "library/second.json: asset 'lights/L': 'SampleLight' is not an asset kind",
        "library/second.json: asset 'materials/Odd': unknown field 'colour' of SampleMaterial (did you mean "
        "'color'?)",
        "library/second.json: asset 'materials/Good', field 'texture': missing asset 'textures/Nope'",
    };
    // The size and the number of logged errors below are both compared, so a seventh problem, such
    // as a complaint about meshes/Quad, would fail the test.
    ASSERT_EQ(errors.size(), expected.size()) << w.errors();
    for (const std::string& e : expected)
        EXPECT_TRUE(w.log().Contains(e)) << e << "\nlogged:\n" << w.errors();
    EXPECT_EQ(w.log().Count(LogLevel::Error), expected.size());
    // A refused definition cannot be found by its id, whether it failed in Prepare, as here, or
    // while its fields were read, as materials/Odd did.
    EXPECT_EQ(w.assets().Find("meshes/Line"), nullptr);
    EXPECT_EQ(w.assets().Find("materials/Odd"), nullptr);
    EXPECT_NE(w.assets().Get<SampleMesh>("meshes/Quad"), nullptr);
    // The clash refuses only the second definition; the one from common.json stays usable.
    EXPECT_NE(w.assets().Get<SampleMaterial>("materials/Red"), nullptr);
}

// Assets are prepared after the assets they use; one that uses a broken asset is refused too.
TEST(LibraryErrorsTest, PartsArePreparedFirstAndBrokenPartsSpreadToTheirUsers) {
    HeadlessWorld w(TestAssets());
    // The materials come before the textures they use. Preparing in file order would reach
    // materials/Good while its texture is not ready, and SampleMaterial::Prepare would then refuse
    // it.
    std::vector<std::string> errors = w.AddLibrary("library/l.json", R"({"assets": [
        {"id": "materials/Good", "kind": "SampleMaterial", "fields": {"texture": "textures/Fine"}},
        {"id": "materials/Sad", "kind": "SampleMaterial", "fields": {"texture": "textures/Bad"}},
        {"id": "textures/Fine", "kind": "SampleTexture", "fields": {"width": 8}},
        {"id": "textures/Bad", "kind": "SampleTexture", "fields": {"width": -1}}
    ]})");
    // Two errors from one bad width: the texture's own and that of the material which uses it.
    EXPECT_EQ(errors.size(), 2u) << w.errors();
    EXPECT_TRUE(
        w.log().Contains("library/l.json: asset 'textures/Bad': a texture cannot have a negative width"));
    // The line names the asset at fault, which the message from SampleMaterial::Prepare, that its
    // texture is not prepared, would not do.
    EXPECT_TRUE(
        w.log().Contains("library/l.json: asset 'materials/Sad': it uses asset 'textures/Bad', which has "
                         "errors"));
    // Stops the test on null, as the next line reads through the pointer.
    ASSERT_NE(w.assets().Get<SampleMaterial>("materials/Good"), nullptr);
    // Exactly 1, so the asset is prepared once and not again when its users or the list are gone
    // through.
    EXPECT_EQ(w.assets().Get<SampleMaterial>("materials/Good")->prepared, 1);
    EXPECT_EQ(w.assets().Find("materials/Sad"), nullptr);
    EXPECT_EQ(w.assets().Find("textures/Bad"), nullptr);
}

TEST(LibraryErrorsTest, InvalidJsonAndWrongShape) {
    HeadlessWorld w(TestAssets());
    // The value after the colon is missing. On the second line two spaces and the text up to the
    // colon fill 8 columns, a space the ninth, and the brace that cannot stand there is at column
    // 10.
    std::vector<std::string> a = w.AddLibrary("library/a.json", "{\"assets\": [\n  {\"id\": }\n]}");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_NE(a[0].find("library/a.json: invalid JSON at line 2, column 10"), std::string::npos) << a[0];
    // Valid JSON with the key asset in place of assets, so the fault is in the shape and no line
    // or column is expected.
    std::vector<std::string> b = w.AddLibrary("library/b.json", R"({"asset": []})");
    // Further lines may follow, so the test asks only that there is one and then checks the first.
    ASSERT_FALSE(b.empty());
    EXPECT_NE(b[0].find("library/b.json: a library file must be { \"assets\": [ ... ] }"), std::string::npos);
}

}  // namespace
}  // namespace ff
