#pragma once

#include <memory>
#include <string>

namespace ff::app {

// An OpenGL 3.3 core context with no display behind it (EGL, surfaceless or a pbuffer), drawing
// into a framebuffer object of RGBA8 colour and depth. Used for screenshots and tests.
class OffscreenContext {
public:
    // Desktop 3.3 core is what the player draws with; ES 3.0 checks that the renderer stays
    // within what phones take.
    enum class Api { OpenGl33Core, OpenGlEs30 };

    // nullptr and a reason in `error` when no such context can be made on this machine.
    [[nodiscard]] static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string& error,
                                                                  Api api = Api::OpenGl33Core);

    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // Makes the context current and binds its framebuffer as the draw and read target.
    bool MakeCurrent();
    // New framebuffer size (both at least 1); the contents are undefined afterwards.
    bool Resize(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    struct Impl;

private:
    explicit OffscreenContext(std::unique_ptr<Impl> impl);
    bool MakeFramebuffer(int width, int height);

    std::unique_ptr<Impl> impl_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace ff::app
