// The banner picture of a shop menu row.
#include "shop/GizmekCell.h"

#include "app/PictureWords.h"
#include "engine/nodes/Sprite.h"

GizmekCell* GizmekCell::create(int type) {
    auto* cell = new GizmekCell();
    return engine::createWithInit(cell, cell->initWithType(type));
}

bool GizmekCell::initWithType(int type) {
    if (!engine::Layer::init()) return false;
    // A banner that can't be found doesn't fail the init; the cell just stays empty.
    reset(type);
    return true;
}

// Never returns null: 3 and an unknown 9 both reach the default.
const char* GizmekCell::bannerFrame(int type) {
    switch (type) {
        case kDailyDeal: return "banner-dailydeal.png";
        case kLimitedOffer: return "banner-limitedoffer.png";
        case kGetCocoa:
        case kGetCocoaToo: return "banner-getcocoa.png";
        default: return "banner-facebook.png";
    }
}

void GizmekCell::reset(int type) {
    type_ = type;
    // The shop menu calls this again on dequeued rows, so the old banner must go first or two
    // would overlap under one tag.
    removeChildByTag(kBannerTag);
    engine::Sprite* banner = PictureWords::frame(bannerFrame(type));
    // By now the type is stored and the old banner removed, so a missing picture leaves the row
    // blank, not stale.
    if (!banner) return;
    banner->setPosition(kBannerX, kBannerY);
    addChild(banner, 0, kBannerTag);
}
