// OvantisEvent: the event list, its two entries, banner downloads and the registration.
#include "online/OvantisEvent.h"

#include <cstdio>

#include "app/Notifications.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/core/ActionInterval.h"
#include "engine/events/NotificationCenter.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "online/EventService.h"
#include "online/JsonAnswer.h"
#include "online/OVCSResponse.h"
#include "online/OvantisEventImage.h"
#include "online/ServiceCall.h"
#include "online/Services.h"
#include "online/Registration.h"
#include "online/Utils.h"

namespace Ovantis {

// Fetches a list of promotions, stores its first two entries and shows entry 0 as a banner. init
// puts up the spinner, onEnter sends the list request, and onHttpRequestEventCompleted passes each
// slot to processEntry, or falls back to useStoredEntry when the request failed. Both lead to
// loadImage, which takes a picture from the local files, the cache or the network. The paths share
// slotClosed_: code that finds nothing to show sets the slot's flag, and update closes the layer
// when it sees flag 0 set.
engine::Scene* OvantisEvent::scene() {
    OvantisEvent* layer = OvantisEvent::create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

void OvantisEvent::getURL(char* buffer, size_t size) { EventService::getURL(buffer, size); }

bool OvantisEvent::init() {
    const std::string version = ServiceHost::bundleString("EventVersion");
    engine::log("OvantisEvent version %s", version.c_str());
    eventVersion_ = JsonAnswer::textToInt(version);
    if (!initBanner()) return false;

    // The requests of this layer carry their own time-outs (EventService), so the launch's limits
    // stay as they are for everyone else.
    if (engine::Sprite* spinner =
            Utils::createSpriteFromData(OvantisEventImage::loading_png, OvantisEventImage::loading_png_len)) {
        spinner->setScale(getCloseScale() * 0.5f);
        spinner->setPosition(Utils::getVisibleCenter());
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(2, 360)));
        addChild(spinner, kSpinnerZ, kSpinnerTag);
    }

    // Closing is polled. The answer handlers set slotClosed_[0] and return, and the next update
    // call does the closing, so no handler removes the layer while it is still working on it.
    scheduleUpdate();
    return true;
}

void OvantisEvent::onEnter() {
    BannerLayer::onEnter();
    // The registration outlives this layer, which may close before the service answers.
    Registration::startUnlessRegistered();
    EventService::requestEventList(
        eventVersion_, this, static_cast<engine::HttpRequest::Selector>(&OvantisEvent::onHttpRequestEventCompleted));
}

// Slot 0 alone decides, because slot 1 is never shown here. Updates are stopped before close(), so
// a flag that stays set doesn't close the layer a second time.
void OvantisEvent::update(float) {
    if (!slotClosed_[0]) return;
    unscheduleUpdate();
    close();
}

void OvantisEvent::onHttpRequestEventCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    engine::log("onHttpRequestEventCompleted reponse code = %d", static_cast<int>(response->getResponseCode()));
    // Once slot 0 is closed the layer is on its way out, so a late answer is dropped and the
    // stored entries stay untouched.
    if (slotClosed_[0]) return;
    if (!response->isSucceed()) {
        useStoredEntry(response->getResponseCode());
        return;
    }
    const std::string body = answerText(response);
    engine::log("json data : %.2000s", body.c_str());
    JsonAnswer answer;
    const bool parsed = answer.parse(body, "OvantisEvent ");
    // Slot 0 counts as closed until processEntry finds a banner for it. That way an unreadable
    // answer, one that is not an array, or an empty list closes the layer with no further code.
    slotClosed_[0] = true;
    if (!parsed || !answer.root().IsArray()) return;
    const auto& list = answer.root().GetArray();
    static const rapidjson::Value kNoEntry(rapidjson::kObjectType);
    // Both slots are processed even when the list is shorter. With one entry in the list, slot 1
    // gets the empty kNoEntry object, its image reads as empty, and processEntry erases what was
    // stored for it. An old promotion therefore ends when the server stops listing it.
    for (int slot = 0; slot < kSlots; ++slot) {
        if (static_cast<rapidjson::SizeType>(slot) < list.Size()) engine::log("http request suceed  %i", slot);
        processEntry(slot, static_cast<rapidjson::SizeType>(slot) < list.Size() ? list[slot] : kNoEntry);
    }
    // One flush after the loop covers the stored entries of both slots.
    engine::UserDefault::getInstance()->flush();
}

// Reads slot 0 alone, as slot 1 has no picture on this layer. A remote picture that is not in the
// cache is still requested by loadImage; if that fails too, onHttpRequestBannerCompleted closes
// the slot.
void OvantisEvent::useStoredEntry(long responseCode) {
    engine::log("Can't load promotion banner data with error code %d", static_cast<int>(responseCode));
    engine::log("Trying to use the old param");
    std::string image, param;
    readStoredEntry(0, image, param);
    if (image.empty()) {
        slotClosed_[0] = true;
        return;
    }
    // A stored action that no longer passes (the item is owned by now) shows nothing.
    if (!param.empty() && !checkParameter(0, param)) return;
    slotClosed_[0] = false;
    loadImage(0, image);
}

