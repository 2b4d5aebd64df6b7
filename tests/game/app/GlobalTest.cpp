// Shared helpers: counted full-screen ads, the promotion stock, the visible area.
#include <gtest/gtest.h>

#include "app/Global.h"
#include "engine/base/Values.h"
#include "engine/core/Director.h"
#include "game/data/GameDataFixture.h"

namespace {

TEST(Global, CountedFullscreenAdShowsOnEverySixthCall) {
    Global::adsNum = 0;
    gametest::LogCapture log;
    std::vector<int> shownAt;
    for (int call = 1; call <= 13; ++call) {
        const size_t before = log.lines().size();
        Global::countedFullscreenAd();
        for (size_t i = before; i < log.lines().size(); ++i)
            if (log.lines()[i].find("full-screen ad") != std::string::npos) shownAt.push_back(call);
        if (call == 7) {
            EXPECT_EQ(Global::adsNum, 1);
        }
    }
    EXPECT_EQ(shownAt, (std::vector<int>{6, 12}));
    Global::adsNum = 0;
}

TEST(Global, PromotionStockIsHeldWithOneReference) {
    engine::Array* first = engine::Array::create();
    Global::setPromotionItems(first);
    EXPECT_EQ(Global::promotionItems, first);
    EXPECT_EQ(first->getReferenceCount(), 2u);  // the pool's and the stock's
    engine::Array* second = engine::Array::create();
    Global::setPromotionItems(second);
    EXPECT_EQ(first->getReferenceCount(), 1u);
    gametest::LogCapture log;
    Global::setPromotionItems(nullptr);
    EXPECT_EQ(Global::promotionItems, nullptr);
    EXPECT_TRUE(log.contains("promotion is null"));
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

TEST(Global, VisibleCentreIsHalfTheVisibleSize) {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(1080, 1920));
    director->setDesignResolutionFixedHeight(2048);
    const engine::Size size = Global::getVisibleSize();
    EXPECT_FLOAT_EQ(size.height, 2048);
    EXPECT_NEAR(size.width, 1152, 1);
    EXPECT_FLOAT_EQ(Global::getVisibleCenter().x, size.width / 2);
    EXPECT_FLOAT_EQ(Global::getVisibleCenter().y, 1024);
}

}  // namespace
