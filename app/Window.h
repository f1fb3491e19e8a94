#pragma once

#include <SDL.h>

#include <memory>
#include <string>

namespace ff::app {

// The player's window with its OpenGL 3.3 core context, current on the main thread while
// the window lives. Owns SDL's video subsystem.
class Window {
public:
    // nullptr with the reason in `error` when no window can be opened (no display, no GL 3.3).
    [[nodiscard]] static std::unique_ptr<Window> Open(const char* title, int width, int height,
                                                      bool fullscreen, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // In screen units (what mouse events use) and in pixels (what GL draws).
    void Size(int& width, int& height) const;
    void DrawableSize(int& width, int& height) const;
    void Swap();
    // Hides the pointer and reports only motion, for mouse look.
    void SetRelativeMouse(bool on);
    [[nodiscard]] bool vsync() const { return vsync_; }

private:
    Window(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}

    SDL_Window* window_;
    SDL_GLContext context_;
    bool vsync_ = false;
    bool relative_ = false;
};

}  // namespace ff::app
