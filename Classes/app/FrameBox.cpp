// Framed boxes with a plain stand-in when their frame is missing.
#include "app/FrameBox.h"

#include "engine/base/Log.h"
#include "engine/nodes/Scale9Sprite.h"

namespace FrameBox {

engine::Scale9Sprite* create(const std::string& frameName, const engine::Rect& capInsets, const engine::Size& size) {
    engine::Scale9Sprite* box = engine::Scale9Sprite::createWithSpriteFrameName(frameName, capInsets);
    if (!box) {
        engine::log("frame %s is not loaded; drawing its box empty", frameName.c_str());
        box = engine::Scale9Sprite::create();
        if (!box) return nullptr;
    }
    box->setContentSize(size);
    return box;
}

}  // namespace FrameBox
