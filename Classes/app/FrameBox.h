// The framed boxes of the game's screens: a nine-slice sprite of a shared-sheet frame at a size.
// A frame that is not loaded gives an empty nine-slice node of the same size (logged), so the
// screen keeps its layout and its touch areas.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Scale9Sprite;
}

namespace FrameBox {

// `capInsets` in the frame's design units, measured from its top left corner.
engine::Scale9Sprite* create(const std::string& frameName, const engine::Rect& capInsets, const engine::Size& size);

}  // namespace FrameBox
