// The fit scales and the fitted root.
#include "app/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Director.h"
#include "engine/core/Node.h"

namespace Layout {

// Computes one scale from the visible width, never above 1, and applies it to lists and whole
// screens so that layouts shrink about the centre.
float visibleWidth() { return engine::Director::getInstance()->getVisibleSize().width; }

float fitScaleFor(float width, float visible) {
    if (width <= 0) return 1;
    // A 1128-wide layout on a 946-wide phone gives (946 - 24) / 1128, about 0.82; a screen
    // narrower than both margins gives 0, not a negative scale.
    return std::clamp((visible - 2 * kMargin) / width, 0.0f, 1.0f);
}

float fitScale(float width) { return fitScaleFor(width, visibleWidth()); }

float screenScale() { return fitScale(kContentWidth); }

ListFit fitList(float width, float rowHeight, float room) {
    const float byWidth = fitScale(width);
    if (rowHeight <= 0 || room <= 0) return {byWidth, 1};
    // Rounds to the nearest count: at width scale 1, rows of 200 in 900 give 4.5, so 5 rows at
    // scale 0.9.
    const int rows = std::max(1, static_cast<int>(std::lround(room / (rowHeight * byWidth))));
    return {std::min(byWidth, room / (rows * rowHeight)), rows};
}

engine::Node* createFittedRoot() {
    engine::Node* root = engine::Node::create();
    fitToScreen(root);
    return root;
}

void fitToScreen(engine::Node* root) {
    if (!root) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    root->setContentSize(visible);
    root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // A layer is placed by its lower-left corner whatever its anchor; it still scales about it.
    if (root->isIgnoreAnchorPointForPosition())
        root->setPosition(0, 0);
    else
        root->setPosition(visible.width / 2, visible.height / 2);
    root->setScale(screenScale());
}

}  // namespace Layout
