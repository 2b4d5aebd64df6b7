// A GL shader program: a vertex and a fragment source, attribute bindings, and uniform values.
// Uniforms are set by name and kept here, so they survive a context loss and can be read back
// on any backend; the GL backend compiles the program on the context where it is first used
// and applies changed uniforms before each draw.
//
// Every program draws the renderer's vertices: attribute "a_position" (vec2, world design
// units), "a_color" (vec4, 0-1, premultiplied) and "a_texCoord" (vec2). The standard vertex
// program hands "v_color" and "v_texCoord" to the fragment program and takes the projection
// in "u_mvpMatrix"; textures are sampled through "u_texture" (unit 0).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class GLProgram : public Ref {
public:
    // Names of the standard programs in the shader cache.
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    static constexpr const char* SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
    // Alpha-only textures (glyph pages): the colour is the vertex colour, the alpha the texel's.
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_A8_COLOR = "ShaderPositionTextureA8Color";
    // Discards texels whose alpha is not above "u_alphaValue" (stencil masks with a threshold).
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";

    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD2 = "a_texCoord2";
    static constexpr unsigned VERTEX_ATTRIB_POSITION = 0;
    static constexpr unsigned VERTEX_ATTRIB_COLOR = 1;
    static constexpr unsigned VERTEX_ATTRIB_TEX_COORD = 2;
    static constexpr unsigned VERTEX_ATTRIB_TEX_COORD2 = 3;
    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "u_mvpMatrix";
    static constexpr const char* UNIFORM_NAME_SAMPLER = "u_texture";
    static constexpr const char* UNIFORM_NAME_ALPHA_TEST_VALUE = "u_alphaValue";

    // The standard vertex programs (position, colour, texture coordinate; and without texture).
    static const char* const kPositionTextureColorVert;
    static const char* const kPositionColorVert;

    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);
    // Keeps the sources; false when either is empty.
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);

    // Binds an attribute name to a location; takes effect at link (call before link()).
    void bindAttribLocation(const std::string& name, unsigned index);
    // Links the program. With a GL context current it is compiled and linked now and failures
    // (logged with the compiler's text) give false; otherwise it is compiled on first use.
    bool link();
    // Like link(), but the compile waits for the program's first draw even when a context is
    // current: for sources known to compile (the standard programs), so that a run never pays
    // the compiler for a program it does not draw with.
    bool linkOnFirstUse();
    bool isLinked() const { return linked_; }
    // Sets the standard uniforms: the sampler "u_texture" to unit 0 (where declared).
    void updateUniforms();

    // Uniform values, by name. A name the program does not declare is kept and ignored by GL.
    void setUniform1i(const std::string& name, int value);
    void setUniform1f(const std::string& name, float value);
    void setUniform2f(const std::string& name, float x, float y);
    void setUniform4f(const std::string& name, float x, float y, float z, float w);
    struct UniformValue {
        bool isInt = false;
        int count = 0;  // 1, 2 or 4 components
        float f[4] = {0, 0, 0, 0};
        int i = 0;
    };
    // False when the uniform was never set.
    bool getUniform(const std::string& name, UniformValue& out) const;
    const std::map<std::string, UniformValue>& getUniforms() const { return uniforms_; }
    // A uniform (vec2) the renderer sets before each draw to the size of one texel of the
    // texture drawn, (1 / width, 1 / height): effects that sample neighbouring texels then fit
    // every node's own texture, whichever node the program was made for. None by default; a
    // draw without a texture, or with one of no size, leaves the uniform as it was.
    void setTexelSizeUniform(const std::string& name) { texelSizeUniform_ = name; }
    const std::string& getTexelSizeUniform() const { return texelSizeUniform_; }
    // Sets the texel-size uniform for a texture of that size, when there is one and it changes.
    void applyTexelSize(int pixelsWide, int pixelsHigh);
    // Bumped on every uniform change; the backend re-applies when it moves.
    uint32_t getUniformRevision() const { return uniformRevision_; }

    const std::string& getVertexSource() const { return vertexSource_; }
    const std::string& getFragmentSource() const { return fragmentSource_; }
    const std::vector<std::pair<std::string, unsigned>>& getAttributeBindings() const { return attributes_; }
    // Whether the vertex program declares an attribute of this name (a cheap text check).
    bool declaresAttribute(const std::string& name) const;
    // Whether either source declares a uniform of this name.
    bool declaresUniform(const std::string& name) const;

    // Backend bookkeeping: the GPU program and the context it lives on, and the uniforms applied.
    unsigned getBackendName() const { return backendName_; }
    uint32_t getBackendContext() const { return backendContext_; }
    void setBackendName(unsigned name, uint32_t context) {
        backendName_ = name;
        backendContext_ = context;
        appliedUniformRevision_ = 0;
    }
    uint32_t getAppliedUniformRevision() const { return appliedUniformRevision_; }
    void setAppliedUniformRevision(uint32_t revision) { appliedUniformRevision_ = revision; }
    // The compiler's or linker's last message ("" when none).
    const std::string& getLog() const { return log_; }
    void setLog(const std::string& text) { log_ = text; }

    ~GLProgram() override;

protected:
    GLProgram() = default;

private:
    void setUniform(const std::string& name, const UniformValue& value);

    std::string vertexSource_, fragmentSource_;
    std::vector<std::pair<std::string, unsigned>> attributes_;
    std::map<std::string, UniformValue> uniforms_;
    std::string texelSizeUniform_;
    uint32_t uniformRevision_ = 1;
    bool linked_ = false;
    unsigned backendName_ = 0;
    uint32_t backendContext_ = 0;
    uint32_t appliedUniformRevision_ = 0;
    std::string log_;
};

}  // namespace engine
