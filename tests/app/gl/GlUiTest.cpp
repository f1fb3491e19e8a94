#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gl/GlTextCache.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/app/gl/GlTestSupport.h"

#ifndef FF_FONT_DIR
#define FF_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace ff::app {
namespace {

// A root canvas (reference 540 x 960) holding the given children.
std::string CanvasWith(const std::string& children, const std::string& canvasFields = "",
                       const std::string& name = "Canvas") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas", "fields": {)" + canvasFields +
           R"(}}], "children": [)" + children + "]}";
}

std::string ImageObject(const std::string& name, const std::string& rect, const std::string& imageFields,
                        const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", )" + extra + R"("components": [)" + rect +
           R"(, {"type": "Image", "fields": {)" + imageFields + "}}]}";
}

constexpr const char* kCentreRect =
    R"({"type": "RectTransform", "fields": {"sizeDelta": [200, 100], "anchoredPosition": [50, -100]}})";
constexpr const char* kSquareRect = R"({"type": "RectTransform", "fields": {"sizeDelta": [100, 100]}})";
constexpr Rgba kRed{255, 0, 0, 255};

// The image covers its pixel rectangle exactly, at the reference size and at half of it.
TEST_F(GlTest, ImageFillsExactlyItsScreenRect) {
    LoadObjects(CameraObject() + "," + CanvasWith(ImageObject("Box", kCentreRect, R"("color": "#FF0000")")));
    for (auto [width, height] : {std::pair{540, 960}, {270, 480}, {400, 960}}) {
        Draw(width, height);
        const Rect r = w.Get<RectTransform>("/Canvas/Box")->pixelRect();
        if (width == 540) {
            EXPECT_EQ(r.x, 220) << "the layout itself";
        }
        const int x0 = static_cast<int>(r.x), y0 = static_cast<int>(r.y);
        const int x1 = static_cast<int>(r.xMax()), y1 = static_cast<int>(r.yMax());
        for (auto [x, y] : {std::pair{x0, y0}, {x1 - 1, y0}, {x0, y1 - 1}, {x1 - 1, y1 - 1}})
            EXPECT_TRUE(Near(At(x, y), kRed)) << width << " x " << height << " inside at " << x << ", " << y;
        for (auto [x, y] : {std::pair{x0 - 1, y0}, {x1, y0}, {x0, y0 - 1}, {x0, y1}, {x1, y1 - 1}})
            EXPECT_TRUE(Near(At(x, y), kBackground))
                << width << " x " << height << " outside at " << x << ", " << y;
        EXPECT_EQ(CountDifferent(x0, y0, x1, y1, kRed), 0) << width << " x " << height;
    }
}

// Which quarters of a filled square show, for each method, origin and direction.
TEST_F(GlTest, FilledImagesShowTheirPart) {
    struct Case {
        const char* fields;
        bool topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {R"("fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0.5)", true, false, true, false},
        {R"("fillMethod": "Horizontal", "fillOrigin": 1, "fillAmount": 0.5)", false, true, false, true},
        {R"("fillMethod": "Vertical", "fillOrigin": 0, "fillAmount": 0.5)", false, false, true, true},
        {R"("fillMethod": "Vertical", "fillOrigin": 1, "fillAmount": 0.5)", true, true, false, false},
        {R"("fillMethod": "Radial360", "fillOrigin": 0, "fillAmount": 0.5)", true, false, true, false},
        {R"("fillMethod": "Radial360", "fillOrigin": 0, "fillAmount": 0.5, "fillClockwise": false)", false,
         true, false, true},
        {R"("fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.25)", false, true, false, false},
        {R"("fillMethod": "Radial360", "fillOrigin": 1, "fillAmount": 0.75)", true, false, true, true},
        {R"("fillMethod": "Horizontal", "fillAmount": 0)", false, false, false, false},
        {R"("fillMethod": "Radial360", "fillAmount": 1)", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        LoadObjects(
            CameraObject() + "," +
            CanvasWith(ImageObject("Bar", kSquareRect,
                                   std::string(R"("color": "#FF0000", "type": "Filled", )") + c.fields)));
        Draw(540, 960);
        // The square spans 220..320 x 430..530; probe the middle of each quarter.
        EXPECT_EQ(Near(At(245, 505), kRed), c.topLeft) << At(245, 505);
        EXPECT_EQ(Near(At(295, 505), kRed), c.topRight) << At(295, 505);
        EXPECT_EQ(Near(At(245, 455), kRed), c.bottomLeft) << At(245, 455);
        EXPECT_EQ(Near(At(295, 455), kRed), c.bottomRight) << At(295, 455);
        EXPECT_TRUE(Near(At(219, 480), kBackground));
    }
}

// A sprite shows its region of the texture; preserveAspect fits it unstretched, centred.
TEST_F(GlTest, ImagesShowTheirSpriteRegionAndKeepItsAspect) {
    ASSERT_TRUE(w.AddLibrary("library/sheet.json", R"({"assets": [
        {"id": "textures/Sheet", "kind": "Texture", "fields": {"width": 16, "height": 8, "pattern": "Checker",
            "cellSize": 8, "color": "#FF0000", "color2": "#0000FF", "filterMode": "Point"}},
        {"id": "sprites/Left", "kind": "Sprite", "fields": {"texture": "textures/Sheet", "rect": [0, 0, 8, 8]}},
        {"id": "sprites/Right", "kind": "Sprite", "fields": {"texture": "textures/Sheet", "rect": [8, 0, 8, 8]}},
        {"id": "sprites/Whole", "kind": "Sprite", "fields": {"texture": "textures/Sheet"}}]})")
                    .empty())
        << w.errors();
    const Texture* sheet = w.assets().Get<Texture>("textures/Sheet");
    const Color left = sheet->GetPixel(0, 0);
    const Color right = sheet->GetPixel(8, 0);
    ASSERT_NE(left, right);
    auto rect = [](int x, int y) {
        return R"({"type": "RectTransform", "fields": {"sizeDelta": [100, 100], "anchoredPosition": [)" +
               std::to_string(x) + ", " + std::to_string(y) + "]}}";
    };
    LoadObjects(
        CameraObject() + "," +
        CanvasWith(ImageObject("A", rect(-150, 0), R"("sprite": "sprites/Left")") + "," +
                   ImageObject("B", rect(0, 0), R"("sprite": "sprites/Right")") + "," +
                   ImageObject("C", rect(150, 0), R"("sprite": "sprites/Whole", "preserveAspect": true)")));
    Draw(540, 960);
    auto asRgba = [](const Color& c) {
        return Rgba{static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255),
                    255};
    };
    EXPECT_EQ(CountDifferent(70 + 5, 430 + 5, 170 - 5, 530 - 5, asRgba(left)), 0);
    EXPECT_EQ(CountDifferent(220 + 5, 430 + 5, 320 - 5, 530 - 5, asRgba(right)), 0);
    // The 2:1 sheet in a square: 100 x 50 in the middle, background above and below.
    EXPECT_TRUE(Near(At(420, 480 + 30), kBackground)) << At(420, 480 + 30);
    EXPECT_TRUE(Near(At(420, 480 - 30), kBackground)) << At(420, 480 - 30);
    EXPECT_TRUE(Near(At(395, 480), asRgba(left))) << At(395, 480);
    EXPECT_TRUE(Near(At(445, 480), asRgba(right))) << At(445, 480);
}

// Text puts ink inside its rectangle and nowhere else, where its alignment says.
TEST_F(GlTest, TextDrawsInsideItsRectWhereItsAlignmentSays) {
    struct Case {
        const char* alignment;
        bool left, right, top, bottom;  // halves of the rectangle that get ink
    };
    const Case cases[] = {
        {"MiddleCenter", true, true, true, true},
        {"UpperLeft", true, false, true, false},
        {"LowerRight", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        LoadObjects(CameraObject() + "," +
                    CanvasWith(R"({"name": "Label", "components": [
                        {"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}},
                        {"type": "Text", "fields": {"text": "Ready", "fontSize": 40, "alignment": ")" +
                               std::string(c.alignment) + R"("}}]})"));
        Draw(540, 960);
        // The rectangle spans 70..470 x 380..580.
        EXPECT_EQ(CountDifferent(0, 0, 540, 375, kBackground), 0);
        EXPECT_EQ(CountDifferent(0, 585, 540, 960, kBackground), 0);
        EXPECT_EQ(CountDifferent(0, 375, 65, 585, kBackground), 0);
        EXPECT_EQ(CountDifferent(475, 375, 540, 585, kBackground), 0);
        EXPECT_EQ(CountDifferent(70, 380, 270, 580, kBackground) > 50, c.left);
        EXPECT_EQ(CountDifferent(270, 380, 470, 580, kBackground) > 50, c.right);
        EXPECT_EQ(CountDifferent(70, 480, 470, 580, kBackground) > 50, c.top);
        EXPECT_EQ(CountDifferent(70, 380, 470, 480, kBackground) > 50, c.bottom);
    }
}

// Texts and rects a scene or the game got wrong draw nothing (or what fits) and break nothing:
// the image beside them still shows.
TEST_F(GlTest, BrokenTextsAndRectsAreSkipped) {
    const std::string huge(20000, 'W');  // one word: no place to break a line
    const std::string texts[] = {
        R"("text": "", "fontSize": 40)",
        R"("text": "Zero", "fontSize": 0)",
        R"("text": "Giant", "fontSize": 100000)",
        R"("text": ")" + huge + R"(", "fontSize": 300)",
        R"("text": "\u0000\uFFFF\u200B", "fontSize": 40)",
    };
    const std::string rects[] = {R"([0, 0])", R"([-50, 20])", R"([1e30, 1e30])"};
    for (const std::string& rect : rects) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(text.substr(0, 40) + " in " + rect);
            LoadObjects(
                CameraObject() + "," +
                CanvasWith(ImageObject("Box", kSquareRect, R"("color": "#FF0000")") + "," +
                           R"({"name": "Label", "components": [{"type": "RectTransform", "fields":
                                       {"sizeDelta": )" +
                           rect + R"(, "anchoredPosition": [0, 300]}}, {"type": "Text", "fields": {)" + text +
                           "}}]}," +
                           ImageObject("Flat",
                                       R"({"type": "RectTransform", "fields": {"sizeDelta": )" + rect + "}}",
                                       R"("color": "#00FF00", "type": "Filled", "fillAmount": 0.5)")));
            Draw(540, 960);
            EXPECT_TRUE(Near(At(270, 480), kRed)) << At(270, 480);
        }
    }
}

// Nothing is drawn of a hidden graphic; a half-transparent group blends halfway.
TEST_F(GlTest, HiddenOrFadedGraphicsAndGroupAlpha) {
    struct Case {
        const char* what;
        std::string canvas;
        int red;  // expected red channel in the middle
    };
    const std::string red = R"("color": "#FF0000")";
    const Case cases[] = {
        {"inactive object", CanvasWith(ImageObject("I", kSquareRect, red, R"("active": false, )")),
         kBackground.r},
        {"disabled image", CanvasWith(ImageObject("I", kSquareRect, red + R"(, "enabled": false)")),
         kBackground.r},
        {"disabled canvas", CanvasWith(ImageObject("I", kSquareRect, red), R"("enabled": false)"),
         kBackground.r},
        {"disabled nested canvas",
         CanvasWith(R"({"name": "Inner", "components": [{"type": "Canvas", "fields": {"enabled": false}}],
                        "children": [)" +
                    ImageObject("I", kSquareRect, red) + "]}"),
         kBackground.r},
        {"group alpha 0",
         CanvasWith(R"({"name": "G", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0}}],
                        "children": [)" +
                    ImageObject("I", kSquareRect, red) + "]}"),
         kBackground.r},
        {"group alpha 0.5",
         CanvasWith(R"({"name": "G", "components": [{"type": "CanvasGroup", "fields": {"alpha": 0.5}}],
                        "children": [)" +
                    ImageObject("I", kSquareRect, red) + "]}"),
         (255 + kBackground.r) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadObjects(CameraObject() + "," + c.canvas);
        Draw(540, 960);
        EXPECT_NEAR(At(270, 480).r, c.red, 3) << At(270, 480);
        if (c.red == kBackground.r) {
            EXPECT_EQ(CountDifferent(0, 0, 540, 960, kBackground), 0);
        }
    }
}

// Canvases draw by sorting order (the higher on top, whatever the file order); inside one,
// later siblings draw over earlier ones.
TEST_F(GlTest, SortingOrderAndSiblingOrderDecideWhatIsOnTop) {
    const std::string full = R"({"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                 "sizeDelta": [0, 0]}})";
    LoadObjects(
        CameraObject() + "," +
        CanvasWith(ImageObject("Green", full, R"("color": "#00FF00")"), R"("sortingOrder": 5)", "Top") + "," +
        CanvasWith(ImageObject("Red", full, R"("color": "#FF0000")") + "," +
                       ImageObject("Blue", kSquareRect, R"("color": "#0000FF")"),
                   R"("sortingOrder": 0)", "Bottom") +
        "," +
        CanvasWith(ImageObject("White", kSquareRect, R"("color": "#FFFFFF")"), R"("sortingOrder": 9)",
                   "Badge"));
    Draw(540, 960);
    EXPECT_TRUE(Near(At(10, 10), Rgba{0, 255, 0, 255})) << At(10, 10);
    EXPECT_TRUE(Near(At(270, 480), Rgba{255, 255, 255, 255})) << At(270, 480);

    w.Find("/Top")->SetActive(false);
    w.Find("/Badge")->SetActive(false);
    Draw(540, 960);
    EXPECT_TRUE(Near(At(10, 10), kRed)) << At(10, 10);
    EXPECT_TRUE(Near(At(270, 480), Rgba{0, 0, 255, 255})) << "the later sibling on top: " << At(270, 480);
}

// A label that changes every frame (a timer) keeps a bounded number of rendered strings.
TEST_F(GlTest, RenderedStringsNoLongerShownAreFreed) {
    LoadObjects(CameraObject() + "," + CanvasWith(R"({"name": "Timer", "components": [{"type": "Text"}]})"));
    Text* timer = w.Get<Text>("/Canvas/Timer");
    const std::size_t before = renderer_->cachedTextureCount();
    for (int frame = 0; frame < 400; ++frame) {
        timer->text = std::to_string(frame);
        renderer_->Render(w.world(), 64, 64, {});
    }
    EXPECT_LE(renderer_->cachedTextureCount(), before + GlTextCache::kKeepFrames + 30);
    EXPECT_GT(renderer_->cachedTextureCount(), before) << "the ones shown lately stay";
}

// The scene is not shaded under an opaque panel, yet every pixel shows as before: the panel's
// colour exactly where it lies, the scene right beside it and under a see-through one.
TEST_F(GlTest, OpaquePanelsCoverTheSceneExactlyAndSeeThroughOnesBlend) {
    const std::string cube = R"({"name": "Box", "position": [0, 0, 3], "components": [
        {"type": "MeshFilter", "fields": {"mesh": "meshes/Cube"}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/UnlitRed"]}}]})";
    LoadObjects(CameraObject() + "," + cube + "," +
                CanvasWith(ImageObject("Panel", kCentreRect, R"("color": "#00FF00")") + "," +
                           ImageObject("Glass", kSquareRect, R"("color": [0, 0, 1, 0.5])")));
    Draw(540, 960);
    // The panel spans 220..420 x 330..430, the glass 220..320 x 430..530, both over the cube.
    EXPECT_EQ(CountDifferent(220, 330, 420, 430, Rgba{0, 255, 0, 255}, 0), 0);
    for (auto [x, y] : {std::pair{219, 380}, {420, 380}, {300, 329}, {400, 430}})
        EXPECT_TRUE(Near(At(x, y), kRed)) << x << ", " << y << ": " << At(x, y);
    EXPECT_EQ(CountDifferent(225, 435, 315, 525, Rgba{128, 0, 128, 255}, 3), 0);
}

// Only a text's inked bands are drawn, so they must hold every texel with ink: each line of a
// centred block gets a band as wide as its ink, and a blank text gets none.
TEST_F(GlTest, TextInkBandsHoldEveryInkedTexel) {
    GlTextCache cache;
    std::string error;
    ASSERT_TRUE(cache.Open(std::string(FF_FONT_DIR) + "/DejaVuSans.ttf", error)) << error;
    const GlTextCache::Block* block = cache.Get("Wide first line\nshort", 30, 0, TextAlign::Center, 1);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->inkCount, 2);
    const GlTextCache::Ink& first = block->ink[0];
    const GlTextCache::Ink& second = block->ink[1];
    EXPECT_LE(first.y1, second.y0);
    EXPECT_GT(first.x1 - first.x0, 2 * (second.x1 - second.x0));
    EXPECT_LT(block->width - first.x1, 3) << "the wide line fills the block";
    // The block's texels read back through a framebuffer (either API can do that).
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, block->texture, 0);
    std::vector<uint8_t> texels(static_cast<std::size_t>(block->width * block->height * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, block->width, block->height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    int inked = 0, outside = 0;
    for (int y = 0; y < block->height; ++y)
        for (int x = 0; x < block->width; ++x) {
            if (texels[static_cast<std::size_t>((y * block->width + x) * 4 + 3)] == 0) continue;
            ++inked;
            bool in = false;
            for (int i = 0; i < block->inkCount; ++i) {
                const GlTextCache::Ink& b = block->ink[i];
                in = in || (x >= b.x0 && x < b.x1 && y >= b.y0 && y < b.y1);
            }
            outside += in ? 0 : 1;
        }
    EXPECT_GT(inked, 200);
    EXPECT_EQ(outside, 0);
    const GlTextCache::Block* blank = cache.Get("   ", 30, 0, TextAlign::Left, 1);
    if (blank != nullptr) {
        EXPECT_EQ(blank->inkCount, 0);
    }
}

// A missing font file is refused with its path (the renderer then does not start), and the
// cache asked for texts afterwards gives nothing rather than failing.
TEST_F(GlTest, AMissingFontIsRefusedWithItsPath) {
    GlTextCache cache;
    std::string error;
    EXPECT_FALSE(cache.Open("/nonexistent-fonts/Missing.ttf", error));
    EXPECT_NE(error.find("/nonexistent-fonts/Missing.ttf"), std::string::npos) << error;
    EXPECT_EQ(cache.Get("Ready", 20, 0, TextAlign::Left, 1), nullptr);
    EXPECT_EQ(cache.size(), 0u);
}

}  // namespace
}  // namespace ff::app
