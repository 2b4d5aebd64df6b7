// The pictures the promotion event layers carry inside the program, as PNG bytes with their
// lengths: the close button (84 x 84), its pressed look (35 x 37) and the waiting spinner
// (120 x 120). Utils::createSpriteFromData turns them into sprites. The bytes are drawn at build
// time by tools/assetgen/event_images.py.
#pragma once

#include <cstddef>

namespace Ovantis::OvantisEventImage {

extern const unsigned char event_close_a_png[];
extern const size_t event_close_a_png_len;
extern const unsigned char event_close_b_png[];
extern const size_t event_close_b_png_len;
extern const unsigned char loading_png[];
extern const size_t loading_png_len;

}  // namespace Ovantis::OvantisEventImage
