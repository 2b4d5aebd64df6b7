// The fixed-height design resolution (see DisplayMetrics.h).
#include "engine/render/DisplayMetrics.h"

#include <cmath>

namespace engine {

DisplayMetrics DisplayMetrics::forFixedHeight(Size frameSize, float designHeight) {
    DisplayMetrics m;
    m.frameSize = frameSize;
    if (frameSize.width <= 0 || frameSize.height <= 0 || designHeight <= 0) {
        m.designSize = m.visibleSize = frameSize;
        return m;
    }
    // The requested width keeps the integer part; the scale then covers the frame's height exactly
    // and the visible width is whatever the frame's width spans at that scale, rounded up.
    float requestedWidth = std::floor(frameSize.width * designHeight / frameSize.height);
    m.designSize = Size(requestedWidth, designHeight);
    m.scale = frameSize.height / designHeight;
    m.visibleSize = Size(std::ceil(frameSize.width / m.scale), designHeight);
    m.visibleOrigin = Vec2(0, 0);
    return m;
}

}  // namespace engine
