// Battle sprites that survive a missing picture.
#include "battle/BattleSprites.h"

#include "app/PictureWords.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace BattleSprites {

// Both functions end in an imageless sprite instead of null, so callers can position and hide the
// result unchecked. The cache is asked before the sprite is made, and picture falls back on frame
// when the file fails to load.
engine::Sprite* frame(const std::string& frameName) {
    if (engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frameName))
        if (engine::Sprite* sprite = PictureWords::frame(frameName)) return sprite;
    engine::log("battle: frame \"%s\" is not loaded, nothing is shown there", frameName.c_str());
    return engine::Sprite::create();
}

engine::Sprite* picture(const std::string& fileName) {
    if (engine::Sprite* sprite = engine::Sprite::create(fileName)) return sprite;
    return frame(fileName);
}

}  // namespace BattleSprites
