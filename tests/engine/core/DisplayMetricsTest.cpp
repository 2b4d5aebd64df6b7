// The fixed-height design resolution and the conversion of window pixels to design units.
#include <gtest/gtest.h>

#include "engine/core/Director.h"

using engine::DisplayMetrics;
using engine::Size;

TEST(DisplayMetricsTest, FixedHeightOf2048) {
    struct Case {
        Size frame;
        float designWidth, visibleWidth;
    };
    // At 1280x720 the scale is 720 / 2048 = 0.3515625, and 1280 divided by that is about 3640.89:
    // the design width drops the fraction, while the visible width comes out as 3641. 1920x1080
    // has the same shape and so the same widths. At 720x1280 the division is exact, 1152, and both
    // agree.
    for (const Case& c : {Case{{1280, 720}, 3640, 3641}, Case{{720, 1280}, 1152, 1152}, Case{{2048, 2048}, 2048, 2048},
                          Case{{1920, 1080}, 3640, 3641}}) {
        DisplayMetrics m = DisplayMetrics::forFixedHeight(c.frame, 2048);
        EXPECT_EQ(m.designSize, Size(c.designWidth, 2048)) << c.frame.width << "x" << c.frame.height;
        EXPECT_EQ(m.visibleSize, Size(c.visibleWidth, 2048)) << c.frame.width << "x" << c.frame.height;
        EXPECT_FLOAT_EQ(m.scale, c.frame.height / 2048);
    }
}

TEST(DisplayMetricsTest, WindowPixelsBecomeDesignUnitsFromTheBottomLeft) {
    auto* director = engine::Director::getInstance();
    director->setFrameSize(Size(720, 1280));
    director->setDesignResolutionFixedHeight(2048);
    // Window y runs down from the top edge, so 0 becomes the full design height. The scale is 1280
    // / 2048 = 0.625, and 360 / 0.625 = 576.
    engine::Vec2 p = director->convertToDesign(engine::Vec2(360, 0));
    EXPECT_FLOAT_EQ(p.x, 576);
    EXPECT_FLOAT_EQ(p.y, 2048);
    EXPECT_EQ(director->getWinSize(), Size(1152, 2048));
    director->setFrameSize(Size(1280, 720));  // a resize rebuilds the metrics
    EXPECT_EQ(director->getDesignResolutionSize(), Size(3640, 2048));
}
