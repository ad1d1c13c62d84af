/*
 * Brings up SDL video, a window, a GL context and the function table in that order, and takes them
 * down in reverse. A constructor that throws never reaches the destructor, so each failing step
 * undoes the earlier ones itself.
 */
#include "view/gl_context.hpp"

#include <SDL2/SDL.h>

#include "view/picture.hpp"

namespace View {

GlContext::GlContext(const ContextOptions& options) : headless_(options.headless) {
    // SDL reads this hint while the video subsystem starts, so it has to be set first.
    if (headless_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw ViewError(std::string("cannot start SDL's video: ") + SDL_GetError());
    // Context attributes apply to windows and contexts created afterwards, so they come before
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | (headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (!window_) {
        // The message is copied before the clean-up calls, which may replace SDL's error text.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw ViewError("cannot open a window: " + why);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw ViewError("cannot get an OpenGL 3.3 core context: " + why);
    }
    if (!headless_) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // Creating the context also made it current, which Load depends on.
    if (const char* missing = gl_.Load()) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw ViewError(std::string("the OpenGL context has no ") + missing);
    }
}

GlContext::~GlContext() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlContext::Swap() {
    SDL_GL_SwapWindow(window_);
}

std::string GlContext::Description() const {
    auto text = [&](GLenum what) {
        // glGetString returns null on error, and a std::string cannot be built from null.
        const auto* s = reinterpret_cast<const char*>(gl_.GetString(what));
        return std::string(s ? s : "?");
    };
    return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

}  // namespace View
