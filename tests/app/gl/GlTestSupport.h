#pragma once

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/gl/GlRenderer.h"
#include "app/gl/OffscreenContext.h"
#include "engine/render/Screen.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::app {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Assets the drawing tests share: unit meshes and plain materials.
inline constexpr const char* kGlTestLibrary = R"({"assets": [
    {"id": "meshes/Cube", "kind": "Mesh", "fields": {"primitive": "Cube"}},
    {"id": "meshes/Quad", "kind": "Mesh", "fields": {"primitive": "Quad"}},
    {"id": "materials/Red", "kind": "Material", "fields": {"color": "#FF0000"}},
    {"id": "materials/UnlitRed", "kind": "Material", "fields": {"shader": "Unlit/Color", "color": "#FF0000"}},
    {"id": "materials/GlassBlue", "kind": "Material", "fields": {"shader": "Unlit/Transparent",
        "color": [0, 0, 1, 0.5], "renderQueue": 3000}},
    {"id": "textures/White", "kind": "Texture", "fields": {"width": 4, "height": 4, "filterMode": "Point"}},
    {"id": "sprites/Patch", "kind": "Sprite", "fields": {}},
    {"id": "sprites/Square", "kind": "Sprite", "fields": {"texture": "textures/White", "pixelsPerUnit": 4}}
]})";

// A camera at the origin looking along +z, with the given extra Camera fields.
inline std::string CameraObject(const std::string& extraFields = "") {
    return R"({"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "fields": {
        "backgroundColor": "#204060")" +
           (extraFields.empty() ? "" : ", " + extraFields) + "}}]}";
}

// A headless world, an off-screen context and a renderer; skipped where no GL context can be made.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context_ = OffscreenContext::Create(64, 64, error, api_);
        if (!context_) GTEST_SKIP() << error;
        renderer_ = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer_->Init(error)) << error;
        ASSERT_TRUE(w.AddLibrary("library/gl.json", kGlTestLibrary).empty()) << w.errors();
    }
    void TearDown() override {
        renderer_.reset();
        context_.reset();
    }

    // Loads `objects` (a JSON list body) as a scene.
    void LoadObjects(const std::string& objects) {
        w.AddScene("GlScene", R"({"objects": [)" + objects + "]}");
        ASSERT_TRUE(w.Load("GlScene")) << w.errors();
    }

    // One frame drawn as the player does it: the screen size set first, then read back.
    void Draw(int width = 270, int height = 480, const RenderOptions& options = {}) {
        w.world().GetSystem<ScreenSize>().Set(width, height);
        ASSERT_TRUE(context_->Resize(width, height));
        renderer_->Render(w.world(), width, height, options);
        pixels_ = ReadPixels(width, height);
        width_ = width;
        height_ = height;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // The pixel at x, y counted from the bottom-left, as screen points are.
    [[nodiscard]] Rgba At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) {
            ADD_FAILURE() << "pixel " << x << ", " << y << " is off the " << width_ << " x " << height_
                          << " image";
            return {};
        }
        const std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * static_cast<std::size_t>(width_) +
                               static_cast<std::size_t>(x)) *
                              4;
        return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
    }
    [[nodiscard]] Rgba AtFraction(float fx, float fy) const {
        return At(static_cast<int>(fx * static_cast<float>(width_)),
                  static_cast<int>(fy * static_cast<float>(height_)));
    }
    // Pixels within the rectangle [x0, x1) x [y0, y1) that differ from `colour` by more than `tolerance`.
    [[nodiscard]] int CountDifferent(int x0, int y0, int x1, int y1, Rgba colour, int tolerance = 8) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgba p = At(x, y);
                if (std::abs(p.r - colour.r) > tolerance || std::abs(p.g - colour.g) > tolerance ||
                    std::abs(p.b - colour.b) > tolerance)
                    ++n;
            }
        return n;
    }

    OffscreenContext::Api api_ = OffscreenContext::Api::OpenGl33Core;
    HeadlessWorld w{[] {
        HeadlessWorld::Options o;
        o.loadLibraries = false;
        return o;
    }()};
    std::unique_ptr<OffscreenContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
};

inline bool Near(Rgba a, Rgba b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline constexpr Rgba kBackground{0x20, 0x40, 0x60, 255};

}  // namespace ff::app
