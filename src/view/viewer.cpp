/*
 * Renders an engine's frame into an off-screen frame buffer of fixed size, from which it can be
 * copied to memory or shown in the window. Draw fills that buffer with the 3D view first and the
 * interface over it. Read and Present both take their pixels from the buffer, so they show
 * whatever the last Draw left there. The two drawing helpers work through the context's GL
 * functions, so the context has to outlive them.
 */
#include "view/viewer.hpp"

#include <cstring>

#include "view/scene_draw.hpp"
#include "view/sprite_shapes.hpp"
#include "view/ui_draw.hpp"

namespace View {

namespace {
// Behind everything: what a level shows where nothing is drawn.
constexpr float kBackground[3] = {0.09f, 0.10f, 0.13f};
}  // namespace

Viewer::Viewer(const ViewerOptions& options)
    : context_(std::make_unique<GlContext>(ContextOptions{.width = options.width,
                                                          .height = options.height,
                                                          .headless = options.headless,
                                                          .title = options.title})),
      width_(options.width),
      height_(options.height) {
    const GlApi& gl = context_->gl();
    gl.GenFramebuffers(1, &framebuffer_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.GenRenderbuffers(1, &color_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, color_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    gl.GenRenderbuffers(1, &depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Completeness can only be judged once both attachments have storage. A size the driver cannot
    // provide ends here as a ViewError, before the drawing helpers are built.
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw ViewError("cannot make a " + std::to_string(width_) + "x" + std::to_string(height_) +
                        " frame buffer");
    scene_ = std::make_unique<SceneDraw>(gl);
    // Without a content directory the shape table is empty, so no sprite is matched to a shape.
    ui_ = std::make_unique<UiDraw>(
        gl, options.contentDir.empty() ? SpriteShapes{} : SpriteShapes::LoadPack(options.contentDir));
}

Viewer::~Viewer() {
    // Both helpers go while the context is still there, since UiDraw keeps a reference to its GL
    // functions.
    ui_.reset();
    scene_.reset();
    const GlApi& gl = context_->gl();
    gl.DeleteRenderbuffers(1, &depth_);
    gl.DeleteRenderbuffers(1, &color_);
    gl.DeleteFramebuffers(1, &framebuffer_);
}

SDL_Window* Viewer::window() const {
    return context_->window();
}

void Viewer::Draw(const Platform::Engine& engine) {
    const GlApi& gl = context_->gl();
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.Viewport(0, 0, width_, height_);
    gl.ClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    scene_->Draw(engine, width_, height_);
    ui_->Draw(width_, height_, scene_->tint());
}

void Viewer::Finish() const {
    context_->gl().Finish();
}

Picture Viewer::Read() const {
    const GlApi& gl = context_->gl();
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    Picture bottomUp(width_, height_);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.rgba.data());
    Picture picture(width_, height_);
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    // GL returns the bottom row first, while the picture starts at the top. With a height of 4,
    // row 0 is copied from row 3 and row 3 from row 0.
    for (int y = 0; y < height_; ++y) std::memcpy(picture.at(0, y), bottomUp.at(0, height_ - 1 - y), row);
    // Every pixel is shown opaque, whatever the blending left in alpha.
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
    return picture;
}

void Viewer::Present() {
    const GlApi& gl = context_->gl();
    int w = 0, h = 0;
    context_->DrawableSize(w, h);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The whole frame is stretched to the drawable's size, so differing proportions distort it:
    // 100x100 shown in 200x100 comes out twice as wide.
    gl.BlitFramebuffer(0, 0, width_, height_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Binds both the read and draw targets back to the off-screen buffer, after they were split
    // for the blit.
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    context_->Swap();
}

int Viewer::primitivesDrawn() const {
    return scene_->primitivesDrawn();
}

int Viewer::elementsDrawn() const {
    return ui_->elementsDrawn();
}

}  // namespace View
