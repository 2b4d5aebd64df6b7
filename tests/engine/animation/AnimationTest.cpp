// Frame animations: which frame a sprite shows in which frame of the game loop, loops, putting
// the original frame back, reverse and clone, the animation cache, and the animation file loader
// on good and bad input. Frames are blank pieces of one small texture.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/actions/ActionTestSupport.h"
#include "engine/base/Values.h"
#include "engine/core/ActionInterval.h"
#include "engine/nodes/Animate.h"
#include "engine/nodes/Animation.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PropertyList.h"

using engine::Animate;
using engine::Animation;
using engine::AnimationCache;
using engine::SpriteFrame;

namespace {

// Plays sprite-frame animations in a small scene, one game frame at a time, and checks which
// picture the sprite shows and when the action ends. The fixture cuts named pieces from one
// texture and registers them in the shared SpriteFrameCache, which the lookups here and the
// animation file loader then resolve names through. The timing tests pass an action to changes(),
// which turns the run into a list of frame numbers and names. It reports the running counter
// `frame`, so a test that calls it more than once first resets the counter and the sprite's
// picture. The remaining tests check creation, the AnimationCache and the loader mostly without
// running frames.
const char* const kFrameNames[] = {"anim_a.png", "anim_b.png", "anim_c.png", "anim_start.png"};

class AnimationTest : public zvtest::SceneFixture {
protected:
    void SetUp() override {
        // The base fixture goes first because `scene`, used at the end of this method, comes from
        // it.
        SceneFixture::SetUp();
        // 16 x 4 pixels of four bytes, all 255, so every piece looks the same and the tests have
        // to tell frames apart by name, not by pixels.
        std::vector<uint8_t> white(16 * 4 * 4, 255);
        engine::Texture2D* texture =
            engine::Texture2D::createWithData(white.data(), engine::Texture2D::PixelFormat::RGBA8888, 16, 4);
        ASSERT_NE(texture, nullptr);
        float x = 0;
        // x takes the values 0, 4, 8 and 12, so the four pieces fill the 16 pixel width exactly;
        // another name in the list needs a wider texture.
        for (const char* name : kFrameNames) {
            SpriteFrame* piece = SpriteFrame::createWithTexture(texture, engine::Rect(x, 0, 4, 4));
            // The frame carries the same name as its cache key, so names read back from the sprite
            // can be compared with the names used for lookup.
            piece->setName(name);
            engine::SpriteFrameCache::getInstance()->addSpriteFrame(piece, name);
            x += 4;
        }
        // The sprite starts on a piece that abc() leaves out. The first animation frame therefore
        // counts as a change, and a restored original can't be mistaken for an animation frame.
        sprite = engine::Sprite::createWithSpriteFrameName("anim_start.png");
        ASSERT_NE(sprite, nullptr);
        scene->addChild(sprite);
    }