// Sorts an entry into one of three cases. Without an image it clears the store and may post a
// settings verb; with an action that is refused it clears the store as well; otherwise it stores
// the entry and loads the picture. An image with an empty param skips the check and is shown
// without a click action set here.
void OvantisEvent::processEntry(int slot, const rapidjson::Value& element) {
    const std::string image = fitField(JsonAnswer::string(element, "image"), kTextSize);
    const std::string param = fitField(JsonAnswer::string(element, "param"), kTextSize);
    if (image.empty()) {
        // Not a banner: whatever was stored for this entry is over.
        writeStoredEntry(slot, "", "");
        if (param.empty()) return;
        if (Settings* settings = Settings::fromVerb(param, JsonAnswer::string(element, "timeleft")))
            engine::NotificationCenter::getInstance()->postNotification(Notifications::kOvantisEventSet, settings);
        return;
    }
    if (!param.empty()) {
        // Entry 1's package belongs to the internal banner; this layer tracks its own.
        if (slot == 0) packageId_ = fitField(JsonAnswer::string(element, "packageId"), kTextSize);
        if (!checkParameter(slot, param)) {
            writeStoredEntry(slot, "", "");
            return;
        }
    }
    // Stored before the picture is loaded, so the entry is kept for the next run even if this
    // download fails.
    writeStoredEntry(slot, image, param);
    // The slot has to be open before loadImage runs. onHttpRequestBannerCompleted ignores closed
    // slots, and loadImage may close the slot again when a local picture is missing, which a later
    // reset would undo.
    slotClosed_[slot] = false;
    loadImage(slot, image);
}

bool OvantisEvent::checkParameter(int slot, const std::string& param) {
    if (!buyActionAllowed(param, false, "")) {
        slotClosed_[slot] = true;
        return false;
    }
    if (slot == 0) setClickAction(param);
    return true;
}

// For slot 1 this is a preload: a local picture is merely checked, a cached one needs nothing
// more, and a remote one is downloaded into the cache for later use. The calls to show are kept to
// slot 0.
void OvantisEvent::loadImage(int slot, const std::string& reference) {
    if (slot == 0) setImageReference(reference);
    if (!isRemote(reference)) {
        engine::log("loading local image %s", reference.c_str());
        engine::Sprite* picture = localPicture(reference);
        if (!picture) {
            engine::log("local image not found");
            slotClosed_[slot] = true;
            return;
        }
        if (slot == 0) show(picture);
        return;
    }
    if (engine::Sprite* cached = cachedPicture(reference)) {
        if (slot == 0) {
            engine::log("External banner in cache");
            show(cached);
        }
        return;
    }
    engine::log("Loading external image - %s", reference.c_str());
    EventService::requestBanner(
        reference, slot, this, static_cast<engine::HttpRequest::Selector>(&OvantisEvent::onHttpRequestBannerCompleted));
}

void OvantisEvent::onHttpRequestBannerCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    const long code = response->getResponseCode();
    engine::log("onHttpRequestBannerCompleted reponse code = %d", static_cast<int>(code));
    // The two slots share this callback, so the slot number travels in the request's tag. It is
    // range-checked before it indexes slotClosed_.
    const int slot = EventService::slotFromTag(response->getHttpRequest()->getTag());
    if (slot < 0 || slot >= kSlots || slotClosed_[slot]) return;
    // A positive code other than 200 means the server answered with something that is not the
    // picture. Failures without such a code are caught by isSucceed() below; both close the slot.
    if (code > 0 && code != 200) {
        engine::log("network unknown error");
        slotClosed_[slot] = true;
        return;
    }
    if (!response->isSucceed()) {
        engine::log("Can't not load banner");
        slotClosed_[slot] = true;
        return;
    }
    engine::log("Banner loaded");
    const std::string& bytes = response->getResponseDataString();
    // The bytes are decoded before they are written, for slot 1 too, so a body that is no picture
    // never reaches the cache file.
    engine::Sprite* picture =
        Utils::createSpriteFromData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (!picture) {
        // Not kept in the cache either: the next run asks for it again.
        engine::log("Fteched, but can't load");
        slotClosed_[slot] = true;
        return;
    }
    const std::string url = response->getHttpRequest()->getUrl();
    auto* files = engine::FileUtils::getInstance();
    if (!files->writeStringToFile(bytes, files->getWritablePath() + EventService::cacheFileName(url)))
        engine::log("the banner could not be kept in the cache");
    // If the layer began closing during the download, the picture has still been written to the
    // cache but is no longer put on screen. A failed write doesn't stop it from being shown.
    if (slot == 0 && !isClosing()) {
        engine::log("Show the loaded banner");
        show(picture);
    }
}

// Local, cached and downloaded pictures all come through here, so the spinner goes away whichever
// source delivered the banner.
void OvantisEvent::show(engine::Sprite* banner) {
    removeChildByTag(kSpinnerTag, true);
    showBanner(banner);
}

const char* OvantisEvent::buyClickNotification() const { return Notifications::kOvantisEventClick; }
const char* OvantisEvent::shopClickNotification() const { return Notifications::kOvantisEventShopClick; }
void OvantisEvent::logClosing() const { engine::log("OvantisEvent close"); }
const char* OvantisEvent::closeNotification() const { return Notifications::kOvantisEventClose; }

}  // namespace Ovantis
