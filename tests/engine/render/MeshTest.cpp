/*
 * These tests check mesh geometry, both generated from a primitive type and supplied by code. A
 * parameterised test builds each primitive at two sizes and walks its vertices and triangles,
 * comparing normals, winding and bounds with a table of expected shapes. Further tests cover the
 * direction of the flat shapes, the cache of ready-made primitives, and definitions refused by the
 * library loader. The last one gives a mesh bad arrays and reads the complaint from problem(),
 * where an empty string means the mesh is sound.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Mesh.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace ff {
namespace {

struct PrimitiveCase {
    const char* label;
    PrimitiveType type;
    Vector3 extents;  // at size one
    bool closed;      // a solid whose normals all point away from its centre
};

// GoogleTest finds this by argument lookup and prints the label for a failing case in place of the
// struct's raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << c.label;
}

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Every primitive, at size one and stretched, is a sound triangle list: indices in range,
// unit normals that point out of the surface, faces wound the way their normals point, and
// bounds of the documented size.
TEST_P(PrimitiveMeshTest, IsSoundAtEverySize) {
    const PrimitiveCase& c = GetParam();
    // The second size differs on each axis, which shows up normals that were scaled like positions
    // and axes that were mixed up.
    for (const Vector3 size : {Vector3{1, 1, 1}, Vector3{2, 0.5f, 3}}) {
        SCOPED_TRACE(::testing::Message() << "size " << size.x << " " << size.y << " " << size.z);
        Mesh mesh;
        mesh.primitive = c.type;
        mesh.size = size;
        mesh.segments = 16;
        mesh.rings = 8;
        // Prepare reports a problem as text and returns an empty string on success. The fields
        // have to be set before it, and the arrays are read after it.
        ASSERT_EQ(mesh.Prepare(), "");
        EXPECT_EQ(mesh.problem(), "");

        const auto& v = mesh.vertices();
        const auto& n = mesh.normals();
        const auto& tri = mesh.triangles();
        // These checks and the index check after them are fatal because the loops below use the
        // indices and array sizes without testing them again.
        ASSERT_FALSE(tri.empty());
        ASSERT_EQ(tri.size() % 3, 0u);
        ASSERT_EQ(n.size(), v.size());
        ASSERT_EQ(mesh.uv().size(), v.size());
        for (uint32_t i : tri)
            ASSERT_LT(i, v.size());

        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(n[i].magnitude(), 1, 1e-4f) << "vertex " << i;
            if (c.closed) {
                // The solids are centred on the origin, so a vertex's position is also its
                // direction from the centre, and a negative dot product means an inward normal.
                // The small slack allows for rounding.
                EXPECT_GE(Vector3::Dot(n[i], v[i]), -1e-4f) << "outward at vertex " << i;
            }
            EXPECT_GE(mesh.uv()[i].x, 0);
            EXPECT_LE(mesh.uv()[i].y, 1);
        }
        for (std::size_t t = 0; t < tri.size(); t += 3) {
            // The cross product of two edges points to the side given by the winding, and its
            // length is twice the triangle's area, so zero means a degenerate triangle.
            const Vector3 face = Vector3::Cross(v[tri[t + 1]] - v[tri[t]], v[tri[t + 2]] - v[tri[t]]);
            EXPECT_GT(face.sqrMagnitude(), 0) << "triangle " << t / 3 << " has no area";
            // The three vertex normals are summed because on a curved surface each leans away from
            // the flat face, while their sum follows it.
            EXPECT_GT(Vector3::Dot(face, n[tri[t]] + n[tri[t + 1]] + n[tri[t + 2]]), 0)
                << "triangle " << t / 3 << " winds against its normals";
        }
        ExpectNear(mesh.bounds().center, Vector3::zero);
        // The size scales the extents per axis: the cylinder's (0.5, 1, 0.5) at size (2, 0.5, 3)
        // becomes (1, 0.5, 1.5).
        ExpectNear(mesh.bounds().extents, Vector3::Scale(c.extents, size), 1e-4f);
    }
}

// Plane and Quad are not closed: they lie in a plane through the origin, so position and normal
// are perpendicular and the outward check would tell nothing. FlatPrimitivesFaceTheirWay checks
// their direction instead.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveMeshTest,
    ::testing::Values(PrimitiveCase{"Cube", PrimitiveType::Cube, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{"Sphere", PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{"Capsule", PrimitiveType::Capsule, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{"Cylinder", PrimitiveType::Cylinder, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{"Cone", PrimitiveType::Cone, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{"Plane", PrimitiveType::Plane, {5, 0, 5}, false},
                      PrimitiveCase{"Quad", PrimitiveType::Quad, {0.5f, 0.5f, 0}, false}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(MeshTest, FlatPrimitivesFaceTheirWay) {
    for (const Vector3& n : Mesh::Primitive(PrimitiveType::Plane)->normals())
        ExpectNear(n, Vector3::up);
    for (const Vector3& n : Mesh::Primitive(PrimitiveType::Quad)->normals())
        ExpectNear(n, Vector3::back);
}

TEST(MeshTest, PrimitivesMadeInCodeAreSharedAndCached) {
    Mesh* sphere = Mesh::Primitive(PrimitiveType::Sphere);
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Sphere), sphere);
    EXPECT_EQ(sphere->id(), "primitives/Sphere");
    // A value outside the enumeration yields null, not some fallback shape.
    EXPECT_EQ(Mesh::Primitive(static_cast<PrimitiveType>(42)), nullptr);
}

TEST(MeshTest, BadDefinitionsAreLoadErrors) {
    HeadlessWorld w(InlineAssetsOnly());
    const auto problems = w.AddLibrary("library/meshes.json", R"({"assets": [
        {"id": "m/Flat", "kind": "Mesh", "fields": {"primitive": "Cube", "size": [1, -2, 1]}},
        {"id": "m/Zero", "kind": "Mesh", "fields": {"primitive": "Sphere", "size": [0, 1, 1]}},
        {"id": "m/Few", "kind": "Mesh", "fields": {"primitive": "Cylinder", "segments": 2}},
        {"id": "m/Many", "kind": "Mesh", "fields": {"primitive": "Sphere", "rings": 100000}},
        {"id": "m/Torus", "kind": "Mesh", "fields": {"primitive": "Torus"}},
        {"id": "m/Good", "kind": "Mesh", "fields": {"primitive": "Cone", "size": [2, 2, 2], "segments": 8}}
    ]})");
    EXPECT_EQ(problems.size(), 5u) << w.errors();
    EXPECT_TRUE(Mentions(problems, "size must be positive on every axis")) << w.errors();
    // Two is just below the lower limit, and the message repeats the value that was given.
    EXPECT_TRUE(Mentions(problems, "segments must lie in 3..256, got 2")) << w.errors();
    EXPECT_TRUE(Mentions(problems, "rings must lie in 2..256")) << w.errors();
    EXPECT_TRUE(Mentions(problems, "Torus")) << w.errors();
    Mesh* good = w.assets().Get<Mesh>("m/Good");
    ASSERT_NE(good, nullptr);
    // A cone's extents of 0.5 at size one double to 1 at size two.
    ExpectNear(good->bounds().extents, {1, 1, 1});
    // A refused definition is not registered either, so looking it up gives null.
    EXPECT_EQ(w.assets().Get<Mesh>("m/Flat"), nullptr);
}

TEST(MeshTest, MeshesMadeInCodeSayWhatIsWrong) {
    Mesh m;
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    m.SetTriangles({0, 1, 2});
    EXPECT_EQ(m.problem(), "");
    ExpectNear(m.bounds().max(), {1, 1, 0});
    m.SetTriangles({0, 1, 3});
    // The first number is the position in the index list and the second the value found there;
    // three vertices allow 0 to 2.
    EXPECT_EQ(m.problem(), "index 2 refers to vertex 3 of 3");
    m.SetTriangles({0, 1});
    EXPECT_EQ(m.problem(), "the index count 2 is not a multiple of 3");
    // Valid triangles go back in first, so that the normals are the one thing left to complain
    // about.
    m.SetTriangles({0, 1, 2});
    m.SetNormals({{0, 0, -1}});
    EXPECT_EQ(m.problem(), "1 normals for 3 vertices");
}

}  // namespace
}  // namespace ff