    static SpriteFrame* frameNamed(const char* name) {
        return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // The order matters: the timing test pairs these frames by index with the delay units of its
    // cases.
    static std::vector<SpriteFrame*> abc() {
        return {frameNamed("anim_a.png"), frameNamed("anim_b.png"), frameNamed("anim_c.png")};
    }

    // Runs frames until the action is done (or `limit` frames), noting each frame change as
    // "<frame number>:<frame name>"; the frame number where the action ended goes to `doneAt`.
    std::vector<std::string> changes(engine::Action* action, int limit, int& doneAt) {
        std::vector<std::string> seen;
        sprite->runAction(action);
        // This reference is given back after the loop, so the action stays valid for the whole run
        // even if the sprite drops it on finishing.
        action->retain();
        // Read after runAction but before any game frame. The expected lists start with "1:", so
        // the first picture has to appear in game frame 1 and not already on starting the action.
        std::string last = sprite->getSpriteFrameName();
        // -1 keeps the loop going and is also the answer when `limit` runs out with the action
        // still running.
        doneAt = -1;
        for (int i = 0; i < limit && doneAt < 0; ++i) {
            frames(1);
            // The name is compared once per game frame, so animation frames that come and go
            // within one game frame leave no entry.
            if (sprite->getSpriteFrameName() != last) {
                last = sprite->getSpriteFrameName();
                seen.push_back(std::to_string(frame) + ":" + last);
            }
            // Counts every action on the sprite, so nothing else may be running on it. The check
            // follows the name comparison, which lets a picture set in the very last step still be
            // noted.
            if (sprite->getNumberOfRunningActions() == 0) doneAt = frame;
        }
        action->release();
        return seen;
    }

    engine::Sprite* sprite = nullptr;
};

struct TimingCase {
    const char* what;
    std::vector<double> units;  // delay units of frames a, b, c (in that order)
    // Seconds per unit. A frame lasts its units times this, so 2 units at 0.05 s hold for 0.1 s,
    // or six game frames.
    double delay;
    unsigned loops;
    std::vector<std::string> expected;
    // The game frame in which all loops are over: units 1 + 2 + 1 at 0.05 s make 0.2 s, which is
    // frame 12.
    int doneAt;
};

TEST_F(AnimationTest, FramesChangeInTheGameFrameWhereTheirStartIsReached) {
    // An animation frame is due in the first game frame whose elapsed time reaches its start: 0.1
    // s is frame 6, 0.2 s is frame 12. As a double, 0.1f is slightly more than 0.1, yet the change
    // is still expected in frame 6, so rounding must not push it to frame 7.
    const TimingCase cases[] = {
        // 0.1 s per frame at 60 frames a second: six game frames each; the delay given as a float.
        {"even", {1, 1, 1}, 0.1f, 1, {"1:anim_a.png", "6:anim_b.png", "12:anim_c.png"}, 18},
        {"two loops",
         {1, 1, 1},
         0.1f,
         2,
         {"1:anim_a.png", "6:anim_b.png", "12:anim_c.png", "18:anim_a.png", "24:anim_b.png", "30:anim_c.png"},
         36},
        // Starts at 0, 0.05 and 0.15 s; a frame lasting two units holds for six game frames.
        {"uneven units", {1, 2, 1}, 0.05, 1, {"1:anim_a.png", "3:anim_b.png", "9:anim_c.png"}, 12},
        // Shorter than a game frame: frames are skipped, the last one is still shown at the end.
        {"faster than the loop", {1, 1, 1}, 0.004, 1, {"1:anim_c.png"}, 1},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed because each case leaves the sprite on anim_c. The last case expects only
        // "1:anim_c.png", and without this reset that would not register as a change.
        sprite->setSpriteFrame("anim_start.png");
        frame = 0;
        Animation* animation = Animation::create();
        auto list = abc();
        for (size_t i = 0; i < list.size(); ++i) ASSERT_TRUE(animation->addSpriteFrame(list[i], c.units[i]));
        animation->setDelayPerUnit(c.delay);
        animation->setLoops(c.loops);
        Animate* animate = Animate::create(animation);
        ASSERT_NE(animate, nullptr);
        int doneAt = 0;
        // The limit is far above the longest case, 36 frames, so an action that never ends fails
        // with doneAt -1 and does not hang the test.
        EXPECT_EQ(changes(animate, 200, doneAt), c.expected);
        EXPECT_EQ(doneAt, c.doneAt);
    }
}

TEST_F(AnimationTest, TheOriginalFrameComesBackOnlyWhenAsked) {
    for (bool restore : {false, true}) {
        for (bool stopEarly : {false, true}) {
            SCOPED_TRACE(std::string(restore ? "restore" : "keep") + (stopEarly ? ", stopped early" : ", played out"));
            sprite->setSpriteFrame("anim_start.png");
            Animation* animation = Animation::createWithSpriteFrames(abc(), 0.1);
            ASSERT_NE(animation, nullptr);
            animation->setRestoreOriginalFrame(restore);
            // The pointer is used again only for the early stop, when the action is still running
            // on the sprite, so it needs no retain.
            engine::Action* action = sprite->runAction(Animate::create(animation));
            // At 0.1 s per frame, b shows from game frame 6 and c from 12. Eight frames therefore
            // stop in the middle of b, and 18 play the whole 0.3 s.
            frames(stopEarly ? 8 : 18);
            if (stopEarly) {
                EXPECT_EQ(sprite->getSpriteFrameName(), "anim_b.png");
                sprite->stopAction(action);
            }
            EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
            // Restoring applies to both ways of ending, by stopAction as well as by playing out.
            // Without it the sprite keeps whatever it showed last.
            const char* expected = restore ? "anim_start.png" : (stopEarly ? "anim_b.png" : "anim_c.png");
            EXPECT_EQ(sprite->getSpriteFrameName(), expected);
        }
    }
}

TEST_F(AnimationTest, ReverseKeepsEachFramesDelayAndClonePlaysTheSame) {
    Animation* animation = Animation::create();
    auto list = abc();
    animation->addSpriteFrame(list[0], 1);
    animation->addSpriteFrame(list[1], 2);
    animation->addSpriteFrame(list[2], 1);
    animation->setDelayPerUnit(0.05);
    Animate* forward = Animate::create(animation);
    ASSERT_NE(forward, nullptr);
    forward->retain();  // the game frames below drain the autorelease pool
    Animate* backward = forward->reverse();
    ASSERT_NE(backward, nullptr);
    EXPECT_DOUBLE_EQ(backward->getDuration(), forward->getDuration());
    int doneAt = 0;
    // Backwards, c starts at 0 and lasts 0.05 s, b starts in game frame 3 and keeps its two units
    // until frame 9, and a ends the run in frame 12.
    EXPECT_EQ(changes(backward, 100, doneAt),
              (std::vector<std::string>{"1:anim_c.png", "3:anim_b.png", "9:anim_a.png"}));
    EXPECT_EQ(doneAt, 12);

    // The reversed run ended on anim_a, which is also the copy's first picture; without this reset
    // its "1:anim_a.png" entry would be missing.
    sprite->setSpriteFrame("anim_start.png");
    frame = 0;
    Animate* copy = forward->clone();
    ASSERT_NE(copy, nullptr);
    // The clone has its own Animation object, so a delay or loop count set on one does not change
    // the other.
    EXPECT_NE(copy->getAnimation(), forward->getAnimation());
    EXPECT_EQ(changes(copy, 100, doneAt), (std::vector<std::string>{"1:anim_a.png", "3:anim_b.png", "9:anim_c.png"}));
    EXPECT_EQ(doneAt, 12);
    forward->release();
}

TEST_F(AnimationTest, RepeatedForeverItStartsOverOnTheFrameItEnds) {
    Animation* animation = Animation::createWithSpriteFrames(abc(), 0.1);
    int doneAt = 0;
    // A round takes 18 game frames, so a limit of 36 ends exactly where the third round begins.
    // The entries at 18 and 36 show that the restart costs no extra frame.
    auto seen = changes(engine::RepeatForever::create(Animate::create(animation)), 36, doneAt);
    EXPECT_EQ(doneAt, -1);
    EXPECT_EQ(seen, (std::vector<std::string>{"1:anim_a.png", "6:anim_b.png", "12:anim_c.png", "18:anim_a.png",
                                              "24:anim_b.png", "30:anim_c.png", "36:anim_a.png"}));
}

TEST_F(AnimationTest, BadAnimationsAreRefused) {
    EXPECT_EQ(Animation::createWithSpriteFrames(abc(), 0), nullptr);
    EXPECT_EQ(Animation::createWithSpriteFrames(abc(), -0.1), nullptr);
    // One null in the list refuses the whole animation; it is not dropped from the list.
    EXPECT_EQ(Animation::createWithSpriteFrames({frameNamed("anim_a.png"), nullptr}, 0.1), nullptr);
    EXPECT_EQ(Animate::create(nullptr), nullptr);
    EXPECT_EQ(Animate::create(Animation::create()), nullptr);  // no frames

    // Zero loops is raised to one here, whereas the file loader skips an entry that asks for zero
    // loops.
    Animation* animation = Animation::createWithSpriteFrames(abc(), 0.1, 0);
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getLoops(), 1u);
    EXPECT_FALSE(animation->addSpriteFrame(frameNamed("anim_a.png"), 0));
    EXPECT_FALSE(animation->addSpriteFrameWithName("no_such_frame.png"));
    animation->setDelayPerUnit(-1);
    // Three frames at the old 0.1 s: the refused additions added nothing, and the negative delay
    // was ignored.
    EXPECT_DOUBLE_EQ(animation->getDuration(), 0.3);

