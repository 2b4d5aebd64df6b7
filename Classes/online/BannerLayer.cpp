// BannerLayer: the close button, banner pictures, the buy check, touches and install tracking.
#include "online/BannerLayer.h"

#include <cstdio>

#include "app/HostBridge.h"
#include "app/PictureWords.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "online/EventService.h"
#include "online/OvantisEventImage.h"
#include "online/Utils.h"
#include "platform/iap/Store.h"
#include "platform/iap/StoreAssets.h"

namespace Ovantis {

namespace {

// Analytics events of the host (logEvent).
constexpr const char* kClickedBannerEvent = "ClickedBanner";
// Logged by trackClick when a web banner is clicked but no package is known for it.
constexpr const char* kBannerClickEvent = "Quorv_bannerClick";
// The trailing underscore belongs to the event name: package "com.a" gives
// "Quorv_bannerClick_com.a_".
constexpr const char* kBannerClickPackageEvent = "Quorv_bannerClick_%s_";
constexpr const char* kClickedAndInstalledEvent = "Quorv_banner_clickedAndInstalled_%s";

// Searching backwards from position 0 can only match at the very start, so a prefix found later in
// the text does not count.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string formatted(const char* format, const std::string& text) {
    // The first call has no buffer and only measures the result; the second writes it. The size +
    // 1 makes room for the terminator, which lands on the string's own; without it the last
    // character would be cut. The format must hold exactly one %s and nothing else to fill.
    std::string out(std::snprintf(nullptr, 0, format, text.c_str()), '\0');
    std::snprintf(out.data(), out.size() + 1, format, text.c_str());
    return out;
}

std::string entryKey(const char* format, int entry) {
    // 32 bytes hold "event-param-" (12 characters), the longest int (11) and the terminator. A
    // longer format would be cut here, and keys of different entries could then become the same.
    char key[32];
    std::snprintf(key, sizeof key, format, entry);
    return key;
}

// The pressed look is smaller than the button: it is shown centred over the button's place.
engine::Node* pressedLook(engine::Sprite* pressed, const engine::Size& buttonSize) {
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(buttonSize);
    // Without a pressed picture the holder stays empty but keeps the button's size. The height
    // test also keeps the division below from dividing by zero.
    if (pressed && pressed->getContentSize().height > 0) {
        // Scaling goes by height alone: a picture 60 high on a button 120 high is doubled, and its
        // width follows.
        pressed->setScale(buttonSize.height / pressed->getContentSize().height);
        pressed->setPosition(buttonSize.width / 2, buttonSize.height / 2);
        holder->addChild(pressed);
    }
    return holder;
}

}  // namespace

bool BannerLayer::isRemote(const std::string& reference) { return startsWith(reference, "http://"); }

bool BannerLayer::initBanner() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setKeypadEnabled(true);

    engine::Sprite* normal =
        Utils::createSpriteFromData(OvantisEventImage::event_close_a_png, OvantisEventImage::event_close_a_png_len);
    engine::Sprite* pressed =
        Utils::createSpriteFromData(OvantisEventImage::event_close_b_png, OvantisEventImage::event_close_b_png_len);
    // Only the normal picture is required. A missing pressed picture is tolerated by pressedLook,
    // but without the normal one there is no size to compute the scale from, so the layer fails to
    // initialise.
    if (!normal) {
        engine::log("BannerLayer: the close button picture does not decode");
        return false;
    }
    const engine::Size visible = Utils::getVisibleSize();
    const engine::Size picture = normal->getContentSize();
    // The picture is measured along the screen's shorter side. On a 1920 x 1080 screen a picture
    // 120 high gets 0.1 * 1080 / 120 = 0.9 and appears 108 high, a tenth of 1080. In portrait the
    // widths are used the same way.
    closeScale_ = visible.width > visible.height ? 0.1f * (visible.height / picture.height)
                                                 : 0.1f * (visible.width / picture.width);
    engine::MenuItemSprite* button =
        engine::MenuItemSprite::create(normal, pressedLook(pressed, picture), [this](engine::Ref*) { close(); });
    button->setScale(closeScale_);
    // The inset from the right and top edges is 0.8 of the scaled picture, so it grows with the
    // button: one shown 108 wide is placed 86.4 from the right edge.
    button->setPosition(visible.width - 0.8f * closeScale_ * picture.width,
                        visible.height - 0.8f * closeScale_ * picture.height);
    button->setTag(kCloseItemTag);

    closeMenu_ = engine::Menu::create();
    closeMenu_->setPosition(0, 0);
    closeMenu_->addChild(button);
    // showBanner turns the menu visible. A layer that never gets a banner therefore shows no
    // button and is left through close() or the back key.
    closeMenu_->setVisible(false);
    // A menu shares the layer's priority by default and would never see a touch the layer
    // registered first; one step ahead, the button gets its touches.
    closeMenu_->setTouchPriority(kCloseMenuPriority);
    // One z step above the banner, so the full-screen picture does not cover the button.
    addChild(closeMenu_, kCloseMenuZ, kCloseMenuTag);
    return true;
}

