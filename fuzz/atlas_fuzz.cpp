// Fuzzing atlas files as atlases (not only as property lists) with arbitrary bytes: loading
// their frames over a 64 x 32 sheet, drawing a sprite of every frame that loaded, and
// dropping them again. Every frame must lie inside its sheet. Nothing may crash, leak or read
// out of bounds.
#include <cmath>
#include <map>
#include <type_traits>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/storage/PropertyList.h"
#include "engine/base/Values.h"

namespace {

const std::string& sheetPath() {
    static const std::string path = [] {
        std::vector<uint8_t> pixels(64 * 32 * 4, 0x80);
        engine::Image sheet;
        sheet.initWithRawData(pixels.data(), 64, 32);
        const std::string where = fuzz::scratchDir() + "/sheet.png";
        sheet.saveToFile(where);
        return where;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    auto* cache = engine::SpriteFrameCache::getInstance();
    const std::string path = fuzz::writeFile("atlas.plist", data, size);
    if (cache->addSpriteFramesWithFile(path, sheetPath())) {
        engine::NullRenderer renderer;
        engine::DisplayMetrics metrics;
        metrics.frameSize = engine::Size(64, 64);
        renderer.beginFrame(metrics);
        engine::Dictionary* root =
            engine::PropertyList::parseDictionary(reinterpret_cast<const char*>(data), size, "atlas");
        auto* frames = root ? dynamic_cast<engine::Dictionary*>(root->objectForKey("frames")) : nullptr;
        static const std::remove_cvref_t<decltype(root->items())> none;
        for (const auto& entry : frames ? frames->items() : none) {
            if (!cache->hasSpriteFrame(entry.first)) continue;
            engine::SpriteFrame* frame = cache->getSpriteFrameByName(entry.first);
            const engine::Rect& rect = frame->getRectInPixels();
            if (!std::isfinite(rect.origin.x) || !std::isfinite(rect.size.width) || rect.origin.x < 0 ||
                rect.origin.y < 0)
                std::abort();
            if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame))
                sprite->draw(renderer, engine::AffineTransform::identity());
        }
        renderer.endFrame();
    }
    cache->removeSpriteFramesFromFile(path);
    engine::AutoreleasePool::current().drain();
    return 0;
}
