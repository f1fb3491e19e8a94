/*
 * Draws into small offscreen GL contexts and checks the pixels read back, the PNG files made from
 * them and the errors reported for bad input. GL calls act on whichever context is current, so the
 * test with two contexts makes the right one current before it sets up, draws with or destroys a
 * renderer. Tests that draw are skipped, with the reason, where no context can be created.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/gl/Png.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRegistry.h"
#include "tests/app/gl/GlTestSupport.h"

namespace ff::app {
namespace {

namespace fs = std::filesystem;

// The framebuffer follows Resize, reads back top row first, and survives a round trip to PNG.
TEST(GlContextTest, ResizedFramebufferReadsBackTopDownThroughPng) {
    std::string error;
    auto context = OffscreenContext::Create(8, 8, error);
    if (!context) GTEST_SKIP() << error;
    ASSERT_TRUE(context->Resize(5, 3));
    EXPECT_EQ(context->width(), 5);
    EXPECT_EQ(context->height(), 3);
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The scissor box limits glClear too, so the second clear turns one row red and leaves the two
    // below it blue.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 2, 5, 1);  // the top row in GL's bottom-up terms
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    const std::vector<uint8_t> pixels = ReadPixels(5, 3);
    ASSERT_EQ(pixels.size(), 5u * 3u * 4u);
    EXPECT_EQ(pixels[0], 255) << "the first row read is the top one";
    EXPECT_EQ(pixels[2], 0);
    // Four bytes a pixel make 60 in all; index 58 is the blue byte of the last pixel, which starts
    // at 56.
    EXPECT_EQ(pixels[pixels.size() - 2], 255) << "the last row is blue";

    // The process id keeps test runs going on at the same time from sharing a file.
    const fs::path path = fs::temp_directory_path() / ("ff_gl_png_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(WritePng(path, 5, 3, pixels, error)) << error;
    int width = 0, height = 0;
    std::vector<uint8_t> back;
    ASSERT_TRUE(LoadPng(path, width, height, back, error)) << error;
    fs::remove(path);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    // PNG is lossless, so every byte must match, alpha included.
    EXPECT_EQ(back, pixels);
}

// Two contexts at once, each with its renderer: either draws after the other is gone.
TEST(GlContextTest, TwoContextsLiveSideBySideAndGoInEitherOrder) {
    std::string error;
    auto first = OffscreenContext::Create(4, 4, error);
    if (!first) GTEST_SKIP() << error;
    // Held by pointer so that it can be destroyed midway, before its context and while the second
    // renderer lives on.
    auto firstRenderer = std::make_unique<GlRenderer>();
    ASSERT_TRUE(firstRenderer->Init(error)) << error;
    auto second = OffscreenContext::Create(4, 4, error);
    ASSERT_NE(second, nullptr) << error;
    ASSERT_TRUE(second->MakeCurrent());
    GlRenderer secondRenderer;
    ASSERT_TRUE(secondRenderer.Init(error)) << error;

    HeadlessWorld w;
    w.AddScene("Two", R"({"objects": [{"name": "Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "fields": {"backgroundColor": "#FF0000"}}]}]})");
    ASSERT_TRUE(w.Load("Two")) << w.errors();
    // The second round makes each context draw again after the other has drawn, which would show
    // state leaking between the two.
    for (int round = 0; round < 2; ++round) {
        for (auto [context, renderer] :
             {std::pair{first.get(), firstRenderer.get()}, {second.get(), &secondRenderer}}) {
            ASSERT_TRUE(context->MakeCurrent());
            renderer->Invalidate();
            renderer->Render(w.world(), 4, 4);
            // The camera's background is pure red and the scene has nothing else in it, so the
            // first byte must be 255.
            EXPECT_EQ(ReadPixels(4, 4)[0], 255) << "round " << round;
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
    // The first goes with its own context current; the second carries on.
    ASSERT_TRUE(first->MakeCurrent());
    // The renderer goes before its context, since its GL objects can only be deleted while that
    // context exists and is current.
    firstRenderer.reset();
    first.reset();
    ASSERT_TRUE(second->MakeCurrent());
    // A new colour proves that the second renderer really draws again: red left over from the loop
    // would fail the checks below.
    w.world().GetSystem<CameraRegistry>().main()->backgroundColor = Color::blue;
    secondRenderer.Render(w.world(), 4, 4);
    const std::vector<uint8_t> pixels = ReadPixels(4, 4);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[2], 255);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(GlContextTest, BadSizesAndFilesAreRefusedWithAReason) {
    std::string error;
    EXPECT_EQ(OffscreenContext::Create(0, 10, error), nullptr);
    EXPECT_NE(error.find("bad size"), std::string::npos) << error;

    // 16 bytes are enough for 2 x 2 RGBA pixels, but 3 x 3 needs 3 * 3 * 4 = 36.
    const std::vector<uint8_t> four(4 * 4, 255);
    // Cleared before each call, so that an earlier message cannot satisfy the next check.
    error.clear();
    EXPECT_FALSE(WritePng(fs::temp_directory_path() / "ff_gl_short.png", 3, 3, four, error));
    EXPECT_NE(error.find("expected 36"), std::string::npos) << error;
    error.clear();
    // The size fits the data this time, so only the missing folder can make the write fail.
    EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", 2, 2, four, error));
    EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
    // Starts at 1 so that the final check shows a failed load setting the width to 0, not leaving
    // it alone.
    int width = 1, height = 1;
    std::vector<uint8_t> pixels;
    error.clear();
    EXPECT_FALSE(LoadPng("/nonexistent-folder/x.png", width, height, pixels, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(width, 0);
}

}  // namespace
}  // namespace ff::app