void BannerLayer::setClickAction(const std::string& action) { clickAction_ = fitField(action, kTextSize); }
void BannerLayer::setImageReference(const std::string& reference) { imageReference_ = fitField(reference, kTextSize); }

bool BannerLayer::buyActionAllowed(const std::string& action, bool anyOwned, const char* logPrefix) {
    if (!startsWith(action, "buy:")) return true;
    // Skips the four characters of "buy:"; what remains is the store's item id.
    const std::string itemId = action.substr(4);
    platform::iap::Store* store = platform::iap::Store::getInstance();
    platform::iap::VirtualItem* item = store->getItemByItemId(itemId);
    // An item the store knows but that has no market entry is refused like an unknown one, since
    // it could not be bought from the banner.
    if (!item || !item->getMarketItem()) {
        engine::log("%sbuy item not found", logPrefix);
        return false;
    }
    // The item's kind is read from its type: whatever is not a NonConsumableItem counts as
    // consumable.
    const bool consumable = dynamic_cast<platform::iap::NonConsumableItem*>(item) == nullptr;
    engine::log(consumable ? "%s%s is a consumable item" : "%s%s is a nonconsumable item", logPrefix, itemId.c_str());
    // With a balance of 3, a consumable passes when anyOwned is false and is refused when it is
    // true. A non-consumable with a balance of 1 is refused either way, and a balance of 0 always
    // passes.
    if ((anyOwned || !consumable) && store->getItemBalance(itemId) > 0) {
        engine::log("%sAlread got the item : %s", logPrefix, itemId.c_str());
        return false;
    }
    return true;
}

engine::Sprite* BannerLayer::localPicture(const std::string& name) {
    // The name comes from the event server: it may only name a file among the game's pictures.
    if (name.empty() || name.front() == '/' || name == ".." || startsWith(name, "../") ||
        name.find("/../") != std::string::npos || name.find('\\') != std::string::npos) {
        engine::log("banner picture name refused: %s", name.c_str());
        return nullptr;
    }
    if (!engine::FileUtils::getInstance()->isFileExist(name)) return nullptr;
    return PictureWords::file(name);
}

engine::Sprite* BannerLayer::cachedPicture(const std::string& url) {
    // Read as bytes rather than through the texture cache, which would keep showing the picture
    // an older banner of the same name left there.
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + EventService::cacheFileName(url);
    std::string bytes;
    auto* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path) || !files->getContents(path, bytes)) return nullptr;
    return Utils::createSpriteFromData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Both outputs are overwritten. InternalBannerScene takes an empty image as "no entry" and an
// empty param as a banner without an action.
void BannerLayer::readStoredEntry(int entry, std::string& image, std::string& param) {
    auto* store = engine::UserDefault::getInstance();
    image = store->getStringForKey(entryKey(SettingsKeys::kEventUrlFormat, entry));
    param = store->getStringForKey(entryKey(SettingsKeys::kEventParamFormat, entry));
}

void BannerLayer::writeStoredEntry(int entry, const std::string& image, const std::string& param) {
    auto* store = engine::UserDefault::getInstance();
    store->setStringForKey(entryKey(SettingsKeys::kEventUrlFormat, entry), image);
    store->setStringForKey(entryKey(SettingsKeys::kEventParamFormat, entry), param);
}

