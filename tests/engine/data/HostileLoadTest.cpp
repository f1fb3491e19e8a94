#include <gtest/gtest.h>

#include <string>

#include "tests/engine/data/DataTestTypes.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

// prefabs/<name>1 .. <name>n, each holding the next; the last is a plain object.
void AddChain(HeadlessWorld& w, const std::string& name, int n) {
    for (int i = 1; i <= n; ++i) {
        const std::string me = name + std::to_string(i);
        const std::string inner =
            i < n ? R"(, "children": [{"prefab": "prefabs/)" + name + std::to_string(i + 1) + R"("}])" : "";
        w.AddPrefab("prefabs/" + me, R"({"object": {"name": ")" + me + '"' + inner + "}}");
    }
}

// prefabs/Fan1 .. Fan<levels>, each holding `copies` copies of the next, and a scene of one Fan1.
std::string Fan(HeadlessWorld& w, int levels, int copies) {
    for (int i = 1; i <= levels; ++i) {
        std::string children;
        for (int c = 0; i < levels && c < copies; ++c)
            children += std::string(c > 0 ? "," : "") + R"({"prefab": "prefabs/Fan)" + std::to_string(i + 1) + R"("})";
        w.AddPrefab("prefabs/Fan" + std::to_string(i),
                    R"({"object": {"name": "Fan)" + std::to_string(i) + R"(", "children": [)" + children + "]}}");
    }
    return R"({"objects": [{"prefab": "prefabs/Fan1"}]})";
}

// A prefab of ten objects, and a scene of `copies` copies of it side by side.
std::string Copies(HeadlessWorld& w, int copies) {
    std::string nine;
    for (int i = 0; i < 9; ++i)
        nine += std::string(i > 0 ? "," : "") + R"({"name": "Part)" + std::to_string(i) + R"("})";
    w.AddPrefab("prefabs/Ten", R"({"object": {"name": "Ten", "children": [)" + nine + "]}}");
    std::string list;
    for (int i = 0; i < copies; ++i)
        list += std::string(i > 0 ? "," : "") + R"({"prefab": "prefabs/Ten"})";
    return R"({"objects": [)" + list + "]}";
}

// `objects` siblings at the top of the file; with `wrongPaths`, each names a sibling that
// is not there in a reference.
std::string Wide(int objects, bool wrongPaths = false) {
    std::string list;
    for (int i = 0; i < objects; ++i) {
        list += std::string(i > 0 ? "," : "") + R"({"name": "O)" + std::to_string(i) + '"';
        if (wrongPaths)
            list += R"(, "components": [{"type": "SampleLinks", "fields": {"object": "/X)" + std::to_string(i) +
                    R"("}}])";
        list += "}";
    }
    return R"({"objects": [)" + list + "]}";
}

// prefabs/Ref1 .. Ref<n>, each naming the next in a field rather than holding a copy of it,
// and a scene that names the first.
std::string FieldChain(HeadlessWorld& w, int n) {
    for (int i = 1; i <= n; ++i) {
        const std::string next = i < n ? R"("prefabs/Ref)" + std::to_string(i + 1) + '"' : "null";
        w.AddPrefab("prefabs/Ref" + std::to_string(i), R"({"object": {"name": "Ref)" + std::to_string(i) +
                                                           R"(", "components": [{"type": "SampleLinks",
                                                           "fields": {"prefab": )" +
                                                           next + "}}]}}");
    }
    return R"({"objects": [{"name": "A", "components": [{"type": "SampleLinks",
                           "fields": {"prefab": "prefabs/Ref1"}}]}]})";
}

struct HostileLoad {
    const char* label;
    std::string (*make)(HeadlessWorld&);  // adds the prefabs, returns the scene
    LoadLimits limits;
    const char* refusal;  // part of the error line naming file and place; nullptr: it loads
    // Refused from the text alone, before any object is built. Prefabs named in fields open
    // as the fields are set, so those are refused as the next one would open.
    bool fromText = true;
};

void PrintTo(const HostileLoad& c, std::ostream* os) {
    *os << c.label;
}

constexpr LoadLimits kDefault{};
constexpr LoadLimits kThousand{16, 1000};

