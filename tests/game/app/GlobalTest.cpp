// Shared helpers: counted full-screen ads, the promotion stock, the visible area.
#include <gtest/gtest.h>

#include "app/Global.h"
#include "engine/base/Values.h"
#include "engine/core/Director.h"
#include "game/data/GameDataFixture.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "platform/host/RecordingHost.h"

namespace {

// Ads through a recording host: which host methods were called, in order.
class GlobalAdsTest : public ::testing::Test {
protected:
    void SetUp() override { host_ = platform::host::RecordingHost::install(); }
    // Reduces the recorded calls to their method names, in order, so a test can compare a whole
    // sequence at once.
    std::vector<std::string> methods() const {
        std::vector<std::string> out;
        for (const auto& call : host_->foundCalls()) out.push_back(call.key.method);
        return out;
    }
    // Builds the key under which an answer is scripted. The signature is in JNI form: "()Z" takes
    // nothing and returns a boolean.
    platform::host::MethodKey activity(const char* method, const char* signature) const {
        return {"com/ovantis/base/Activity", method, signature};
    }
    std::shared_ptr<platform::host::RecordingHost> host_;
};

TEST_F(GlobalAdsTest, CountedFullscreenAdShowsOnEverySixthCall) {
    // The counter is static and outlives a test, so it starts from a known 0 here and is set back
    // at the end.
    Global::adsNum = 0;
    std::vector<int> shownAt;
    for (int call = 1; call <= 13; ++call) {
        // Cleared on each round so that methods() holds the calls of this round alone.
        host_->clear();
        Global::countedFullscreenAd();
        if (methods() == std::vector<std::string>{"showFullScreenAds"}) shownAt.push_back(call);
        // The sixth call shows the ad and restarts the count, so the seventh leaves it at 1 and
        // the next ad comes at call 12.
        if (call == 7) {
            EXPECT_EQ(Global::adsNum, 1);
        }
    }
    EXPECT_EQ(shownAt, (std::vector<int>{6, 12}));
    Global::adsNum = 0;
}

TEST_F(GlobalAdsTest, InterstitialVideoTakesTheBestAvailable) {
    using Methods = std::vector<std::string>;
    // Supersonic is asked first, then Unity, and the plain full-screen ad is the fallback when
    // both say no.
    Global::showVungleVideoAd();  // nothing ready
    EXPECT_EQ(methods(), (Methods{"isSupersonicInterstitialReady", "showUnityAvailable", "showFullScreenAds"}));

    host_->clear();
    host_->answer(activity("showUnityAvailable", "()Z"), true);
    Global::showVungleVideoAd();
    EXPECT_EQ(methods(), (Methods{"isSupersonicInterstitialReady", "showUnityAvailable", "showUnityAds"}));

    host_->clear();
    host_->answer(activity("isSupersonicInterstitialReady", "()Z"), true);
    // A ready Supersonic ad ends the search at once: Unity is not even asked.
    Global::showVungleVideoAd();
    EXPECT_EQ(methods(), (Methods{"isSupersonicInterstitialReady", "showSupersonicInterstitial"}));
}

TEST(Global, PromotionStockIsHeldWithOneReference) {
    engine::Array* first = engine::Array::create();
    Global::setPromotionItems(first);
    EXPECT_EQ(Global::promotionItems, first);
    EXPECT_EQ(first->getReferenceCount(), 2u);  // the pool's and the stock's
    engine::Array* second = engine::Array::create();
    Global::setPromotionItems(second);
    // Replacing the stock gives up its reference to the old array, leaving just the pool's.
    EXPECT_EQ(first->getReferenceCount(), 1u);
    fixtures::LogCapture log;
    // Null is accepted: it empties the stock, releases the second array and leaves a log line.
    Global::setPromotionItems(nullptr);
    EXPECT_EQ(Global::promotionItems, nullptr);
    EXPECT_TRUE(log.contains("promotion is null"));
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

TEST(Global, VisibleCentreIsHalfTheVisibleSize) {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(1080, 1920));
    // The height is fixed at 2048 and the width follows the frame's shape: 1080 * 2048 / 1920 =
    // 1152.
    director->setDesignResolutionFixedHeight(2048);
    const engine::Size size = Global::getVisibleSize();
    EXPECT_FLOAT_EQ(size.height, 2048);
    EXPECT_NEAR(size.width, 1152, 1);
    EXPECT_FLOAT_EQ(Global::getVisibleCenter().x, size.width / 2);
    EXPECT_FLOAT_EQ(Global::getVisibleCenter().y, 1024);
}

}  // namespace

namespace {

// Adds nothing to the game data fixture; it gives these tests a suite name of their own.
class GlobalSheetsTest : public gametest::GameDataTest {
protected:
};

TEST_F(GlobalSheetsTest, SharedSheetsFeedTheFrameCacheAndStayLoadedUnderTheNode) {
    // The fixtures hold one of the twelve shared sheets ("items"); the others are missing.
    engine::Node* holder = engine::Node::create();
    Global::loadGameSprite(holder);
    auto* cache = engine::SpriteFrameCache::getInstance();
    EXPECT_TRUE(cache->hasSpriteFrame("icon_fire.png"));
    EXPECT_TRUE(cache->hasSpriteFrame("item_99.png"));
    // One child for the one sheet that exists: a missing sheet is passed over without leaving an
    // empty node behind.
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    // The batch node under the holder refers to the sheet's texture, which is what keeps it loaded
    // as long as the holder lives.
    auto* batch = dynamic_cast<engine::SpriteBatchNode*>(holder->getChildren().at(0));
    ASSERT_NE(batch, nullptr);
    ASSERT_NE(batch->getTexture(), nullptr);
    EXPECT_EQ(batch->getTexture()->getPixelsWide(), 64);

    engine::Node* other = engine::Node::create();
    // Asking for a missing sheet by name must also leave the node without children.
    Global::loadSprite("no-such-sheet", other);
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

}  // namespace
