// The one layout rule on the picture shapes: the visible width, the fit scale with its margin,
// the fitted root about the visible centre.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Layout.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Node.h"
#include "fixtures/ScreenFixture.h"

namespace {

class LayoutTest : public screentest::ScreenTest {};

TEST_F(LayoutTest, ANineBySixteenLayoutFitsBetweenTheMarginsOfEveryShape) {
    const struct {
        engine::Size frame;
        float visibleWidth;  // the whole width a frame of this shape spans, rounded up
        float screenScale;
    } cases[] = {
        {{720, 1280}, 1152, 1},
        {{720, 1560}, 946, (946 - 24) / 1128.0f},  // a tall phone: 945.2 rounded up
        {{1536, 2048}, 1536, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(useFrame(c.frame));
        EXPECT_EQ(Layout::visibleWidth(), c.visibleWidth);
        EXPECT_FLOAT_EQ(Layout::screenScale(), c.screenScale);
        // What fills the 9 : 16 layout inside its margins keeps the same margin on this phone.
        EXPECT_FLOAT_EQ(Layout::kContentWidth * Layout::screenScale() + 2 * Layout::kMargin,
                        std::min(c.visibleWidth, Layout::kContentWidth + 2 * Layout::kMargin));

        engine::RefPtr<engine::Node> root(Layout::createFittedRoot());
        ASSERT_NE(root, nullptr);
        // A piece at the layout's centre stays at the screen's centre; one at the layout's left
        // margin lands at the screen's left margin.
        const engine::Vec2 middle = root->convertToWorldSpace(engine::Vec2(c.visibleWidth / 2, 1024));
        EXPECT_FLOAT_EQ(middle.x, c.visibleWidth / 2);
        EXPECT_FLOAT_EQ(middle.y, 1024);
        const float layoutLeft = c.visibleWidth / 2 - Layout::kContentWidth / 2;
        const engine::Vec2 left = root->convertToWorldSpace(engine::Vec2(layoutLeft, 1024));
        EXPECT_NEAR(left.x, std::max(Layout::kMargin, layoutLeft), 1e-3);
        // A layer of the screen's own, placed by its corner, is fitted about the same centre.
        engine::RefPtr<engine::Layer> layer(engine::Layer::create());
        ASSERT_NE(layer, nullptr);
        Layout::fitToScreen(layer.get());
        const engine::Vec2 layerMiddle = layer->convertToWorldSpace(engine::Vec2(c.visibleWidth / 2, 1024));
        EXPECT_NEAR(layerMiddle.x, c.visibleWidth / 2, 1e-3);
        EXPECT_NEAR(layerMiddle.y, 1024, 1e-3);
    }
}

TEST_F(LayoutTest, AFitScaleNeverGrowsAndKeepsTheMargin) {
    const struct {
        float width, visible, scale;
    } cases[] = {
        {900, 946, 1},               // fits between the margins as it is
        {922, 946, 1},               // exactly
        {1080, 946, 922 / 1080.0f},  // the mission list on a tall phone
        {1150, 1152, 1128 / 1150.0f},
        {0, 946, 1},   // nothing to fit
        {500, 10, 0},  // a screen narrower than its margins shows nothing, never a mirror
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Layout::fitScaleFor(c.width, c.visible), c.scale) << c.width << " on " << c.visible;
}

// A list shows whole rows in its room: the shop's deal list (1200 wide, rows of 250) and its
// banner menu (1120 wide, rows of 450) between the title and the cocoa panel.
TEST_F(LayoutTest, AListShowsWholeRowsInItsRoomOnEveryShape) {
    const struct {
        engine::Size frame;
        float width, rowHeight, room;
        int rows;
    } cases[] = {
        {{720, 1280}, 1200, 250, 1134, 5}, {{720, 1560}, 1200, 250, 1134, 6}, {{1536, 2048}, 1200, 250, 1134, 5},
        {{720, 1280}, 1120, 450, 1214, 3}, {{720, 1560}, 1120, 450, 1214, 3}, {{1536, 2048}, 1120, 450, 1214, 3},
        {{720, 1560}, 1200, 250, 100, 1},  // less room than a row still shows one, shrunk into it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(useFrame(c.frame) + " rows of " + std::to_string(c.rowHeight));
        const Layout::ListFit fit = Layout::fitList(c.width, c.rowHeight, c.room);
        EXPECT_EQ(fit.rows, c.rows);
        EXPECT_LE(fit.rows * c.rowHeight * fit.scale, c.room + 1e-3) << "inside its room";
        EXPECT_LE(fit.scale, Layout::fitScale(c.width)) << "between the margins";
    }
}

}  // namespace
