// The promotion event layer, shown right after the splash: it asks the publisher's event server
// which promotion to show, keeps the first two entries of the list (entry 0 is shown here, entry
// 1 is kept for the internal banner before the first battle), downloads and caches their
// pictures, shows entry 0 full screen with a close button, and acts on a touch by the entry's
// action. An entry without a picture may carry a settings verb ("set:redeem"), posted as
// "OvantisEvent_set". Without network the entry stored last time is shown again. Closing posts
// "OvantisEvent_close"; the splash then goes on to the language choice or the title.
//
// It also registers the installation with the user-profile service until that has succeeded
// once ("USER_REGISTERED" = 2).
//
// Life: waiting for the list (spinner) -> banner shown -> closed. A list with nothing to show,
// or a picture that does not load, closes the layer within a frame. Leans on BannerLayer,
// EventService (requests and cache names), Settings, UserProfileHelper, the settings store and
// the host bundle setting "EventVersion".
#pragma once

#include <string>

#include <rapidjson/document.h>

#include "engine/core/Scene.h"
#include "online/BannerLayer.h"
#include "online/EventSettings.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

namespace Ovantis {

class OvantisEvent : public BannerLayer {
public:
    using Settings = Ovantis::Settings;

    static constexpr int kSpinnerTag = 1003;
    static constexpr int kSpinnerZ = 1000;
    // Entry 0 is this layer's banner, entry 1 the internal banner's; later entries are ignored.
    static constexpr int kSlots = 2;

    // A new scene holding a new event layer.
    static engine::Scene* scene();
    // The event server's address, for the diagnostics overlay.
    static void getURL(char* buffer, size_t size);

    ZV_CREATE_FUNC(OvantisEvent)
    bool init() override;
    const char* getClassName() const override { return "OvantisEvent"; }

    // Sends the event request and, while the installation is not registered, starts registering it.
    void onEnter() override;
    // Closes the layer once entry 0 has nothing to show.
    void update(float dt) override;

    void onHttpRequestEventCompleted(engine::HttpClient*, engine::HttpResponse* response);
    void onHttpRequestBannerCompleted(engine::HttpClient*, engine::HttpResponse* response);

    int getEventVersion() const { return eventVersion_; }
    bool isSlotClosed(int slot) const { return slot < 0 || slot >= kSlots || slotClosed_[slot]; }
    // The package of entry 0's advertised application ("packageId"), for the click tracking.
    const std::string& getPackageId() const { return packageId_; }

protected:
    OvantisEvent() = default;

    const char* buyClickNotification() const override;
    const char* shopClickNotification() const override;
    std::string clickedPackage() const override { return packageId_; }
    void logClosing() const override;
    const char* closeNotification() const override;

private:
    // Without an answer: the entry 0 stored last time, or nothing.
    void useStoredEntry(long responseCode);
    void processEntry(int slot, const rapidjson::Value& element);
    // The "buy:" check; a passing action of entry 0 becomes the click action.
    bool checkParameter(int slot, const std::string& param);
    void loadImage(int slot, const std::string& reference);
    void show(engine::Sprite* banner);

    int eventVersion_ = 0;
    std::string packageId_;
    bool slotClosed_[kSlots] = {false, false};
};

}  // namespace Ovantis
