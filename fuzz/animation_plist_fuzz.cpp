// Fuzzing animation files with arbitrary bytes: loading them into the animation cache (over a
// small atlas whose frames they may name), playing what loaded on a sprite for a few frames, and
// emptying the cache again. Nothing may crash, leak or read out of bounds.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Animate.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

// Frames "anim_a.png", "anim_b.png" and "anim_c.png" of a 48 x 16 sheet.
void loadFrames() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    std::vector<uint8_t> pixels(48 * 16 * 4, 0xc0);
    engine::Image sheet;
    sheet.initWithRawData(pixels.data(), 48, 16);
    sheet.saveToFile(fuzz::scratchDir() + "/frames.png");
    const std::string atlas =
        "<plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>anim_a.png</key><dict><key>frame</key><string>{{0,0},{16,16}}</string></dict>"
        "<key>anim_b.png</key><dict><key>frame</key><string>{{16,0},{16,16}}</string></dict>"
        "<key>anim_c.png</key><dict><key>frame</key><string>{{32,0},{16,16}}</string></dict>"
        "</dict><key>metadata</key><dict><key>textureFileName</key><string>frames.png</string></dict></dict></plist>";
    const std::string path =
        fuzz::writeFile("frames.plist", reinterpret_cast<const uint8_t*>(atlas.data()), atlas.size());
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    loadFrames();
    auto* cache = engine::AnimationCache::getInstance();
    auto* director = engine::Director::getInstance();
    const std::string path = fuzz::writeFile("animations.plist", data, size);
    if (cache->addAnimationsWithFile(path) && cache->getAnimationCount() > 0) {
        engine::Scene* scene = engine::Scene::create();
        director->runWithScene(scene);
        for (const char* name : {"spark", "ghost", "hit", "walk"}) {
            if (!cache->hasAnimation(name)) continue;
            engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("anim_a.png");
            if (!sprite) continue;
            scene->addChild(sprite);
            sprite->runAction(engine::Animate::create(cache->getAnimation(name)));
            for (int frame = 0; frame < 4; ++frame) director->mainLoop(1.0 / 10);
        }
        director->reset();
    }
    cache->removeAllAnimations();
    engine::AutoreleasePool::current().drain();
    return 0;
}
