// Text forms of look values in scene dumps, shared by the drawing nodes: colours as "r,g,b",
// blend functions as "src,dst" in GL's factor names.
#pragma once

#include <cstdio>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine::dump {

inline std::string colour(const Color3B& c) {
    char text[16];
    std::snprintf(text, sizeof text, "%u,%u,%u", c.r, c.g, c.b);
    return text;
}

inline const char* factor(uint32_t f) {
    switch (f) {
        case blend::ZERO: return "zero";
        case blend::ONE: return "one";
        case blend::SRC_COLOR: return "src_color";
        case blend::ONE_MINUS_SRC_COLOR: return "one_minus_src_color";
        case blend::SRC_ALPHA: return "src_alpha";
        case blend::ONE_MINUS_SRC_ALPHA: return "one_minus_src_alpha";
        case blend::DST_ALPHA: return "dst_alpha";
        case blend::ONE_MINUS_DST_ALPHA: return "one_minus_dst_alpha";
        case blend::DST_COLOR: return "dst_color";
        case blend::ONE_MINUS_DST_COLOR: return "one_minus_dst_color";
        default: return "?";
    }
}

inline std::string blendFunc(const BlendFunc& b) { return std::string(factor(b.src)) + "," + factor(b.dst); }

}  // namespace engine::dump
