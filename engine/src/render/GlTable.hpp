#pragma once
// The GL calls the renderer makes, as one table of epoxy's entry points. On desktops it comes from
// the GL module (libshardfall_gl.so beside the executable, loaded when the first window opens), so
// libepoxy stays out of the start-up of a run that never draws.
#include <epoxy/gl.h>

#include <string>

// X(name) for every call, named without its "gl".
#define SHARDFALL_GL_CALLS(X)  \
    X(ActiveTexture)           \
    X(AttachShader)            \
    X(BindBuffer)              \
    X(BindFramebuffer)         \
    X(BindSampler)             \
    X(BindTexture)             \
    X(BindVertexArray)         \
    X(BlendFuncSeparate)       \
    X(BlitFramebuffer)         \
    X(BufferData)              \
    X(Clear)                   \
    X(ClearColor)              \
    X(CompileShader)           \
    X(CreateProgram)           \
    X(CreateShader)            \
    X(DeleteBuffers)           \
    X(DeleteFramebuffers)      \
    X(DeleteProgram)           \
    X(DeleteSamplers)          \
    X(DeleteShader)            \
    X(DeleteTextures)          \
    X(DeleteVertexArrays)      \
    X(Disable)                 \
    X(DrawElements)            \
    X(Enable)                  \
    X(EnableVertexAttribArray) \
    X(Finish)                  \
    X(FramebufferTexture2D)    \
    X(GenBuffers)              \
    X(GenFramebuffers)         \
    X(GenSamplers)             \
    X(GenTextures)             \
    X(GenVertexArrays)         \
    X(GetProgramInfoLog)       \
    X(GetProgramiv)            \
    X(GetShaderInfoLog)        \
    X(GetShaderiv)             \
    X(GetUniformLocation)      \
    X(LinkProgram)             \
    X(PixelStorei)             \
    X(ReadPixels)              \
    X(SamplerParameteri)       \
    X(ShaderSource)            \
    X(TexImage2D)              \
    X(TexParameteri)           \
    X(TexSubImage2D)           \
    X(Uniform1f)               \
    X(Uniform1i)               \
    X(Uniform4f)               \
    X(UniformMatrix4fv)        \
    X(UseProgram)              \
    X(VertexAttribPointer)     \
    X(Viewport)

namespace engine::render {

// Each entry is the address of epoxy's pointer for that call, so a call costs what it costs when
// linked: epoxy resolves the function on first use and rewrites its pointer.
struct GlTable {
#define SHARDFALL_GL_ENTRY(name) decltype(&epoxy_gl##name) name;
    SHARDFALL_GL_CALLS(SHARDFALL_GL_ENTRY)
#undef SHARDFALL_GL_ENTRY
};

// Raised whenever the table changes, so a module left over from another build is refused.
inline constexpr int kGlTableVersion = 1;
inline constexpr char kGlTableSymbol[] = "shardfall_gl_table";

// Set by LoadGl; the renderer's calls go through it.
extern const GlTable* g_gl;

// Loads the GL module once per process; false and `error` (naming the module) without it.
bool LoadGl(std::string& error);

}  // namespace engine::render
