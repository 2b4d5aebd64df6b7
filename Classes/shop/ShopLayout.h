// The shop's answer to phones narrower than its design (a tall 9 : 19.5 phone is 945 units
// wide): what is wider than the visible area is shown scaled down to fit, never cut.
#pragma once

#include <algorithm>

#include "app/Global.h"

// The scale that fits `width` units, with `margin` free at each side, into the visible width.
inline float shopFitScale(float width, float margin = 10) {
    return std::min(1.0f, (Global::getVisibleSize().width - 2 * margin) / width);
}
