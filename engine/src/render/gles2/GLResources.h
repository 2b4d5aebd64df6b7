// The GPU side of textures and programs on the OpenGL ES 2 context in use: uploads at first
// bind (and again when pixels changed or the context was replaced), compiling and linking,
// applying uniform values, and freeing GL objects when their owner goes. Internal to the render
// module; the only place besides the GLES2 renderer that calls GL.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {
class GLProgram;
class Texture2D;
}  // namespace engine

namespace engine::gles2 {

// The number of the GL context current on this thread, 0 when none (null backend, or no window
// yet). Every context made gets a new number, so objects of a lost context are recognised.
uint32_t currentContext();
void setCurrentContext(uint32_t context);
uint32_t newContextId();

// Makes the texture's latest pixels live on the current context and binds it to unit 0.
// Returns its GL name, 0 when there is no context; `uploaded` (when given) tells whether the
// pixels went to the GPU now.
unsigned bindTexture(Texture2D& texture, bool* uploaded = nullptr);
// Deletes the GL texture when it lives on the current context (else it went with its context).
void releaseTexture(Texture2D& texture);
// Deletes the GPU copy of every texture on the current context that can be decoded again from
// its file and that no frame drew since `lastFrameKept`: the pictures of a screen left behind
// give their memory back, and come back (decoded and uploaded again) should they be drawn.
// Returns how many went.
size_t releaseIdleTextures(uint64_t lastFrameKept);

// Compiles and links on the current context; logs the compiler's text and gives false on failure.
bool compileProgram(GLProgram& program);
// Makes the program current (compiling it first when needed) and applies changed uniforms and
// the projection `mvp` (16 floats, column-major) when `mvpRevision` moved. 0 on failure.
unsigned useProgram(GLProgram& program, const float* mvp, uint64_t mvpRevision);
void releaseProgram(GLProgram& program);

}  // namespace engine::gles2
