#pragma once
// The view of a running game: draws what the current engine's scenes hold (the 3D view from the
// main camera, then the interface) into a picture of a fixed size, which it hands out as pixels or
// shows in its window. Drawing reads the scene and changes nothing in it, so a run that is drawn
// and one that is not end the same.
//
//     View::Viewer viewer({.width = 1280, .height = 720});  // headless: no display needed
//     runtime.Step(1.0 / 60.0);
//     viewer.Draw(runtime.engine());
//     View::WritePng(viewer.Read(), "shot.png");
#include <memory>
#include <string>

#include "view/gl_context.hpp"
#include "view/picture.hpp"

struct SDL_Window;

namespace Platform {
class Engine;
}

namespace View {

class SceneDraw;
class UiDraw;

struct ViewerOptions {
    int width = 1280;
    int height = 720;
    bool headless = true;  // no window shown: SDL's offscreen driver
    std::string title = "ratshot";
    // The pack whose sprite-shape table draws the images without pictures; none: placeholders.
    std::string contentDir;
};

class Viewer {
  public:
    // Throws ViewError when no OpenGL 3.3 context, font or frame buffer can be had, or when the
    // pack's sprite-shape table is malformed.
    explicit Viewer(const ViewerOptions& options);
    ~Viewer();
    Viewer(const Viewer&) = delete;
    Viewer& operator=(const Viewer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    GlContext& context() { return *context_; }
    SDL_Window* window() const;

    // Draws the engine's current frame into the picture.
    void Draw(const Platform::Engine& engine);
    // Waits until the drawing asked for is done (the software renderer draws on its own threads).
    void Finish() const;
    // The picture last drawn.
    Picture Read() const;
    // Shows the picture last drawn in the window, scaled to it, and waits for the display.
    void Present();

    int primitivesDrawn() const;
    int elementsDrawn() const;

  private:
    std::unique_ptr<GlContext> context_;
    int width_, height_;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    std::unique_ptr<SceneDraw> scene_;
    std::unique_ptr<UiDraw> ui_;
};

}  // namespace View
