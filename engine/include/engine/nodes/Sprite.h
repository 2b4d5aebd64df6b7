// A sprite: one textured quad, from a file, a frame of an atlas, a texture, or empty (nothing
// until given a texture, or a blank white quad of its texture rectangle: a tintable panel). Trimmed atlas frames keep
// their original size as the content size, so a sprite lines up whether or not its frame was
// trimmed; rotated frames are turned back. Colour tints the texels (multiplied), opacity
// multiplies alpha; both follow the node's displayed (cascaded) values. The default anchor is
// the centre, the default blend the texture's (premultiplied "over").
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class GLProgram;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    // A picture file (resource name); none when it cannot be loaded.
    static Sprite* create(const std::string& filename);
    // A part of a picture file, `rect` in design units.
    static Sprite* create(const std::string& filename, const Rect& rect);
    // A frame of the sprite frame cache; none when it has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithSpriteFrameName(const std::string& name);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    ~Sprite() override;
    const char* getClassName() const override { return "Sprite"; }

    // --- Texture and frame -----------------------------------------------------------------
    // Shows the whole texture (none: a blank quad), resizing the sprite to it.
    void setTexture(Texture2D* texture);
    // Loads a file and shows it whole; a missing file leaves the sprite as it was.
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return texture_; }
    // The part of the texture shown, design units; the content size becomes `untrimmedSize`.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Shows a frame (its texture, rectangle, trim offset and original size).
    void setSpriteFrame(SpriteFrame* frame);
    // A frame of the cache by name; an unknown name leaves the sprite as it was (logged).
    void setSpriteFrame(const std::string& name);
    // Also called setDisplayFrame in older code.
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // The frame shown (none for a sprite made from a file or texture without one).
    SpriteFrame* getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // The name of the frame shown, "" when it has none.
    const std::string& getSpriteFrameName() const;
    // The picture file shown, "" when the texture came from elsewhere.
    const std::string& getFileName() const;

    // --- Look ------------------------------------------------------------------------------
    void setFlipX(bool flipped);
    void setFlipY(bool flipped);
    void setFlippedX(bool flipped) { setFlipX(flipped); }
    void setFlippedY(bool flipped) { setFlipY(flipped); }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlendFunc(const BlendFunc& blend) {
        blend_ = blend;
        blendSet_ = true;
    }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // The program the sprite draws with; none: the standard one.
    void setGLProgram(GLProgram* program);
    void setShaderProgram(GLProgram* program) { setGLProgram(program); }
    GLProgram* getGLProgram() const { return program_; }
    GLProgram* getShaderProgram() const { return program_; }

    void setOpacity(uint8_t opacity) override;
    void setColor(const Color3B& color) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    // The quad in content space (design units), as drawn before the node's transform.
    const Quad& getLocalQuad() const { return quad_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void describe(NodeDump& dump) const override;

protected:
    Sprite();

private:
    void updateQuadPositions();
    void updateQuadTexCoords();
    void updateQuadColors();
    void setTextureKeepingBlend(Texture2D* texture);

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;
    RefPtr<GLProgram> program_;
    Rect rect_;  // design units in the texture
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;  // trim offset, design units
    BlendFunc blend_;
    bool blendSet_ = false;
    bool flipX_ = false, flipY_ = false;
    Quad quad_{};
    std::string fileName_;
};

}  // namespace engine
