// A sprite batch node: a parent for sprites of one texture (an atlas). The renderer already
// merges consecutive quads of one texture, so the batch node's part is to hold the texture and
// to keep other textures out: a child sprite of another texture is refused (logged), so the
// children always cost one draw call.
#pragma once

#include <string>

#include "engine/core/Node.h"

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;
    // `capacity` is a hint for the number of children.
    static SpriteBatchNode* create(const std::string& file, size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = kDefaultCapacity);
    bool initWithTexture(Texture2D* texture, size_t capacity);
    bool initWithFile(const std::string& file, size_t capacity);
    ~SpriteBatchNode() override;
    const char* getClassName() const override { return "SpriteBatchNode"; }

    Texture2D* getTexture() const { return texture_; }
    // Only sprites of the batch's texture are taken.
    void addChild(Node* child, int localZOrder, int tag) override;
    using Node::addChild;

protected:
    SpriteBatchNode() = default;

private:
    RefPtr<Texture2D> texture_;
};

}  // namespace engine
