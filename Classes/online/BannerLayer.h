// What the two promotion banner layers share (the event layer right after the splash and the
// internal banner before the first battle of a run): a full-screen layer that takes every touch,
// a close button in the top right corner, the banner picture scaled to the screen, the pictures
// it loads (a picture file among the assets, or a downloaded banner from the cache), the check
// of a "buy:" action against the store, what a touch on the banner does, and the install
// tracking of the advertised application when the layer closes.
//
// Banner actions: "buy:<store item id>" buys through the purchase framework, "shp:<text>" asks
// for the shop, "url:<address>" opens a web page (tracking whether the advertised package gets
// installed afterwards). Leans on the purchase framework (platform/iap), the host bridge (events,
// links, installed packages), EventService (cache names), Utils (sprites from bytes) and the
// compiled-in pictures of OvantisEventImage.
#pragma once

#include <string>

#include "engine/core/Layer.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine

namespace Ovantis {

class BannerLayer : public engine::Layer {
public:
    static constexpr int kBannerTag = 1000;
    static constexpr int kBannerZ = 1001;
    static constexpr int kCloseMenuTag = 1001;
    static constexpr int kCloseMenuZ = 1002;
    static constexpr int kCloseItemTag = 1002;
    // The layer takes every touch; its close button is served just before it.
    static constexpr int kTouchPriority = -128;
    static constexpr int kCloseMenuPriority = -129;
    // Texts from the event list are kept to this many characters.
    static constexpr size_t kTextSize = 500;

    // Takes and swallows every touch and acts on the banner's action (none while no banner shows,
    // nothing once the layer is closing).
    bool onTouchBegan(engine::Touch* touch) override;
    void keyBackClicked() override { close(); }
    // Tracks the advertised package and announces the close; only the first call does anything.
    void close();

    bool isClosing() const { return closing_; }
    const std::string& getClickAction() const { return clickAction_; }
    const std::string& getImageReference() const { return imageReference_; }
    // The close button's scale: a tenth of the screen's shorter side.
    float getCloseScale() const { return closeScale_; }
    engine::Menu* getCloseMenu() const { return closeMenu_; }

    // Whether an image reference names a banner to download rather than a picture file.
    static bool isRemote(const std::string& reference);

protected:
    BannerLayer() = default;
    // Touch and back key, the close button (hidden until a banner shows).
    bool initBanner();

    // Whether a "buy:" action may be shown: the item must be sold through the market; an item the
    // player owns already is refused when it is a non-consumable, or always with `anyOwned`.
    // Anything that is not "buy:" passes. `logPrefix` starts every log line.
    static bool buyActionAllowed(const std::string& action, bool anyOwned, const char* logPrefix);
    // A picture file among the assets; none (logged) when it does not load. Names that would
    // leave the resource folders (absolute, "..") are refused.
    static engine::Sprite* localPicture(const std::string& name);
    // The downloaded banner of `url` from the cache; none when it is not there or not a picture.
    static engine::Sprite* cachedPicture(const std::string& url);
    // The picture and action of an event list entry as the event layer stored them last
    // ("event-url-<n>", "event-param-<n>"). They are written together, so an entry's picture
    // never goes with another entry's action.
    static void readStoredEntry(int entry, std::string& image, std::string& param);
    static void writeStoredEntry(int entry, const std::string& image, const std::string& param);
    // Full screen at the visible centre, close button shown.
    void showBanner(engine::Sprite* banner);
    void setClickAction(const std::string& action);
    void setImageReference(const std::string& reference);

    // The notifications and the package of a touch, which differ between the two layers.
    virtual const char* buyClickNotification() const = 0;
    virtual const char* shopClickNotification() const = 0;
    virtual std::string clickedPackage() const = 0;
    // Whether an action that is a bare "http..." address opens it.
    virtual bool opensBareAddresses() const { return false; }
    // The first log line of a close, and the notification that ends it.
    virtual void logClosing() const = 0;
    virtual const char* closeNotification() const = 0;

private:
    void trackClick(const std::string& package);
    void trackInstallOnClose();

    std::string clickAction_;
    std::string imageReference_;
    engine::Menu* closeMenu_ = nullptr;  // a child
    float closeScale_ = 1;
    bool closing_ = false;
};

}  // namespace Ovantis
