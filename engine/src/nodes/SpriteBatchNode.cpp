// Sprite batch nodes: a texture holder that only takes sprites of its texture.
#include "engine/nodes/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

// Holds one texture and admits as children only sprites that use it. Both creators end in
// initWithTexture, which has to set the texture before children are added, because addChild
// compares each sprite's texture with it.
SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity) {
    auto* node = new SpriteBatchNode();
    return createWithInit(node, node->initWithFile(file, capacity));
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    auto* node = new SpriteBatchNode();
    return createWithInit(node, node->initWithTexture(texture, capacity));
}

SpriteBatchNode::~SpriteBatchNode() = default;

bool SpriteBatchNode::initWithFile(const std::string& file, size_t capacity) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        log("SpriteBatchNode: cannot load \"%s\"", file.c_str());
        return false;
    }
    return initWithTexture(texture, capacity);
}

// The capacity is accepted but has no effect, hence the unnamed parameter.
bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t) {
    if (!texture || !Node::init()) return false;
    texture_ = texture;
    return true;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    // The cast gives null for a null child as well as for a node that is no Sprite, so both are
    // refused with a log line and never reach Node::addChild.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite || sprite->getTexture() != texture_) {
        log("SpriteBatchNode: only sprites of the batch's texture can be added; child refused");
        return;
    }
    Node::addChild(child, localZOrder, tag);
}

}  // namespace engine
