// The banner view's desktop placeholder: a loaded, shown banner carries a strip reading "Ad" at
// its edge of the screen and draws it; hiding takes the strip away, showing brings it back; a
// view with no unit, or not loaded yet, draws nothing.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/NullRenderer.h"
#include "platform/ads/AdBannerView.h"

using platform::ads::AdBannerView;

namespace {

// Each test gets an empty running scene and a renderer that records what is drawn, so a banner can
// be checked both as nodes in the tree and as quads in a frame.
class AdBannerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        director()->setFrameSize(engine::Size(720, 1280));
        // Fixing the height at 2048 scales the width with the frame: 720 / 1280 * 2048 = 1152, the
        // width the position checks use.
        director()->setDesignResolutionFixedHeight(2048);
        renderer_.setRecording(true);
        director()->setRenderer(&renderer_);
        scene_ = engine::Scene::create();
        director()->runWithScene(scene_);
        // Runs the scene's first frame here, so the frames counted by a test come after it.
        director()->mainLoop(1.0 / 60);
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    // Null means either that no child has the placeholder tag or that the tagged child is not a
    // colour layer.
    static engine::LayerColor* strip(AdBannerView* view) {
        return dynamic_cast<engine::LayerColor*>(view->getChildByTag(AdBannerView::kPlaceholderTag));
    }
    // Quads drawn by the next frame.
    size_t drawnQuads() {
        director()->mainLoop(1.0 / 60);
        size_t quads = 0;
        // Adds up the whole frame, not just the banner, so a test expecting 0 needs the scene to
        // hold nothing else that draws.
        for (const auto& draw : renderer_.getLastFrameDraws()) quads += draw.quads.size();
        return quads;
    }
    engine::NullRenderer renderer_;
    engine::Scene* scene_ = nullptr;
};

TEST_F(AdBannerViewTest, ALoadedBannerShowsAStripReadingAdAtItsEdge) {
    struct Case {
        AdBannerView::Alignment alignment;
        float centreY;  // on the 1152 x 2048 design screen
    };
    // The expected centre lies half a strip height inside the screen: down from 2048 for the top,
    // up from 0 for the bottom.
    for (const Case& c : {Case{AdBannerView::Alignment::Top, 2048 - AdBannerView::kHeight / 2},
                          Case{AdBannerView::Alignment::Bottom, AdBannerView::kHeight / 2}}) {
        SCOPED_TRACE(c.centreY);
        AdBannerView* view = AdBannerView::create("banner-unit");
        ASSERT_NE(view, nullptr);
        view->setVerticalAlignment(c.alignment);
        scene_->addChild(view);
        EXPECT_EQ(strip(view), nullptr) << "nothing before an ad is loaded";
        EXPECT_EQ(drawnQuads(), 0u);

        ASSERT_TRUE(view->loadAd());
        engine::LayerColor* layer = strip(view);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getContentSize(), engine::Size(AdBannerView::kWidth, AdBannerView::kHeight));
        const engine::Rect box = layer->getBoundingBox();
        // The box is in the view's own coordinates. Converting its corner to world space checks
        // the place on screen, however the view and strip share the offset between them.
        const engine::Vec2 bottomLeft = view->convertToWorldSpace(box.origin);
        // The strip is centred across the screen, so its left edge is half its width left of 576.
        EXPECT_FLOAT_EQ(bottomLeft.x, 1152.0f / 2 - AdBannerView::kWidth / 2);
        EXPECT_FLOAT_EQ(bottomLeft.y, c.centreY - AdBannerView::kHeight / 2);
        const engine::Label* label = nullptr;
        for (engine::Node* child : layer->getChildren())
            if (auto* found = dynamic_cast<engine::Label*>(child)) label = found;
        if (label) {  // a machine with no font at all gets the strip alone
            EXPECT_EQ(label->getString(), AdBannerView::kPlaceholderText);
        }
        EXPECT_GT(drawnQuads(), 0u);
        view->loadAd();  // a second load keeps the one strip
        EXPECT_EQ(view->getChildrenCount(), 1u);
        // The next case expects 0 quads before loading, which holds only if this banner has left
        // the scene.
        scene_->removeChild(view);
    }
}

TEST_F(AdBannerViewTest, HidingRemovesTheStripAndShowingBringsItBack) {
    AdBannerView* view = AdBannerView::create("banner-unit");
    ASSERT_NE(view, nullptr);
    scene_->addChild(view);
    view->setVisible(false);
    // Loading succeeds while hidden; only the strip is held back, and the later setVisible(true)
    // adds it without another loadAd.
    ASSERT_TRUE(view->loadAd());
    EXPECT_EQ(strip(view), nullptr) << "loaded while hidden";
    view->setVisible(true);
    ASSERT_NE(strip(view), nullptr);
    EXPECT_GT(drawnQuads(), 0u);
    view->setVisible(false);
    EXPECT_EQ(strip(view), nullptr);
    // Hiding takes the strip out of the tree instead of leaving an invisible child behind.
    EXPECT_EQ(view->getChildrenCount(), 0u);
    EXPECT_EQ(drawnQuads(), 0u);
    view->setVisible(true);
    EXPECT_NE(strip(view), nullptr);
}

// An empty unit still yields a view, but its loadAd refuses. Making it visible afterwards must not
// add a strip, because nothing was loaded.
TEST_F(AdBannerViewTest, AViewWithoutAUnitNeverShowsAStrip) {
    AdBannerView* view = AdBannerView::create("");
    ASSERT_NE(view, nullptr);
    scene_->addChild(view);
    EXPECT_FALSE(view->loadAd());
    view->setVisible(true);
    EXPECT_EQ(strip(view), nullptr);
    EXPECT_EQ(drawnQuads(), 0u);
}

}  // namespace
