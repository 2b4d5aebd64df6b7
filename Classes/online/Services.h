// Where the publisher's services live and what the host tells them about this device.
//
// Endpoints are build settings (scheme, host and port together): "ApiServer", "EventServer"
// (https), "ReferralServer", "AnalyticsServer", "GeoIpService" (the whole lookup address) and
// "PriceServer"; "ServicesCABundle" names extra authorities to trust ("" = the system store).
// `pointServicesAt` is `zolvara --services URL`: every endpoint at one local emulator.
//
// Host values (bundle id, device id, push ids, bundle strings) come from the host bridge; a
// provider can replace them (tests). When the host has no answer, the bundle id falls back to
// the build setting "BundleId" and the device id to one made once and kept in the store.
#pragma once

#include <functional>
#include <string>

namespace Ovantis {

struct Endpoints {
    static std::string api();
    static std::string events();
    static std::string referral();
    static std::string analytics();
    static std::string geoIp();
    static std::string price();
};

// Points every endpoint at the emulator at `baseUrl` (e.g. "http://127.0.0.1:8780"). The event
// server is `eventsUrl`, or https on localhost at the next port when empty; `caBundle`, when
// given, becomes the trusted authority of the shared HTTP client. False when `baseUrl` is not
// an http address with a port.
bool pointServicesAt(const std::string& baseUrl, const std::string& eventsUrl = "", const std::string& caBundle = "");

// Applies the TLS setting to the shared HTTP client (launch and pointServicesAt call it).
void applyServicesTrust();

struct HostInfo {
    std::function<std::string()> bundleId;
    std::function<std::string()> udid;
    std::function<std::string()> gcmRegisterId;
    std::function<std::string()> migmeUserId;
    std::function<std::string(const std::string&)> bundleString;
};

class ServiceHost {
public:
    static std::string bundleId();
    static std::string udid();
    static std::string gcmRegisterId();
    static std::string migmeUserId();
    // A host bundle setting ("RedeemCodeVersion", "EventVersion", ...); "" when absent.
    static std::string bundleString(const std::string& key);
    // Replaces the provider; unset members keep the desktop stand-in.
    static void setProvider(const HostInfo& info);
    static void resetProvider();
};

}  // namespace Ovantis
