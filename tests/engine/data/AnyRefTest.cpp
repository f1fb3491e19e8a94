/*
 * Loads one inline library and one inline scene and checks that a Ref<Object> field is filled from
 * an object path or an asset id and left empty by null, both directly in a component and in
 * structs held by a vector.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "tests/support/HeadlessWorld.h"

namespace ff {
namespace {

// Has void for a base, so it is a plain value inside a component's field and not a component
// itself.
struct AnyRefSlot {
    FF_CLASS(AnyRefSlot, void)
public:
    Ref<Object> value;
};
FF_REGISTER(AnyRefSlot) {
    t.FF_FIELD(value);
}

// A reference to any object at all: a scene object, a component or an asset.
class AnyRefHolder : public Behaviour {
    FF_CLASS(AnyRefHolder, Behaviour)
public:
    Ref<Object> any;
    std::vector<AnyRefSlot> slots;
};
FF_REGISTER(AnyRefHolder) {
    t.FF_FIELD(any).FF_FIELD(slots);
}

TEST(AnyRefTest, ObjectReferenceTakesAnObjectOrAnAsset) {
    HeadlessWorld w;
    w.AddLibrary("lib", R"({"assets":[{"id":"tex/A","kind":"Texture"}]})");
    // /A points ahead to /B and /B points back to /A, so no order of the objects in the file would
    // let both paths be resolved as they are read.
    w.AddScene("S", R"({"objects":[
        {"name":"A","components":[{"type":"AnyRefHolder","fields":{"any":"/B"}}]},
        {"name":"B","components":[{"type":"AnyRefHolder","fields":{"slots":[{"value":"/A"},{"value":"tex/A"},{"value":null}]}}]},
        {"name":"C","components":[{"type":"AnyRefHolder","fields":{"any":"tex/A"}}]}]})");
    ASSERT_TRUE(w.Load("S")) << w.errors();
    EXPECT_TRUE(w.Get<AnyRefHolder>("/A")->any);
    EXPECT_TRUE(w.Get<AnyRefHolder>("/C")->any);
    const auto& slots = w.Get<AnyRefHolder>("/B")->slots;
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_TRUE(slots[0].value);
    EXPECT_TRUE(slots[1].value);
    // The null entry still takes its place in the vector, which is why the size above is 3
    // although one reference is empty.
    EXPECT_FALSE(slots[2].value);
}

}  // namespace
}  // namespace ff