const HostileLoad kHostileLoads[] = {
    {"chain of 16 prefab files: the depth limit",
     [](HeadlessWorld& w) {
         AddChain(w, "Deep", 16);
         return std::string(R"({"objects": [{"prefab": "prefabs/Deep1"}]})");
     },
     kDefault, nullptr},
    {"chain of 17 prefab files: one past",
     [](HeadlessWorld& w) {
         AddChain(w, "Deep", 17);
         return std::string(R"({"objects": [{"prefab": "prefabs/Deep1"}]})");
     },
     kDefault,
     "prefabs/Deep16.json: /Deep16/Deep17: prefabs are nested more than 16 deep here: prefabs/Deep1 -> "
     "prefabs/Deep2 -> prefabs/Deep3 -> ... -> prefabs/Deep15 -> prefabs/Deep16 -> prefabs/Deep17 (17 "
     "prefabs)"},
    {"chain of 20000 prefab files",
     [](HeadlessWorld& w) {
         AddChain(w, "Deep", 20000);
         return std::string(R"({"objects": [{"name": "Top", "children": [{"prefab": "prefabs/Deep1"}]}]})");
     },
     kDefault, "scenes/Hostile.json: /Top/Deep1: prefab 'prefabs/Deep1' holds prefabs nested more than 16 deep"},
    {"a prefab counted shallow first, then used one level too deep",
     [](HeadlessWorld& w) {
         AddChain(w, "Deep", 2);
         AddChain(w, "Wrap", 15);
         w.AddPrefab("prefabs/Wrap15", R"({"object": {"name": "Wrap15", "children": [{"prefab": "prefabs/Deep1"}]}})");
         return std::string(R"({"objects": [{"prefab": "prefabs/Deep1"}, {"prefab": "prefabs/Wrap1"}]})");
     },
     kDefault,
     "prefabs/Wrap15.json: /Wrap15/Deep1: prefabs are nested more than 16 deep here: prefabs/Wrap1 -> "
     "prefabs/Wrap2 -> prefabs/Wrap3 -> ... -> prefabs/Wrap15 -> prefabs/Deep1 -> prefabs/Deep2 (17 prefabs)"},
    {"fan-out: ten copies of the next prefab, nine levels", [](HeadlessWorld& w) { return Fan(w, 9, 10); },
     kDefault,
     "scenes/Hostile.json: /Fan1: this load would build more than 250000 objects here (prefab 'prefabs/Fan1' "
     "makes 111111111 with the prefabs in it)"},
    {"fan-out of a hundred copies a level, sixteen levels: past any count",
     [](HeadlessWorld& w) { return Fan(w, 16, 100); }, kDefault, "scenes/Hostile.json: /Fan1: this load would build more than 250000 objects here"},
    {"copies at the object limit, the template counted", [](HeadlessWorld& w) { return Copies(w, 99); },
     kThousand, nullptr},
    {"copies one past", [](HeadlessWorld& w) { return Copies(w, 100); }, kThousand,
     "scenes/Hostile.json: /Ten: this load would build more than 1000 objects here (prefab 'prefabs/Ten' makes "
     "10 with the prefabs in it)"},
    {"wide array at the object limit", [](HeadlessWorld&) { return Wide(1000); }, kThousand, nullptr},
    {"wide array one past", [](HeadlessWorld&) { return Wide(1001); }, kThousand,
     "scenes/Hostile.json: /O1000: this load would build more than 1000 objects here: a load builds at most "
     "1000 objects"},
    {"wide array of wrong paths: each refused without weighing every sibling's name",
     [](HeadlessWorld&) { return Wide(20000, true); }, kDefault,
     "scenes/Hostile.json: /O19999, component SampleLinks, field 'object': '/X19999' resolves to nothing: no "
     "object 'X19999' at the top of the file"},
    {"prefabs naming the next in a field, 16 deep", [](HeadlessWorld& w) { return FieldChain(w, 16); },
     kDefault, nullptr},
    {"prefabs naming the next in a field, 5000 deep", [](HeadlessWorld& w) { return FieldChain(w, 5000); },
     kDefault,
     "prefabs/Ref16.json: /Ref16, component SampleLinks, field 'prefab': prefab 'prefabs/Ref17' would open "
     "more than 16 prefabs deep", false},
};

class HostileLoadTest : public ::testing::TestWithParam<HostileLoad> {};

// Past a limit the load is refused at its place, before any object of it is built; at the
// limit it loads.
TEST_P(HostileLoadTest, IsRefusedBeforeBuildingOrLoadsAtTheLimit) {
    const HostileLoad& c = GetParam();
    HeadlessWorld w(TestAssets());
    w.assets().SetLoadLimits(c.limits);
    w.AddScene("Hostile", c.make(w));
    w.AddScene("Good", R"({"objects": [{"name": "Keep"}]})");
    ASSERT_TRUE(w.Load("Good")) << w.errors();
    const std::size_t objects = w.world().objectCount();

    const bool loaded = w.Load("Hostile");
    if (c.refusal == nullptr) {
        EXPECT_TRUE(loaded) << w.errors();
        return;
    }
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(w.log().Contains(c.refusal)) << w.errors();
    EXPECT_EQ(w.world().activeScene().name(), "Good");
    // Nothing of it is kept; when refused from the text, not even a template was built.
    if (c.fromText) {
        EXPECT_EQ(w.world().objectCount(), objects);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileLoadTest, ::testing::ValuesIn(kHostileLoads));

// The assets of a library are prepared after those they use, however long the line of them.
TEST(HostileLibraryTest, ALongLineOfAssetsIsPreparedInOrder) {
    HeadlessWorld w(TestAssets());
    constexpr int kLinks = 25000;
    std::string list;
    for (int i = 0; i < kLinks; ++i) {
        const std::string next = i + 1 < kLinks ? R"("links/)" + std::to_string(i + 1) + '"' : "null";
        list += std::string(i > 0 ? "," : "") + R"({"id": "links/)" + std::to_string(i) +
                R"(", "kind": "SampleChain", "fields": {"next": )" + next + "}}";
    }
    EXPECT_TRUE(w.AddLibrary("library/links.json", R"({"assets": [)" + list + "]}").empty());
    auto* first = w.assets().Get<SampleChain>("links/0");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->prepared);
}

}  // namespace
}  // namespace ff
