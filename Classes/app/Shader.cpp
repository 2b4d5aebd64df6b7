// The game's shader programs: the engine's standard vertex program with our fragment programs,
// attributes bound before linking, cached by name (the two-texture kind is cached under a
// different name when set on a sprite, and only that variant has no second coordinate bound).
#include "app/Shader.h"

#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

namespace Ovantis {
namespace {

// Both effects keep the node's colour and opacity (the vertex colour): for a white, opaque
// node that is exactly the effect's own output.
const char* const kGrayscaleFrag = R"(
precision lowp float;
varying vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    vec4 c = texture2D(u_texture, v_texCoord);
    float g = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    gl_FragColor = v_color * vec4(g, g, g, c.a);
}
)";

const char* const kOutlineFrag = R"(
precision mediump float;
varying lowp vec4 v_color;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec2 pixel_size;
void main() {
    vec4 base = texture2D(u_texture, v_texCoord);
    if (base.a >= 0.5) {
        gl_FragColor = v_color * base;
        return;
    }
    float x = pixel_size.x;
    float y = pixel_size.y;
    float a = 0.0;
    a = max(a, texture2D(u_texture, v_texCoord + vec2(-x, y)).a);
    a = max(a, texture2D(u_texture, v_texCoord + vec2(-x, 0.0)).a);
    a = max(a, texture2D(u_texture, v_texCoord + vec2(-x, -y)).a);
    a = max(a, texture2D(u_texture, v_texCoord + vec2(0.0, y)).a);
    a = max(a, texture2D(u_texture, v_texCoord + vec2(0.0, -y)).a);
    a = max(a, texture2D(u_texture, v_texCoord + vec2(x, y)).a);
    a = max(a, texture2D(u_texture, v_texCoord + vec2(x, 0.0)).a);
    a = max(a, texture2D(u_texture, v_texCoord + vec2(x, -y)).a);
    gl_FragColor = a > 0.5 ? vec4(0.0, 0.0, 0.0, 1.0) : v_color * base;
}
)";

// The two-texture kind: the standard attributes plus a second coordinate.
const char* const kMultiTextureVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute vec2 a_texCoord2;
uniform mat4 u_mvpMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
varying mediump vec2 v_texCoord2;
void main() {
    gl_Position = u_mvpMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
    v_texCoord2 = a_texCoord2;
}
)";

const char* const kMultiTextureFrag = R"(
precision mediump float;
varying lowp vec4 v_color;
varying vec2 v_texCoord;
varying vec2 v_texCoord2;
uniform sampler2D u_texture;
uniform sampler2D u_texture2;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord) * texture2D(u_texture2, v_texCoord2);
}
)";

bool known(int kind) { return kind == Shader::GRAYSCALE || kind == Shader::MULTITEXTURE || kind == Shader::OUTLINE; }

const char* cacheName(Shader::SHADER kind, bool forSprite) {
    switch (kind) {
        case Shader::GRAYSCALE: return "ovantis_grayscale";
        case Shader::MULTITEXTURE: return forSprite ? "ovantis_lightmap" : "ovantis_multitexture";
        case Shader::OUTLINE: return "ovantis_outline";
    }
    return nullptr;
}

// Builds, links and caches a program; none (logged) when it does not link.
engine::GLProgram* build(Shader::SHADER kind, bool forSprite) {
    const bool multi = kind == Shader::MULTITEXTURE;
    const char* vert = multi ? kMultiTextureVert : engine::GLProgram::kPositionTextureColorVert;
    const char* frag = kind == Shader::GRAYSCALE ? kGrayscaleFrag
                       : kind == Shader::OUTLINE ? kOutlineFrag
                                                 : kMultiTextureFrag;
    engine::GLProgram* program = engine::GLProgram::createWithByteArrays(vert, frag);
    if (!program) return nullptr;
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_POSITION, engine::GLProgram::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_COLOR, engine::GLProgram::VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_TEX_COORD,
                                engine::GLProgram::VERTEX_ATTRIB_TEX_COORD);
    if (multi && !forSprite)
        program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_TEX_COORD2,
                                    engine::GLProgram::VERTEX_ATTRIB_TEX_COORD2);
    if (!program->link()) {
        engine::log("Shader: program \"%s\" does not link", cacheName(kind, forSprite));
        return nullptr;
    }
    program->updateUniforms();
    // Each draw sets the texel size of the texture drawn, so every outlined node gets one
    // texel of its own texture, not of the first one the program was made for.
    if (kind == Shader::OUTLINE) program->setTexelSizeUniform("pixel_size");
    if (multi) {
        program->setUniform1i("u_texture", 0);
        program->setUniform1i("u_texture2", 1);
    }
    engine::ShaderCache::getInstance()->addGLProgram(program, cacheName(kind, forSprite));
    return program;
}

}  // namespace

engine::GLProgram* Shader::getShader(SHADER kind) {
    if (!known(kind)) return nullptr;
    const char* name = cacheName(kind, false);
    if (engine::GLProgram* cached = engine::ShaderCache::getInstance()->getGLProgram(name)) return cached;
    return build(kind, false);
}

void Shader::setShader(engine::Node* node, SHADER kind) {
    if (!known(kind)) return;
    // Sprites and labels carry a program; a label draws from white RGBA glyph pages under one.
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    auto* label = sprite ? nullptr : dynamic_cast<engine::Label*>(node);
    if (!sprite && !label) {
        engine::log("Shader: kind %d can only be set on a sprite or a label", int(kind));
        return;
    }
    const char* name = cacheName(kind, true);
    engine::GLProgram* program = engine::ShaderCache::getInstance()->getGLProgram(name);
    bool built = false;
    if (!program) {
        program = build(kind, true);
        if (!program) return;
        built = true;
    }
    if (sprite) {
        sprite->setGLProgram(program);
    } else {
        label->setGLProgram(program);
    }
    if (built && kind == OUTLINE) {
        engine::Texture2D* texture = sprite ? sprite->getTexture() : label->getTexture();
        const int w = texture ? texture->getPixelsWide() : 0, h = texture ? texture->getPixelsHigh() : 0;
        if (w > 0 && h > 0) {
            program->applyTexelSize(w, h);
            engine::log("Texture size %d, %d, %f, %f", w, h, 1.0 / w, 1.0 / h);
        } else {
            engine::log("Shader: the outline was built for a node without a texture; no texel size yet");
        }
    }
}

}  // namespace Ovantis
