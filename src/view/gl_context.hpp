#pragma once
// An SDL window with an OpenGL 3.3 core context. Headless, it uses SDL's offscreen video driver
// (no display: Mesa's software renderer behind EGL) and the window is never shown.
#include <string>

#include "view/gl_api.hpp"

struct SDL_Window;

namespace View {

struct ContextOptions {
    int width = 1280;
    int height = 720;
    bool headless = true;
    std::string title = "ratshot";
    bool vsync = true;  // a shown window waits for the display's refresh
};

class GlContext {
  public:
    // Throws ViewError when SDL, the window or the context cannot be had.
    explicit GlContext(const ContextOptions& options);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    const GlApi& gl() const { return gl_; }
    SDL_Window* window() const { return window_; }
    bool headless() const { return headless_; }
    // The window's drawable size in pixels.
    void DrawableSize(int& width, int& height) const;
    void Swap();
    // "4.5 (Core Profile) Mesa 22.3.6 / llvmpipe ..."
    std::string Description() const;

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool headless_ = true;
    GlApi gl_;
};

}  // namespace View
