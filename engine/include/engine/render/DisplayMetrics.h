// What a frame is drawn for: the frame size in pixels and the design resolution laid over it
// (fixed height: one uniform scale = frame height / design height). The director keeps the
// metrics in force and hands them to the renderer at the start of every frame.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// The design resolution for a fixed design height: the requested width is the integer part of
// frame width x height / frame height; the visible width is frame width / scale, rounded up.
struct DisplayMetrics {
    Size frameSize;      // pixels
    Size designSize;     // as requested: (trunc(fw * h / fh), h)
    Size visibleSize;    // what the screen shows, in design units
    Vec2 visibleOrigin;  // always (0, 0) with a fixed height
    float scale = 1;     // pixels per design unit
    static DisplayMetrics forFixedHeight(Size frameSize, float designHeight);
};

}  // namespace engine
