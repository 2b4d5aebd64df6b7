// The banner ad view's stand-in: unit, alignment, load state, and the desktop placeholder strip.
#include "platform/ads/AdBannerView.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"

namespace platform::ads {
namespace {

// Shows a banner ad as a plain strip that fills no real ad slot. Creation fixes the unit id and
// size and places the view at the bottom edge; loadAd and setVisible then each change one half of
// the condition that updatePlaceholder reads. That method is the one place where the strip is
// added or removed.
constexpr const char* kPlaceholderFont = "Arial";
constexpr float kPlaceholderFontSize = 100;

}  // namespace

AdBannerView* AdBannerView::create(const std::string& unitId) {
    auto* view = new AdBannerView();
    return engine::createWithInit(view, view->initWithUnit(unitId));
}

bool AdBannerView::initWithUnit(const std::string& unitId) {
    if (!init()) return false;
    unitId_ = unitId;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(engine::Size(kWidth, kHeight));
    setVerticalAlignment(Alignment::Bottom);
    return true;
}

// The position comes from the visible area at the time of the call, so it doesn't follow a later
// change of size. With the centre anchor, half the height keeps the strip inside: origin.y 0,
// visible height 1000 and kHeight 100 give y 950 at the top and 50 at the bottom.
void AdBannerView::setVerticalAlignment(Alignment alignment) {
    alignment_ = alignment;
    auto* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const float y = alignment == Alignment::Top ? origin.y + visible.height - kHeight / 2 : origin.y + kHeight / 2;
    setPosition(origin.x + visible.width / 2, y);
}

bool AdBannerView::loadAd() {
    if (unitId_.empty()) {
        engine::log("ad view: no ad unit, nothing to load");
        return false;
    }
    loaded_ = true;
    updatePlaceholder();
    return true;
}

void AdBannerView::setVisible(bool visible) {
    // The base class goes first, because updatePlaceholder reads isVisible().
    engine::Node::setVisible(visible);
    updatePlaceholder();
}

void AdBannerView::updatePlaceholder() {
    engine::Node* strip = getChildByTag(kPlaceholderTag);
    const bool wanted = loaded_ && isVisible();
    if (!wanted) {
        if (strip) removeChild(strip);
        return;
    }
    // A strip already up is kept, so loading twice doesn't stack a second one.
    if (strip) return;
    auto* layer = engine::LayerColor::create(engine::Color4B{40, 40, 48, 230}, kWidth, kHeight);
    if (!layer) return;
    // A machine without any font still gets the strip, only without its text.
    if (auto* label = engine::Label::createWithTTF(kPlaceholderText, kPlaceholderFont, kPlaceholderFontSize)) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(kWidth / 2, kHeight / 2);
        layer->addChild(label);
    }
    addChild(layer, 0, kPlaceholderTag);
}

}  // namespace platform::ads
