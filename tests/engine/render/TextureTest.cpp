/*
 * Builds textures and sprites from JSON definitions and checks the pixels, sizes and error
 * messages that result. Definition tests wrap a fields object in a one-asset library, load it into
 * a fresh headless world and either read pixels back or look for the reported problem. The
 * remaining tests edit a Texture directly, without a world, and check the sizes and UV rectangle a
 * Sprite derives from its texture. A refused definition leaves no asset behind, so lookups by its
 * id give null.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace ff {
namespace {

// One pixel to read and the colour it should have; y counts from the bottom row.
struct Probe {
    int x, y;
    Color expected;
};

struct Drawing {
    // Also the suffix of the generated test name, so it must be unique and made of letters and
    // digits.
    const char* label;
    const char* fields;  // the definition's fields, as a library file gives them
    std::vector<Probe> probes;
};

// GoogleTest finds this overload by argument type and prints the label in failures instead of the
// struct's raw bytes.
void PrintTo(const Drawing& d, std::ostream* os) {
    *os << d.label;
}

class TextureDrawingTest : public ::testing::TestWithParam<Drawing> {};

// Each definition draws what it says at the pixels that show it.
TEST_P(TextureDrawingTest, DrawsItsDefinition) {
    const Drawing& d = GetParam();
    HeadlessWorld w(InlineAssetsOnly());
    // The fields text is spliced in as a JSON value, so each case supplies a complete object,
    // braces included.
    const std::string json =
        std::string(R"({"assets": [{"id": "t/T", "kind": "Texture", "fields": )") + d.fields + "}]}";
    ASSERT_TRUE(w.AddLibrary("library/tex.json", json).empty()) << w.errors();
    Texture* tex = w.assets().Get<Texture>("t/T");
    ASSERT_NE(tex, nullptr);
    // The array must hold width * height pixels before the reads below mean anything.
    ASSERT_EQ(tex->pixels().size(), static_cast<size_t>(tex->width * tex->height));
    for (const Probe& p : d.probes) {
        const Color c = tex->GetPixel(p.x, p.y);
        // The tolerance absorbs rounding to 8 bits a channel: a half is stored as 128 / 255, about
        // 0.502.
        EXPECT_NEAR(c.r, p.expected.r, 0.01f) << "pixel " << p.x << ", " << p.y;
        EXPECT_NEAR(c.g, p.expected.g, 0.01f) << "pixel " << p.x << ", " << p.y;
        EXPECT_NEAR(c.b, p.expected.b, 0.01f) << "pixel " << p.x << ", " << p.y;
        EXPECT_NEAR(c.a, p.expected.a, 0.01f) << "pixel " << p.x << ", " << p.y;
    }
}

const Color kHalfGrey{0.5f, 0.5f, 0.5f, 1};

// Probes sit where a wrong formula would show. With 4-pixel checker cells, (4, 0) is in cell (1,
// 0), an odd sum, and takes color2, while (4, 4) is in cell (1, 1), an even sum, and takes color.
// A gradient of height 3 gives 0, 0.5 and 1 from the bottom row up, so both ends reach their exact
// colours. The circle and box cases pair a corner, which must be clear, with an edge midpoint,
// which must be filled.
INSTANTIATE_TEST_SUITE_P(
    Definitions, TextureDrawingTest,
    ::testing::Values(
        Drawing{"DefaultIsWhite", R"({})", {{0, 0, Color::white}}},
        Drawing{"Solid",
                R"({"width": 3, "height": 2, "color": "#FF000080"})",
                {{0, 0, {1, 0, 0, 128 / 255.0f}}, {2, 1, {1, 0, 0, 128 / 255.0f}}}},
        Drawing{
            "Checker",
            R"({"width": 16, "height": 16, "pattern": "Checker", "cellSize": 4, "color": "#FFFFFF", "color2": "#000000"})",
            {{0, 0, Color::white},
             {3, 3, Color::white},
             {4, 0, Color::black},
             {4, 4, Color::white},
             {15, 0, Color::black}}},
        Drawing{
            "VerticalGradient",
            R"({"width": 2, "height": 3, "pattern": "Gradient", "color": "#000000", "color2": "#FFFFFF"})",
            {{0, 0, Color::black}, {1, 1, kHalfGrey}, {0, 2, Color::white}}},
        Drawing{
            "HorizontalGradient",
            R"({"width": 5, "height": 1, "pattern": "Gradient", "vertical": false, "color": "#FF0000", "color2": "#0000FF"})",
            {{0, 0, Color::red}, {4, 0, Color::blue}}},
        Drawing{
            "Circle",
            R"({"width": 32, "height": 32, "pattern": "Circle"})",
            {{16, 16, Color::white}, {0, 0, Color::clear}, {31, 31, Color::clear}, {0, 16, Color::white}}},
        Drawing{"Ring",
                R"({"width": 32, "height": 32, "pattern": "Circle", "border": 4})",
                {{16, 16, Color::clear}, {1, 16, Color::white}}},
        Drawing{"RoundedBox",
                R"({"width": 40, "height": 20, "pattern": "RoundedBox", "radius": 8})",
                {{20, 10, Color::white},
                 {0, 10, Color::white},
                 {20, 0, Color::white},
                 {0, 0, Color::clear},
                 {39, 19, Color::clear}}},
        Drawing{
            "RoundedOutline",
            R"({"width": 40, "height": 20, "pattern": "RoundedBox", "radius": 4, "border": 2, "color2": "#000000"})",
            {{20, 10, Color::black}, {0, 10, Color::white}, {20, 19, Color::white}}}),
    [](const auto& p) { return std::string(p.param.label); });

struct BadTexture {
    const char* fields;
    // Part of the message, enough to tell which rule refused the definition.
    const char* expected;
};

TEST(TextureTest, BadDefinitionsAreLoadErrors) {
    // A dimension left out counts as 1, which is why a width of 0 is reported as 0 x 1 and a
    // height of 5000 as 1 x 5000.
    const BadTexture cases[] = {
        {R"({"width": 0})", "width and height must lie in 1..4096, got 0 x 1"},
        {R"({"height": 5000})", "got 1 x 5000"},
        {R"({"pattern": "Checker", "cellSize": 0})", "a checker needs a cellSize of at least 1"},
        {R"({"pattern": "RoundedBox", "radius": -1})", "radius must not be negative"},
        {R"({"pattern": "Circle", "border": -2})", "border must not be negative"},
        {R"({"pattern": "Stripes"})", "Stripes"},
    };
    for (const BadTexture& c : cases) {
        HeadlessWorld w(InlineAssetsOnly());
        const auto problems = w.AddLibrary(
            "library/tex.json",
            std::string(R"({"assets": [{"id": "t/Bad", "kind": "Texture", "fields": )") + c.fields + "}]}");
        EXPECT_TRUE(Mentions(problems, c.expected)) << c.fields << "\n" << w.errors();
        // The message must also name the asset, or an author with a large library could not find
        // the bad entry.
        EXPECT_TRUE(Mentions(problems, "t/Bad")) << c.fields;
        EXPECT_EQ(w.assets().Get<Texture>("t/Bad"), nullptr);
    }
}

// The pixel array is what an RGBA8 upload takes: red in the lowest byte, rows from the bottom.
TEST(TextureTest, PixelLayoutAndEditing) {
    Texture t;
    // Resize allocates the pixels and leaves them clear.
    ASSERT_TRUE(t.Resize(2, 2));
    EXPECT_EQ(t.GetPixel(1, 1), Color::clear);
    const uint32_t before = t.revision();
    t.SetPixel(1, 0, Color::red);
    t.SetPixel(0, 1, {0, 0, 1, 0.5f});
    t.SetPixel(5, 5, Color::white);  // outside: ignored
    EXPECT_GT(t.revision(), before);
    // Pixel (x, y) is at index y * width + x, so (1, 0) is 1 and (0, 1) is 2. Opaque red packs to
    // alpha FF, blue 00, green 00, red FF; the half-transparent blue has alpha 0.5 * 255 = 127.5,
    // rounded up to 0x80.
    EXPECT_EQ(t.pixels()[1], 0xFF0000FFu);
    EXPECT_EQ(t.pixels()[2], 0x80FF0000u);
    EXPECT_EQ(t.GetPixel(-1, 0), Color::clear);
    // On a 2 x 2 texture (0.75, 0.25) scales to (1.5, 0.5), which falls in pixel (1, 0), the red
    // one. The repeated point (1.75, -0.75) wraps to the same place.
    EXPECT_EQ(t.Sample(0.75f, 0.25f), Color::red);
    EXPECT_EQ(t.Sample(1.75f, -0.75f), Color::red) << "repeats";
    t.wrapMode = TextureWrapMode::Clamp;
    EXPECT_EQ(t.Sample(1.75f, -0.75f), Color::red) << "clamps to the right edge, bottom row";
    // A refused Resize must leave the old size in force, since the pixel array still matches it.
    EXPECT_FALSE(t.Resize(0, 4));
    EXPECT_EQ(t.width, 2);
    t.width = 100;  // changed without Resize: pixel access is refused, not overrun
    EXPECT_EQ(t.GetPixel(50, 0), Color::clear);
    // Row 1 at the claimed width would be index 150, while the array still holds four pixels.
    t.SetPixel(50, 1, Color::white);
}

TEST(SpriteTest, NativeSizeComesFromTheTextureRegionUnlessGiven) {
    HeadlessWorld w(InlineAssetsOnly());
    // The last three entries are faulty, one rule each: s/Outside would end at x = 60 + 16 = 76 in
    // a texture 64 wide. The five before them must load despite their bad neighbours.
    const auto problems = w.AddLibrary("library/sprites.json", R"({"assets": [
        {"id": "t/Sheet", "kind": "Texture", "fields": {"width": 64, "height": 32}},
        {"id": "s/Whole", "kind": "Sprite", "fields": {"texture": "t/Sheet"}},
        {"id": "s/Part", "kind": "Sprite", "fields": {"texture": "t/Sheet", "rect": [32, 0, 16, 8]}},
        {"id": "s/Sized", "kind": "Sprite", "fields": {"texture": "t/Sheet", "size": [300, 100]}},
        {"id": "s/Patch", "kind": "Sprite"},
        {"id": "s/Outside", "kind": "Sprite", "fields": {"texture": "t/Sheet", "rect": [60, 0, 16, 8]}},
        {"id": "s/Negative", "kind": "Sprite", "fields": {"size": [-1, 5]}},
        {"id": "s/NoScale", "kind": "Sprite", "fields": {"pixelsPerUnit": 0}}
    ]})");
    EXPECT_EQ(problems.size(), 3u) << w.errors();
    EXPECT_TRUE(Mentions(problems, "rect lies outside its 64 x 32 texture 't/Sheet'")) << w.errors();
    EXPECT_TRUE(Mentions(problems, "size must not be negative")) << w.errors();
    EXPECT_TRUE(Mentions(problems, "pixelsPerUnit must be positive")) << w.errors();

    auto get = [&](const char* id) { return w.assets().Get<Sprite>(id); };
    ASSERT_NE(get("s/Part"), nullptr);
    EXPECT_EQ(get("s/Whole")->nativeSize(), (Vector2{64, 32}));
    EXPECT_EQ(get("s/Part")->nativeSize(), (Vector2{16, 8}));
    // An explicit size wins over the texture's 64 x 32.
    EXPECT_EQ(get("s/Sized")->nativeSize(), (Vector2{300, 100}));
    // With neither texture nor size, the native size falls back to 100 x 100.
    EXPECT_EQ(get("s/Patch")->nativeSize(), (Vector2{100, 100}));
    const Rect uv = get("s/Part")->uvRect();
    // The rect [32, 0, 16, 8] is divided by the 64 x 32 texture: 32 / 64 = 0.5, 16 / 64 = 0.25 and
    // 8 / 32 = 0.25.
    EXPECT_EQ(uv, (Rect{0.5f, 0, 0.25f, 0.25f}));
}

}  // namespace
}  // namespace ff
