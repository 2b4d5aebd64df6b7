// Utils::getAnimationSprite (under both of its names): a holder node with the animated sprite
// as its tagged child, playing a cached animation once (tagged action) or for ever.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/actions/ActionTestSupport.h"
#include "engine/nodes/Animate.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "online/Utils.h"

namespace {

// Plays a two-frame animation, cut from a texture made in memory, and checks the node that wraps
// it. SetUp puts both frames and the animation into the shared caches, so a test asks for the
// animation by name and needs no picture file. Each playing test then adds the holder to the
// fixture's scene and steps frames, reading the sprite's frame name and actions to see how far it
// has got.
class AnimationSpriteTest : public zvtest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // 8 x 4 pixels of 4 bytes each, 128 bytes, all 255: opaque white.
        std::vector<uint8_t> white(8 * 4 * 4, 255);
        auto* texture = engine::Texture2D::createWithData(white.data(), engine::Texture2D::PixelFormat::RGBA8888, 8, 4);
        ASSERT_NE(texture, nullptr);
        std::vector<engine::SpriteFrame*> list;
        for (int i = 0; i < 2; ++i) {
            // Frame 0 takes x 0 to 4 and frame 1 takes x 4 to 8, so together they cover the 8
            // pixel wide texture.
            auto* piece = engine::SpriteFrame::createWithTexture(texture, engine::Rect(4.0f * i, 0, 4, 4));
            piece->setName(kNames[i]);
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(piece, kNames[i]);
            list.push_back(piece);
        }
        // With a delay of 0.1 s for each of the two frames, one round lasts 0.2 s.
        engine::AnimationCache::getInstance()->addAnimation(engine::Animation::createWithSpriteFrames(list, 0.1),
                                                            "twinkle");
    }
    static constexpr const char* kNames[2] = {"twinkle_1.png", "twinkle_2.png"};
};

TEST_F(AnimationSpriteTest, OncePlaysTheTaggedActionToTheEnd) {
    engine::Node* holder = Ovantis::Utils::getAnimationSprite("twinkle", false);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(holder), nullptr);  // a plain node
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* sprite = dynamic_cast<engine::Sprite*>(holder->getChildByTag(99998));
    ASSERT_NE(sprite, nullptr);
    EXPECT_NE(dynamic_cast<engine::Animate*>(sprite->getActionByTag(99997)), nullptr);
    scene->addChild(holder);

    frames(1);
    EXPECT_EQ(sprite->getSpriteFrameName(), "twinkle_1.png");
    frames(5);
    EXPECT_EQ(sprite->getSpriteFrameName(), "twinkle_2.png");
    // Twelve frames in all have now run. The finished action is gone, and the sprite stays on its
    // last picture.
    frames(6);
    EXPECT_EQ(sprite->getActionByTag(99997), nullptr);
    EXPECT_EQ(sprite->getSpriteFrameName(), "twinkle_2.png");
}

TEST_F(AnimationSpriteTest, LoopingNeverEnds) {
    engine::Node* holder = Quorv::QuorvUtils::getAnimationSprite("twinkle", true);
    ASSERT_NE(holder, nullptr);
    auto* sprite = dynamic_cast<engine::Sprite*>(holder->getChildByTag(99998));
    ASSERT_NE(sprite, nullptr);
    // The looping action does not carry the tag 99997, so it cannot be found by it. The end of
    // this test counts running actions instead.
    EXPECT_EQ(sprite->getActionByTag(99997), nullptr);
    scene->addChild(holder);
    frames(12);  // the second round has started
    EXPECT_EQ(sprite->getSpriteFrameName(), "twinkle_1.png");
    frames(600);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
}

TEST_F(AnimationSpriteTest, AnUnknownAnimationGivesNone) {
    EXPECT_EQ(Ovantis::Utils::getAnimationSprite("no_such_animation", false), nullptr);
    EXPECT_EQ(Ovantis::Utils::getAnimationSprite(nullptr, true), nullptr);
}

}  // namespace