    // A plain node as the target: time passes, nothing breaks, the action ends on time.
    node->runAction(Animate::create(animation));
    frames(18);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, TheCacheKeepsOneAnimationPerName) {
    auto* cache = AnimationCache::getInstance();
    Animation* first = Animation::createWithSpriteFrames(abc(), 0.1);
    Animation* second = Animation::createWithSpriteFrames(abc(), 0.2);
    cache->addAnimation(first, "walk");
    EXPECT_EQ(cache->getAnimation("walk"), first);
    cache->addAnimation(first, "walk");  // the same again: still alive, still there
    EXPECT_EQ(cache->getAnimation("walk"), first);
    cache->addAnimation(second, "walk");
    EXPECT_EQ(cache->getAnimation("walk"), second);
    // Three additions under one name still leave one entry, since each replaces the one before.
    EXPECT_EQ(cache->getAnimationCount(), 1u);
    EXPECT_EQ(cache->getAnimation("run"), nullptr);
    // Adding null is ignored, so the name stays unknown.
    cache->addAnimation(nullptr, "run");
    EXPECT_FALSE(cache->hasAnimation("run"));
    cache->removeAnimation("walk");
    EXPECT_EQ(cache->getAnimation("walk"), nullptr);
}

TEST_F(AnimationTest, AnimationFilesLoadTheirGoodAnimationsAndSkipTheRest) {
    auto* cache = AnimationCache::getInstance();
    // Succeeds although one of the file's animations is skipped, so true does not mean that every
    // entry was loaded.
    ASSERT_TRUE(cache->addAnimationsWithFile(std::string(ZV_SOURCE_DIR) + "/tests/data/animation/sample.plist"));
    EXPECT_FALSE(cache->hasAnimation("ghost"));  // names a frame nobody loaded
    Animation* spark = cache->getAnimation("spark");
    ASSERT_NE(spark, nullptr);
    ASSERT_EQ(spark->getFrameCount(), 3u);
    // Compared by address: the loader takes the frame object that the fixture registered and makes
    // no copy of it.
    EXPECT_EQ(spark->getFrames()[1].frame, frameNamed("anim_b.png"));
    EXPECT_DOUBLE_EQ(spark->getDuration(), 0.3);

    EXPECT_FALSE(cache->addAnimationsWithFile("no/such/animations.plist"));
}

struct FileCase {
    const char* what;
    const char* entry;  // the body of the dictionary of animation "x"
    // Whether "x" is expected in the cache afterwards; the load call itself returns true either
    // way.
    bool added;
};

TEST_F(AnimationTest, BadEntriesOfAnAnimationFileAreSkipped) {
    // The third entry is used again by its index after the loop, so new cases belong behind it.
    const FileCase cases[] = {
        {"good", "<key>frames</key><array><string>anim_a.png</string></array><key>delay</key><real>0.1</real>", true},
        {"integer delay",
         "<key>frames</key><array><string>anim_a.png</string></array><key>delay</key><integer>1</integer>", true},
        {"loops and restore",
         "<key>frames</key><array><string>anim_a.png</string></array><key>delay</key><real>0.1</real>"
         "<key>loops</key><integer>3</integer><key>restoreOriginalFrame</key><true/>",
         true},
        {"no delay", "<key>frames</key><array><string>anim_a.png</string></array>", false},
        {"zero delay", "<key>frames</key><array><string>anim_a.png</string></array><key>delay</key><real>0</real>",
         false},
        {"negative delay", "<key>frames</key><array><string>anim_a.png</string></array><key>delay</key><real>-1</real>",
         false},
        {"delay not a number",
         "<key>frames</key><array><string>anim_a.png</string></array><key>delay</key><string>soon</string>", false},
        {"no frames", "<key>delay</key><real>0.1</real>", false},
        {"empty frames", "<key>frames</key><array/><key>delay</key><real>0.1</real>", false},
        {"frames not a list", "<key>frames</key><string>anim_a.png</string><key>delay</key><real>0.1</real>", false},
        {"frame not a name", "<key>frames</key><array><integer>3</integer></array><key>delay</key><real>0.1</real>",
         false},
        {"zero loops",
         "<key>frames</key><array><string>anim_a.png</string></array><key>delay</key><real>0.1</real>"
         "<key>loops</key><integer>0</integer>",
         false},
        {"fractional loops",
         "<key>frames</key><array><string>anim_a.png</string></array><key>delay</key><real>0.1</real>"
         "<key>loops</key><real>1.5</real>",
         false},
    };
    auto* cache = AnimationCache::getInstance();
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, "x" from an earlier good case would still be found in a bad one.
        cache->removeAllAnimations();
        // Each text also holds "y", a string where a dictionary belongs, so a bad neighbour is
        // shown not to keep a good "x" from loading.
        std::string text = std::string("<plist><dict><key>animations</key><dict><key>x</key><dict>") + c.entry +
                           "</dict><key>y</key><string>not an animation</string></dict></dict></plist>";
        engine::Dictionary* root = engine::PropertyList::parseDictionary(text.data(), text.size());
        ASSERT_NE(root, nullptr);
        // True even when neither entry was usable: having an "animations" dictionary is enough,
        // and the text without one further down gives false.
        EXPECT_TRUE(cache->addAnimationsWithDictionary(*root, c.what));
        EXPECT_EQ(cache->hasAnimation("x"), c.added);
        EXPECT_FALSE(cache->hasAnimation("y"));
    }
    Animation* last = nullptr;
    cache->removeAllAnimations();
    std::string text = std::string("<plist><dict><key>animations</key><dict><key>x</key><dict>") + cases[2].entry +
                       "</dict></dict></dict></plist>";
    engine::Dictionary* root = engine::PropertyList::parseDictionary(text.data(), text.size());
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(cache->addAnimationsWithDictionary(*root, "loops"));
    last = cache->getAnimation("x");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getLoops(), 3u);
    EXPECT_TRUE(last->getRestoreOriginalFrame());

    const char* noAnimations = "<plist><dict><key>frames</key><dict/></dict></plist>";
    root = engine::PropertyList::parseDictionary(noAnimations, std::strlen(noAnimations));
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(cache->addAnimationsWithDictionary(*root, "no animations"));
}

}  // namespace