void BannerLayer::showBanner(engine::Sprite* banner) {
    // Passing none leaves the layer as it was, with an earlier banner kept and the close button's
    // visibility unchanged.
    if (!banner) return;
    // The tag stands for the one banner shown; without this removal a second call would stack a
    // new picture on the old one.
    removeChildByTag(kBannerTag, true);
    const engine::Size visible = Utils::getVisibleSize();
    const engine::Size picture = banner->getContentSize();
    // Landscape fits the width and portrait the height, keeping the picture's proportions: 960
    // wide on a 1920 wide screen is scaled by 2. The other side may overhang or leave a gap. A
    // picture without a size keeps its scale, which avoids a division by zero.
    if (picture.width > 0 && picture.height > 0)
        banner->setScale(visible.width > visible.height ? visible.width / picture.width
                                                        : visible.height / picture.height);
    banner->setPosition(Utils::getVisibleCenter());
    addChild(banner, kBannerZ, kBannerTag);
    closeMenu_->setVisible(true);
}

bool BannerLayer::onTouchBegan(engine::Touch*) {
    // Between the close and the next screen a touch is still taken, but buys or opens nothing.
    if (closing_) return true;
    engine::log("ccTouchBegan: %s", clickAction_.c_str());
    // Counted for each touch that gets this far, even when the action is empty or matches none of
    // the branches below.
    logEvent(kClickedBannerEvent);
    auto* notifications = engine::NotificationCenter::getInstance();
    if (startsWith(clickAction_, "buy:")) {
        // Posted before the purchase is requested, so observers are notified of the click ahead of
        // the store call.
        notifications->postNotification(buyClickNotification());
        platform::iap::Store::getInstance()->buyItem(clickAction_.substr(4));
    } else if (startsWith(clickAction_, "shp:")) {
        // The text after the prefix travels as the notification's object: "shp:coins" sends
        // "coins".
        notifications->postNotification(shopClickNotification(), engine::String::create(clickAction_.substr(4)));
    } else if (startsWith(clickAction_, "url:")) {
        // Tracking comes before the page opens, because the installed state it records has to be
        // the one from before the player could follow the link.
        trackClick(clickedPackage());
        openURL(clickAction_.substr(clickAction_.find(':') + 1).c_str());
    } else if (opensBareAddresses() && startsWith(clickAction_, "http")) {
        // A bare address opens without trackClick, so it neither changes the stored package nor
        // logs a banner click event.
        openURL(clickAction_.c_str());
    }
    return true;
}

void BannerLayer::trackClick(const std::string& package) {
    // With no package there is nothing to compare later, so only the general event is logged and a
    // package stored by an earlier click stays in place.
    if (package.empty()) {
        logEvent(kBannerClickEvent);
        return;
    }
    auto* store = engine::UserDefault::getInstance();
    store->setStringForKey(SettingsKeys::kBannerPackageId, package);
    // This is the "before" half of the install check; trackInstallOnClose reads the package and
    // this flag back and compares them with the state at closing.
    const bool installed = detectInstalled(package.c_str());
    store->setBoolForKey(formatted(SettingsKeys::kBannerInstalledFormat, package), installed);
    // Flushed now because the web page is about to take over, and the application may not get
    // another chance to save.
    store->flush();
    logEvent(formatted(kBannerClickPackageEvent, package).c_str(),
             installed ? "installed_before" : "not_installed_before");
    engine::log("TRACKING BANNER:%s", package.c_str());
}

void BannerLayer::trackInstallOnClose() {
    auto* store = engine::UserDefault::getInstance();
    // The package comes from the settings store, so it may stem from a click in an earlier banner
    // layer and not from this one.
    const std::string package = store->getStringForKey(SettingsKeys::kBannerPackageId);
    const std::string installedKey = formatted(SettingsKeys::kBannerInstalledFormat, package);
    const bool before = store->getBoolForKey(installedKey);
    const bool now = detectInstalled(package.c_str());
    // Only the change from not installed to installed logs the event. A package that was already
    // there at the click passes without a log line.
    if (!now) {
        engine::log("TRACKING BANNER: did not install at all");
    } else if (!before) {
        engine::log("TRACKING BANNER: installed after click");
        logEvent(formatted(kClickedAndInstalledEvent, package).c_str());
    }
    // The new state becomes the next "before", so one install is reported once. If the package is
    // removed, a later close stores false, and a new install after that counts again.
    store->setBoolForKey(installedKey, now);
    store->flush();
}

void BannerLayer::close() {
    if (closing_) return;
    // Set before anything else runs, so a close() triggered from within the notification returns
    // at once and onTouchBegan stops acting on touches.
    closing_ = true;
    logClosing();
    trackInstallOnClose();
    // Posted last: observers may move on to the next screen, and by then the tracking is stored
    // and this method has no work left on the layer.
    engine::NotificationCenter::getInstance()->postNotification(closeNotification());
}

}  // namespace Ovantis
