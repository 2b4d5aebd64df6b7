// InternalBannerScene: entry 1 of the stored event list.
#include "online/InternalBannerScene.h"

#include "app/Notifications.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"

namespace Ovantis {

// Gives none when the layer fails to initialise, for example when the close button picture does
// not decode, so callers must check the result.
engine::Scene* InternalBannerScene::scene() {
    InternalBannerScene* layer = InternalBannerScene::create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

// The stored entry is read on entering and not at creation, so a banner with nothing to show
// announces its close only after scene() has handed the scene over. The order is entry, action
// check, picture; the first that fails closes the layer, and close() posts its notification each
// time.
void InternalBannerScene::onEnter() {
    BannerLayer::onEnter();
    engine::log("InternalBannerScene onEnter");
    std::string image, param;
    readStoredEntry(kEntry, image, param);
    engine::log("InternalBannerScene url:%s", image.c_str());
    engine::log("InternalBannerScene param:%s", param.c_str());
    if (image.empty()) {
        close();
        return;
    }
    if (!param.empty()) {
        engine::log("InternalBannerScene processParamWithImage");
        // Set even if the check below refuses the item. That does no harm to the player, as
        // close() makes the layer ignore further touches. With an empty param the banner still
        // shows, but a touch on it opens nothing.
        setClickAction(param);
        // Before a battle, anything the player owns already is not offered again.
        if (!buyActionAllowed(param, true, "InternalBannerScene ")) {
            close();
            return;
        }
    }
    engine::Sprite* banner = processImage(image);
    if (!banner) {
        close();
        return;
    }
    setImageReference(image);
    showBanner(banner);
}

// A remote reference is looked up in the cache only. A picture that was never downloaded gives
// none, and onEnter closes the layer.
engine::Sprite* InternalBannerScene::processImage(const std::string& reference) const {
    engine::log("InternalBannerScene processImage");
    if (!isRemote(reference)) {
        engine::log("InternalBannerScene loading local image %s", reference.c_str());
        engine::Sprite* picture = localPicture(reference);
        if (!picture) engine::log("InternalBannerScene local image not found");
        return picture;
    }
    engine::log("InternalBannerScene loading url image");
    return cachedPicture(reference);
}

// Reads the same key trackClick writes. A "url:" click here therefore stores the same package
// again, but with a fresh installed state for the comparison at closing.
std::string InternalBannerScene::clickedPackage() const {
    return engine::UserDefault::getInstance()->getStringForKey(SettingsKeys::kBannerPackageId);
}

const char* InternalBannerScene::buyClickNotification() const { return Notifications::kInternalBannerClick; }
const char* InternalBannerScene::shopClickNotification() const { return Notifications::kInternalBannerShopClick; }

void InternalBannerScene::logClosing() const {
    engine::log("InternalBannerScene close");
    engine::log("InternalBannerScene %s", clickedPackage().c_str());
}

const char* InternalBannerScene::closeNotification() const { return Notifications::kInternalBannerClose; }

}  // namespace Ovantis
