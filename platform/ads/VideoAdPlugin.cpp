// The video-ad plugin's stand-in.
#include "platform/ads/VideoAdPlugin.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "platform/host/DesktopOverlay.h"

namespace platform::ads {

// Plays a pretend video: playAd announces the start, puts up an overlay, and a scheduled step
// takes it down later and reports the end to whoever is listener by then. One video runs at a
// time, guarded by playing_.
VideoAdPlugin* VideoAdPlugin::getInstance() {
    static VideoAdPlugin plugin;
    return &plugin;
}

void VideoAdPlugin::setListener(VideoAdListener* listener) {
    listener_ = listener;
    if (listener_) listener_->onVungleCacheAvailable();
}

void VideoAdPlugin::removeListener(VideoAdListener* listener) {
    // Compared first, so a screen that leaves late can't drop the listener that replaced it.
    if (listener_ == listener) listener_ = nullptr;
}

bool VideoAdPlugin::playAd(bool rewarded, double seconds) {
    if (playing_) {
        engine::log("video ads: a video is already playing");
        return false;
    }
    playing_ = true;
    if (listener_) listener_->onVungleStarted();
    auto* overlay = platform::host::DesktopOverlay::createMessage(rewarded ? "Rewarded video" : "Video ad");
    if (overlay && overlay->present()) {
        // The scheduled step uses this pointer after playAd has returned; the reference is given
        // back there by release().
        overlay->retain();
    } else {
        overlay = nullptr;
    }
    engine::Director::getInstance()->getScheduler().schedule(
        [this, overlay, rewarded](float) {
            if (overlay) {
                overlay->dismiss();
                overlay->release();
            }
            // Cleared before the callbacks, so a playAd made from one of them isn't refused as
            // already playing.
            playing_ = false;
            // Each step re-reads the listener: a callback may hand the plugin to another screen.
            if (listener_) listener_->onVungleFinished();
            if (listener_) listener_->onVungleAdViewed(true);
            if (rewarded && listener_) listener_->onVungleAdReward("cocoa");
        },
        this, 0, 0, static_cast<float>(seconds), false, "video-ad");
    return true;
}

}  // namespace platform::ads
