// The shader cache and the engine's standard programs (sprites, plain colour, glyph pages,
// alpha-tested stencil masks).
#include "engine/render/ShaderCache.h"

#include <vector>

#include "engine/render/GLProgram.h"

namespace engine {
namespace {

const char* const kPositionTextureColorFrag = R"(
precision mediump float;
varying lowp vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

const char* const kPositionColorFrag = R"(
precision lowp float;
varying vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// Alpha-only pages sample as (0, 0, 0, a): the colour comes from the vertex, premultiplied.
const char* const kPositionTextureA8ColorFrag = R"(
precision mediump float;
varying lowp vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord).a;
}
)";

// A discarded fragment writes neither colour nor stencil, which is what cuts a mask to the
// picture's shape. The test is <=, so a threshold of 0 still drops fully transparent texels, and a
// threshold of 1 drops everything.
const char* const kPositionTextureAlphaTestFrag = R"(
precision mediump float;
varying lowp vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    if (texel.a <= u_alphaValue) discard;
    gl_FragColor = v_color * texel;
}
)";

// The standard programs' names, in the order of ShaderCache::Standard.
const char* const kStandardNames[ShaderCache::kStandardCount] = {
    GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR,
    GLProgram::SHADER_NAME_POSITION_COLOR,
    GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR,
    GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST,
};

GLProgram* makeStandard(const char* vert, const char* frag, bool textured) {
    GLProgram* program = GLProgram::createWithByteArrays(vert, frag);
    if (!program) return nullptr;
    // Attribute locations take effect only at link time, so every bind has to precede
    // linkOnFirstUse.
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR);
    if (textured) program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
    if (!program->linkOnFirstUse()) return nullptr;
    program->updateUniforms();
    return program;
}

}  // namespace

ShaderCache* ShaderCache::getInstance() {
    static ShaderCache cache;
    // Checked on every access, so the standard programs come back by themselves at the first use
    // after a purge.
    cache.loadDefaultShadersIfNeeded();
    return &cache;
}

void ShaderCache::loadDefaultShadersIfNeeded() const {
    if (defaultsLoaded_) return;
    // Set before building, so a program that fails to build is not tried again at every
    // getInstance call.
    defaultsLoaded_ = true;
    auto* self = const_cast<ShaderCache*>(this);
    struct Recipe {
        const char* name;
        const char* vert;
        const char* frag;
        bool textured;
    };
    const Recipe standards[] = {
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, GLProgram::kPositionTextureColorVert, kPositionTextureColorFrag,
         true},
        {GLProgram::SHADER_NAME_POSITION_COLOR, GLProgram::kPositionColorVert, kPositionColorFrag, false},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_A8_COLOR, GLProgram::kPositionTextureColorVert,
         kPositionTextureA8ColorFrag, true},
        {GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, GLProgram::kPositionTextureColorVert,
         kPositionTextureAlphaTestFrag, true},
    };
    // A failed program is simply not added: its name stays unknown, or on a reload keeps the
    // program it had.
    for (const auto& s : standards)
        if (GLProgram* program = makeStandard(s.vert, s.frag, s.textured)) self->addGLProgram(program, s.name);
}

ShaderCache::~ShaderCache() { purge(); }

// The pointer is lent without a retain; a caller that keeps it beyond the entry's replacement or a
// purge must retain it.
GLProgram* ShaderCache::getGLProgram(std::string_view key) const {
    auto it = programs_.find(key);
    return it == programs_.end() ? nullptr : it->second;
}

void ShaderCache::addGLProgram(GLProgram* program, const std::string& key) {
    if (!program) return;
    // Retained before the old entry is released, so adding the same program again under its name
    // cannot destroy it.
    program->retain();
    auto it = programs_.find(key);
    if (it != programs_.end()) it->second->release();
    programs_[key] = program;
    // standard_ holds plain pointers backed by the map's reference, so it must change whenever the
    // entry does. Adding a custom program under a standard name therefore replaces that standard
    // program.
    for (size_t i = 0; i < kStandardCount; ++i)
        if (key == kStandardNames[i]) standard_[i] = program;
}

// Replaces the standard programs under their names and leaves all other entries alone.
void ShaderCache::reloadDefaultShaders() {
    defaultsLoaded_ = false;
    loadDefaultShadersIfNeeded();
}

void ShaderCache::purge() {
    // The references are copied out and both tables emptied before the first release, so no lookup
    // can meet a program that is being destroyed.
    std::vector<GLProgram*> all;
    for (auto& [key, program] : programs_) all.push_back(program);
    programs_.clear();
    for (GLProgram*& standard : standard_) standard = nullptr;
    for (auto* program : all) program->release();
    defaultsLoaded_ = false;
}

}  // namespace engine
