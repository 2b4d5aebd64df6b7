// GL programs: sources, attribute bindings and uniform values kept on the CPU side; the GL
// objects are made by the GLES2 backend (render/gles2/GLResources) on the context in use.
#include "engine/render/GLProgram.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "render/gles2/GLResources.h"

namespace engine {

// Keeps a shader pair's sources, attribute slots and uniform values, so a program can be set up
// before a GL context exists. Sources come first, then attribute bindings, then link, which
// compiles at once if a context is current. Uniform setters all go through setUniform, which
// stores the value by name and raises uniformRevision_, the sign that something was set. Questions
// about what a shader declares are answered by searching the source text, not by asking GL.
const char* const GLProgram::kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvpMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_mvpMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const GLProgram::kPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_mvpMatrix;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_mvpMatrix * a_position;
    v_color = a_color;
}
)";

namespace {

// Whether `source` declares `name` after `keyword` (e.g. "uniform vec2 pixel_size;").
bool declares(const std::string& source, const char* keyword, const std::string& name) {
    size_t at = 0;
    while ((at = source.find(name, at)) != std::string::npos) {
        size_t end = at + name.size();
        // Only whole words count, so looking for "size" does not stop at "pixel_size".
        bool wordEnd =
            end >= source.size() || !(std::isalnum(static_cast<unsigned char>(source[end])) || source[end] == '_');
        bool wordStart =
            at == 0 || !(std::isalnum(static_cast<unsigned char>(source[at - 1])) || source[at - 1] == '_');
        if (wordEnd && wordStart) {
            size_t lineStart = source.rfind('\n', at);
            lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
            size_t semicolon = source.rfind(';', at);
            // The search for the keyword starts at the line's beginning or after the last
            // semicolon, whichever is later. In "uniform float a; float b;" the text before b is "
            // float ", so b is not taken for a uniform.
            size_t from = semicolon == std::string::npos ? lineStart : std::max(lineStart, semicolon + 1);
            if (source.substr(from, at - from).find(keyword) != std::string::npos) return true;
        }
        // A mere use of the name, or a declaration of another kind, does not end the search; a
        // later match may still be the declaration.
        at = end;
    }
    return false;
}

}  // namespace

GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    auto* program = new GLProgram();
    return createWithInit(program, program->initWithByteArrays(vertexSource, fragmentSource));
}

GLProgram::~GLProgram() { gles2::releaseProgram(*this); }

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    if (!vertexSource || !*vertexSource || !fragmentSource || !*fragmentSource) {
        log("GLProgram: a shader source is empty");
        return false;
    }
    // The text is copied into strings, so the caller's buffers need not outlive this call.
    vertexSource_ = vertexSource;
    fragmentSource_ = fragmentSource;
    return true;
}

// Keeps one entry per name: binding a name again replaces its index. The slot is only recorded
// here.
void GLProgram::bindAttribLocation(const std::string& name, unsigned index) {
    for (auto& [n, i] : attributes_)
        if (n == name) {
            i = index;
            return;
        }
    attributes_.emplace_back(name, index);
}

bool GLProgram::link() {
    if (vertexSource_.empty()) {
        log("GLProgram: link without sources");
        return false;
    }
    // With a context the result is that of the real compilation. Without one the program is marked
    // linked although nothing has been compiled, so true does not yet prove the shaders valid.
    if (gles2::currentContext() != 0) {
        linked_ = gles2::compileProgram(*this);
        return linked_;
    }
    linked_ = true;
    return true;
}

// Unlike link, this does not compile even when a context is current; it only checks that there is
// a source.
bool GLProgram::linkOnFirstUse() {
    linked_ = !vertexSource_.empty();
    return linked_;
}

void GLProgram::updateUniforms() {
    // A sampler's value is the number of a texture unit, so this points it at unit 0. Programs
    // that don't declare it are left alone.
    if (declaresUniform(UNIFORM_NAME_SAMPLER)) setUniform1i(UNIFORM_NAME_SAMPLER, 0);
}

void GLProgram::setUniform(const std::string& name, const UniformValue& value) {
    uniforms_[name] = value;
    // Rises on every call, even when the value is the same, so callers that want to avoid needless
    // updates must compare first.
    ++uniformRevision_;
}

void GLProgram::applyTexelSize(int pixelsWide, int pixelsHigh) {
    if (texelSizeUniform_.empty() || pixelsWide <= 0 || pixelsHigh <= 0) return;
    const float x = 1.0f / float(pixelsWide), y = 1.0f / float(pixelsHigh);
    UniformValue current;
    // Exact comparison works because the same pixel sizes always give the same quotients: 512x256
    // gives 1/512 and 1/256 each time. An unchanged size therefore leaves the revision as it was.
    if (getUniform(texelSizeUniform_, current) && current.count == 2 && current.f[0] == x && current.f[1] == y) return;
    setUniform2f(texelSizeUniform_, x, y);
}

void GLProgram::setUniform1i(const std::string& name, int value) {
    UniformValue v;
    v.isInt = true;
    v.count = 1;
    v.i = value;
    setUniform(name, v);
}

void GLProgram::setUniform1f(const std::string& name, float value) {
    UniformValue v;
    v.count = 1;
    v.f[0] = value;
    setUniform(name, v);
}

void GLProgram::setUniform2f(const std::string& name, float x, float y) {
    UniformValue v;
    v.count = 2;
    v.f[0] = x;
    v.f[1] = y;
    setUniform(name, v);
}

void GLProgram::setUniform4f(const std::string& name, float x, float y, float z, float w) {
    UniformValue v;
    v.count = 4;
    v.f[0] = x;
    v.f[1] = y;
    v.f[2] = z;
    v.f[3] = w;
    setUniform(name, v);
}

// A name that was never set returns false and leaves out untouched.
bool GLProgram::getUniform(const std::string& name, UniformValue& out) const {
    auto it = uniforms_.find(name);
    if (it == uniforms_.end()) return false;
    out = it->second;
    return true;
}

bool GLProgram::declaresAttribute(const std::string& name) const { return declares(vertexSource_, "attribute", name); }

bool GLProgram::declaresUniform(const std::string& name) const {
    // A uniform may be declared in either shader, so both are searched, whereas attributes exist
    // only in the vertex shader.
    return declares(vertexSource_, "uniform", name) || declares(fragmentSource_, "uniform", name);
}

}  // namespace engine
