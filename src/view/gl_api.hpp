/*
 * Keeps a single list of OpenGL functions and expands it twice: here to declare a null pointer
 * member for each row, and in GlApi::Load to fill those members. Because both expansions read the
 * same list, adding a function takes one new row, and a member cannot be declared without also
 * being looked up. A context has to be current before Load runs, since SDL resolves the names for
 * that context. Once Load has returned null, all the members can be called; if it returned a name,
 * the table is incomplete and must not be used.
 */
#pragma once
// The OpenGL 3.3 core functions the view calls, loaded from the current context. Nothing links
// libGL directly: the context's own loader (EGL or GLX, under SDL) hands out every entry point.
#include <SDL2/SDL_opengl.h>

namespace View {

// X(type, name): each entry becomes the member `name`, loaded from "gl" + name.
#define RATSHOT_VIEW_GL_FUNCTIONS(X)                             \
    X(decltype(&glClear), Clear)                                 \
    X(decltype(&glClearColor), ClearColor)                       \
    X(decltype(&glViewport), Viewport)                           \
    X(decltype(&glEnable), Enable)                               \
    X(decltype(&glDisable), Disable)                             \
    X(decltype(&glBlendFunc), BlendFunc)                         \
    X(decltype(&glDepthFunc), DepthFunc)                         \
    X(decltype(&glDepthMask), DepthMask)                         \
    X(decltype(&glScissor), Scissor)                             \
    X(decltype(&glReadPixels), ReadPixels)                       \
    X(decltype(&glPixelStorei), PixelStorei)                     \
    X(decltype(&glGetError), GetError)                           \
    X(decltype(&glFinish), Finish)                               \
    X(decltype(&glGetString), GetString)                         \
    X(decltype(&glGenTextures), GenTextures)                     \
    X(decltype(&glDeleteTextures), DeleteTextures)               \
    X(decltype(&glBindTexture), BindTexture)                     \
    X(decltype(&glTexImage2D), TexImage2D)                       \
    X(decltype(&glTexParameteri), TexParameteri)                 \
    X(decltype(&glDrawArrays), DrawArrays)                       \
    X(decltype(&glDrawElements), DrawElements)                   \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)             \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                           \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
    X(PFNGLCREATESHADERPROC, CreateShader)                       \
    X(PFNGLDELETESHADERPROC, DeleteShader)                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                       \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)           \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                             \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)       \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)               \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)         \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)         \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer) \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)   \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

// A table of plain function pointers, called as `gl.Clear(mask)` where direct linking would have
// written `glClear(mask)`. It owns nothing, so destroying it releases nothing. On some platforms
// an address obtained under one context need not work under another, so a table belongs with the
// context it was loaded from. Objects that keep a reference to it, such as Program and Mesh, need
// it to outlive them, because their destructors call through it.
struct GlApi {
// The row X(decltype(&glClear), Clear) becomes `decltype(&glClear) Clear = nullptr;`. The operand
// of decltype is not evaluated, so it borrows the signature from the header without creating a
// link-time reference to glClear.
#define RATSHOT_VIEW_GL_MEMBER(type, name) type name = nullptr;
    // Members are declared in list order, which is also the order Load tries them in, so the name
    // it returns is that of the first missing row.
    RATSHOT_VIEW_GL_FUNCTIONS(RATSHOT_VIEW_GL_MEMBER)
#undef RATSHOT_VIEW_GL_MEMBER

    // Loads every entry point from the current context; the name of the first one missing, or
    // null when all are there.
    const char* Load();
};

}  // namespace View
