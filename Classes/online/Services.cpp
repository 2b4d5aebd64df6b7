// Endpoints from the build settings, the --services switch, and the host values.
#include "online/Services.h"

#include <random>

#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/BuildSettings.h"
#include "engine/storage/UserDefault.h"
#include "GameDatas.h"
#include "app/HostBridge.h"

namespace Ovantis {

namespace {
// Two kinds of lookup live here: where the services are, and what identifies this installation.
// Endpoints are read from the build settings on each call, so overrides made by pointServicesAt
// reach later requests without a restart. Host values come from a replaceable set of functions,
// with the host bridge behind it and, for two of the ids, a further fallback. The device id also
// has a side effect, as it fills the shared text that the referral request sends.
std::string setting(const char* key) {
    std::string value = engine::BuildSettings::get(key);
    if (value.empty()) engine::log("online: build setting %s is not set", key);
    return value;
}
}  // namespace

std::string Endpoints::api() { return setting("ApiServer"); }
std::string Endpoints::events() { return setting("EventServer"); }
std::string Endpoints::referral() { return setting("ReferralServer"); }
std::string Endpoints::analytics() { return setting("AnalyticsServer"); }
std::string Endpoints::geoIp() { return setting("GeoIpService"); }
std::string Endpoints::price() { return setting("PriceServer"); }

bool pointServicesAt(const std::string& baseUrl, const std::string& eventsUrl, const std::string& caBundle) {
    std::string base = baseUrl;
    while (!base.empty() && base.back() == '/') base.pop_back();
    // http://HOST:PORT[/path], the port all digits, 1 to 65535.
    const bool http = base.rfind("http://", 0) == 0;
    const std::string authority = http ? base.substr(7, base.find('/', 7) - 7) : "";
    const size_t colon = authority.rfind(':');
    if (!http || colon == std::string::npos || colon == 0) {
        engine::log("online: --services needs an address like http://127.0.0.1:8780, got \"%s\"", baseUrl.c_str());
        return false;
    }
    const std::string portText = authority.substr(colon + 1);
    // Five digits at most keep std::stoi within range: the largest text let through is 99999,
    // which the range check below then rejects. Any other text becomes port 0 and is rejected
    // there as well.
    const bool digits =
        !portText.empty() && portText.size() <= 5 && portText.find_first_not_of("0123456789") == std::string::npos;
    const int port = digits ? std::stoi(portText) : 0;
    if (port < 1 || port > 65535) {
        engine::log("online: --services address has no usable port: \"%s\"", baseUrl.c_str());
        return false;
    }
    if (eventsUrl.empty() && port == 65535) {
        engine::log(
            "online: --services at port 65535 leaves no next port for the event server; give --services-events");
        return false;
    }
    std::string events = eventsUrl.empty() ? "https://localhost:" + std::to_string(port + 1) : eventsUrl;
    // Settings are changed from here on, after the checks have passed, so a rejected address
    // leaves the earlier endpoints in place.
    for (const char* key : {"ApiServer", "ReferralServer", "AnalyticsServer", "PriceServer"}) {
        engine::BuildSettings::override(key, base);
    }
    engine::BuildSettings::override("GeoIpService", base + "/geoip/json");
    engine::BuildSettings::override("EventServer", events);
    if (!caBundle.empty()) engine::BuildSettings::override("ServicesCABundle", caBundle);
    // Has to follow the override above, since it reads the setting back to hand it to the client.
    // With no `caBundle` given, the value already set is applied again.
    applyServicesTrust();
    engine::log("online: services at %s, events at %s", base.c_str(), events.c_str());
    return true;
}

void applyServicesTrust() {
    engine::HttpClient::getInstance()->setCABundle(engine::BuildSettings::get("ServicesCABundle"));
}

namespace {
// The one provider record, made on first use and returned by reference, so setProvider and
// resetProvider change what the getters see.
HostInfo& provider() {
    static HostInfo info;
    return info;
}

std::string desktopDeviceId() {
    // A stable id for this installation, made once; the host's own id replaces it on phones.
    auto* store = engine::UserDefault::getInstance();
    std::string id = store->getStringForKey(SettingsKeys::kDesktopDeviceId);
    if (id.empty()) {
        std::random_device random;
        static const char hex[] = "0123456789abcdef";
        // The low four bits pick a digit, for example 43 & 15 = 11 gives 'b'; sixteen rounds make
        // a 16-character id.
        for (int i = 0; i < 16; ++i) id += hex[random() & 15];
        store->setStringForKey(SettingsKeys::kDesktopDeviceId, id);
        // Written out at once, so that the id already sent to a service is found again at the next
        // launch.
        store->flush();
    }
    return id;
}
}  // namespace

std::string ServiceHost::bundleId() {
    // A provider's answer is final even when empty; the "BundleId" setting backs up the host
    // bridge alone.
    if (provider().bundleId) return provider().bundleId();
    std::string id = Ovantis::getBundleId();
    return id.empty() ? engine::BuildSettings::get("BundleId") : id;
}

std::string ServiceHost::udid() {
    std::string id = provider().udid ? provider().udid() : Ovantis::getUDID();
    // Unlike the bundle id, an empty answer from a provider falls back here too.
    if (id.empty()) id = desktopDeviceId();
    // The referral request sends the shared device-id text: it holds the host's device id.
    if (GameData::deviceid.empty()) GameData::deviceid = id.substr(0, 200);
    return id;
}

std::string ServiceHost::gcmRegisterId() {
    return provider().gcmRegisterId ? provider().gcmRegisterId() : Ovantis::getGCMRegisterID();
}
std::string ServiceHost::migmeUserId() {
    if (provider().migmeUserId) return provider().migmeUserId();
    const char* id = Ovantis::migme_getUserID();
    // The bridge hands back a plain pointer, and building a std::string from null is undefined
    // behaviour, so null becomes "".
    return id ? id : "";
}
std::string ServiceHost::bundleString(const std::string& key) {
    return provider().bundleString ? provider().bundleString(key) : Ovantis::getBundleString(key.c_str());
}

// Merges member by member, so calls add up: setting `udid` and later `bundleId` leaves both
// replaced until resetProvider.
void ServiceHost::setProvider(const HostInfo& info) {
    HostInfo& current = provider();
    if (info.bundleId) current.bundleId = info.bundleId;
    if (info.udid) current.udid = info.udid;
    if (info.gcmRegisterId) current.gcmRegisterId = info.gcmRegisterId;
    if (info.migmeUserId) current.migmeUserId = info.migmeUserId;
    if (info.bundleString) current.bundleString = info.bundleString;
}

void ServiceHost::resetProvider() { provider() = HostInfo{}; }

}  // namespace Ovantis
