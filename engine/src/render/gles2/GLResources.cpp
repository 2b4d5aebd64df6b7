// Textures and programs on the GLES2 context (see GLResources.h).
#include "render/gles2/GLResources.h"

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"

namespace engine::gles2 {
namespace {

// Plain bookkeeping: changing this number makes no GL call, so whoever sets it must have made the
// matching context current itself.
uint32_t current = 0;
// Every texture with a GL copy, on whichever context.
std::unordered_set<Texture2D*> onGpu;
// Counts up before use, so the first context gets 1 and 0 stays free to mean none.
uint32_t lastContextId = 0;
// Program name -> the projection revision last applied to it.
std::unordered_map<unsigned, uint64_t> projectionApplied;

// GL's length counts the closing null, which lands inside the string; the trim drops it together
// with trailing newlines, so "bad\n" plus its null (length 5) comes back as "bad".
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

// On success the caller owns the shader and must delete it. On failure the shader is already gone,
// `error` holds its log and the result is 0.
GLuint compileShader(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

uint32_t currentContext() { return current; }
void setCurrentContext(uint32_t context) {
    // GL names repeat between contexts. Were the map kept, program 3 drawn at revision 7 on one
    // context would make another context's program 3 look up to date at revision 7, and useProgram
    // would skip its matrix.
    if (context != current) projectionApplied.clear();
    current = context;
}
uint32_t newContextId() { return ++lastContextId; }

unsigned bindTexture(Texture2D& texture, bool* uploaded) {
    if (uploaded) *uploaded = false;
    if (current == 0) return 0;
    GLuint name = texture.getBackendName();
    bool onThisContext = name != 0 && texture.getBackendContext() == current;
    // A name made on another context is overwritten, not deleted: on this context the same number
    // may belong to an unrelated texture.
    if (!onThisContext) {
        glGenTextures(1, &name);
        texture.setBackendName(name, 0, current);
        onGpu.insert(&texture);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name);
    if (texture.getUploadedRevision() != texture.getRevision()) {
        bool alpha = texture.getPixelFormat() == Texture2D::PixelFormat::A8;
        GLenum format = alpha ? GL_ALPHA : GL_RGBA;
        // Alpha rows are one byte per pixel and tightly packed. At width 5, an alignment of 4
        // would make GL step 8 bytes per row instead of 5 and skew the picture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, alpha ? 1 : 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), texture.getPixelsWide(), texture.getPixelsHigh(), 0, format,
                     GL_UNSIGNED_BYTE, texture.getPixels().data());
        // GL's default minifying filter expects mipmaps, and only level 0 is uploaded, so the
        // texture would be incomplete without this setting.
        GLint filter = texture.isAntiAlias() ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // Any side length is allowed: GLES2 takes non-power-of-two textures with edge clamping.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Recording the uploaded revision lets the next bind skip the upload until the texture's
        // revision moves again.
        texture.setBackendName(name, texture.getRevision(), current);
        // The GPU has them now: a picture file's pixels are decoded again should they be needed.
        texture.releasePixels();
        if (uploaded) *uploaded = true;
    }
    return name;
}

void releaseTexture(Texture2D& texture) {
    GLuint name = texture.getBackendName();
    if (name != 0 && current != 0 && texture.getBackendContext() == current) glDeleteTextures(1, &name);
    texture.setBackendName(0, 0, 0);
    // Leaves the set whichever context it was on. The set holds bare pointers that
    // releaseIdleTextures dereferences, so a texture must pass through here before it is
    // destroyed.
    onGpu.erase(&texture);
}

size_t releaseIdleTextures(uint64_t lastFrameKept) {
    if (current == 0) return 0;
    size_t released = 0;
    for (auto it = onGpu.begin(); it != onGpu.end();) {
        Texture2D& texture = **it;
        // Example: at frame 150 the renderer passes 150 - 120 = 30, so a texture last drawn in
        // frame 30 stays and one last drawn in frame 29 goes.
        if (texture.getBackendContext() != current || !texture.isReloadable() ||
            texture.getLastDrawnFrame() >= lastFrameKept) {
            ++it;
            continue;
        }
        GLuint name = texture.getBackendName();
        glDeleteTextures(1, &name);
        texture.setBackendName(0, 0, 0);
        texture.releasePixels();
        it = onGpu.erase(it);
        ++released;
    }
    return released;
}

// The stored context and name together remember the outcome: this context with a nonzero name
// means linked, with name 0 means an earlier failure, and both return without compiling again.
bool compileProgram(GLProgram& program) {
    if (current == 0) return false;
    if (program.getBackendContext() == current) return program.getBackendName() != 0;
    std::string error;
    GLuint vert = compileShader(GL_VERTEX_SHADER, program.getVertexSource(), error);
    if (!vert) {
        log("GLProgram: vertex shader: %s", error.c_str());
        program.setLog(error);
        program.setBackendName(0, current);  // failed here: not tried again on this context
        return false;
    }
    GLuint frag = compileShader(GL_FRAGMENT_SHADER, program.getFragmentSource(), error);
    if (!frag) {
        log("GLProgram: fragment shader: %s", error.c_str());
        program.setLog(error);
        program.setBackendName(0, current);
        glDeleteShader(vert);
        return false;
    }
    GLuint name = glCreateProgram();
    glAttachShader(name, vert);
    glAttachShader(name, frag);
    // Attribute locations take effect only at linking, so they must be bound before it.
    for (const auto& [attribute, index] : program.getAttributeBindings())
        glBindAttribLocation(name, index, attribute.c_str());
    glLinkProgram(name);
    // The program keeps attached shaders alive; these calls only mark them to go when it does.
    glDeleteShader(vert);
    glDeleteShader(frag);
    GLint ok = 0;
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(name, GL_INFO_LOG_LENGTH, &length);
        std::string text(length > 0 ? size_t(length) : 0, '\0');
        if (length > 0) glGetProgramInfoLog(name, length, nullptr, text.data());
        log("GLProgram: link: %s", text.c_str());
        program.setLog(text);
        program.setBackendName(0, current);
        glDeleteProgram(name);
        return false;
    }
    program.setBackendName(name, current);
    return true;
}

unsigned useProgram(GLProgram& program, const float* mvp, uint64_t mvpRevision) {
    if (current == 0) return 0;
    if (program.getBackendName() == 0 && program.getBackendContext() == current) return 0;  // failed before
    if ((program.getBackendName() == 0 || program.getBackendContext() != current) && !compileProgram(program)) return 0;
    GLuint name = program.getBackendName();
    glUseProgram(name);
    // Uniform values live in the program object and glUniform calls reach only the program in use,
    // hence the check comes after glUseProgram and sends nothing while the revision stands still.
    if (program.getAppliedUniformRevision() != program.getUniformRevision()) {
        for (const auto& [uniform, value] : program.getUniforms()) {
            GLint location = glGetUniformLocation(name, uniform.c_str());
            // A location of -1 means the linked program has no such active uniform, which is no
            // error here.
            if (location < 0) continue;
            if (value.isInt) {
                glUniform1i(location, value.i);
            } else if (value.count == 1) {
                glUniform1f(location, value.f[0]);
            } else if (value.count == 2) {
                glUniform2f(location, value.f[0], value.f[1]);
            } else {
                glUniform4f(location, value.f[0], value.f[1], value.f[2], value.f[3]);
            }
        }
        program.setAppliedUniformRevision(program.getUniformRevision());
    }
    // A name not seen before starts at 0. The renderer has raised its revision to at least 1 by
    // its first draw, so a new program gets its matrix.
    auto& applied = projectionApplied[name];
    if (applied != mvpRevision) {
        GLint location = glGetUniformLocation(name, GLProgram::UNIFORM_NAME_MVP_MATRIX);
        if (location >= 0) glUniformMatrix4fv(location, 1, GL_FALSE, mvp);
        applied = mvpRevision;
    }
    return name;
}

void releaseProgram(GLProgram& program) {
    GLuint name = program.getBackendName();
    if (name != 0 && current != 0 && program.getBackendContext() == current) {
        glDeleteProgram(name);
        // GL may hand the freed name to a later program, which would then inherit this revision
        // and miss its projection.
        projectionApplied.erase(name);
    }
    // Context 0 differs from the failed state, which stores the current context, so a later
    // useProgram compiles afresh.
    program.setBackendName(0, 0);
}

}  // namespace engine::gles2
