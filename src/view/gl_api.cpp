/*
 * Fills the function table through SDL's loader, stopping at the first name not found, so the
 * members after it stay unset.
 */
#include "view/gl_api.hpp"

#include <SDL2/SDL_video.h>

namespace View {

const char* GlApi::Load() {
#define RATSHOT_VIEW_GL_LOAD(type, name)                              \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) return "gl" #name;
    RATSHOT_VIEW_GL_FUNCTIONS(RATSHOT_VIEW_GL_LOAD)
#undef RATSHOT_VIEW_GL_LOAD
    return nullptr;
}

}  // namespace View
