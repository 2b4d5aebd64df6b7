// Premultiplying RGBA8 pixels by their alpha, shared by the picture decoder (a row at a time,
// as rows arrive) and textures made from straight pixels. Internal to the render module.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Multiplies the colour of `count` RGBA8 pixels by their alpha, rounded so that 255 * a / 255
// gives a back exactly. True when any of them is not fully opaque.
inline bool premultiplyPixels(uint8_t* p, size_t count) {
    bool translucent = false;
    for (size_t i = 0; i < count; ++i, p += 4) {
        unsigned a = p[3];
        if (a == 255) continue;
        translucent = true;
        p[0] = uint8_t((p[0] * a + 127) / 255);
        p[1] = uint8_t((p[1] * a + 127) / 255);
        p[2] = uint8_t((p[2] * a + 127) / 255);
    }
    return translucent;
}

// Whether any of `count` RGBA8 pixels is not fully opaque.
inline bool anyTranslucent(const uint8_t* p, size_t count) {
    for (size_t i = 0; i < count; ++i, p += 4)
        if (p[3] != 255) return true;
    return false;
}

}  // namespace engine
