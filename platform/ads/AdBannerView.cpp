// The banner ad view's stand-in.
#include "platform/ads/AdBannerView.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace platform::ads {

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
    return true;
}

}  // namespace platform::ads
