// The social kit's Facebook plugin stand-in.
#include "platform/ads/SocialPlugin.h"

#include "engine/base/Log.h"

namespace platform::ads {

// Stands in for sharing: both public share calls go through take, which answers through the
// callback before it returns. init must come first, or each share is refused.
SocialPlugin* SocialPlugin::getInstance() {
    static SocialPlugin plugin;
    return &plugin;
}

void SocialPlugin::init() {
    initialized_ = true;
    engine::log("social: Facebook plugin ready");
}

bool SocialPlugin::shareDialog(const ShareLink& link, Callback callback) { return take(Via::Dialog, link, callback); }
bool SocialPlugin::share(const ShareLink& link, Callback callback) { return take(Via::Share, link, callback); }

// A refusal reaches the caller twice, as callback(false, reason) and as the return value; a
// missing callback is allowed.
bool SocialPlugin::take(Via via, const ShareLink& link, const Callback& callback) {
    const char* what = via == Via::Dialog ? "share dialog" : "share";
    if (!initialized_ || link.link.empty()) {
        engine::log("social: %s refused (%s)", what, initialized_ ? "no link" : "plugin not initialised");
        if (callback) callback(false, initialized_ ? "no link" : "not initialised");
        return false;
    }
    // Recorded before the callback runs, so the callback already finds this share in the list.
    shared_.push_back({via, link});
    engine::log("social: %s of %s \"%s\"", what, link.link.c_str(), link.title.c_str());
    if (callback) callback(true, "");
    return true;
}

}  // namespace platform::ads
