// The display rules of launch: a design resolution 2048 units tall, and the resource set
// ("512" at content scale 0.25 or "1024" at 0.5) chosen from the largest texture the GPU takes
// and the frame's height.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

struct ResourceSet {
    std::vector<std::string> searchOrder;  // resolution directories, e.g. {"1024", "."}
    float contentScaleFactor;
    bool operator==(const ResourceSet&) const = default;
};

namespace DisplaySetup {

constexpr float kDesignHeight = 2048;

// Small set when the GPU takes textures below 2048 (0: unknown) or the frame is under 512 pixels tall.
ResourceSet chooseResourceSet(double maxTextureSize, float frameHeight);

// Applies the design resolution, the resource set, the frame interval and the statistics switch
// for the director's current frame size.
void apply(double maxTextureSize);

}  // namespace DisplaySetup
