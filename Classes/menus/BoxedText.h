// A text wrapped into a box of the screens' description columns: left-aligned, centred
// vertically, set in smaller type (wrapped again across the whole box) when its lines are taller
// than the box, so a long description never runs into the next row. Leans on Global's label font.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Label;
}

// Anchored at its left middle (a shrunk text keeps its left edge); none without a font.
engine::Label* createBoxedText(const std::string& text, float fontSize, engine::Size box);
