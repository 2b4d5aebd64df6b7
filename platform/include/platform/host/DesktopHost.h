// The desktop's stand-in for the phone's host activity: a table of native handlers keyed by the
// same (class path, method name, signature) triples the phone's host answers. A triple with no
// handler behaves as a failed JNI lookup.
//
// What it does:
// - bundle settings and device ids from a JSON settings file:
//     { "bundle": { "AdMobFsId": "...", "SdkInfo": true, ... },
//       "device": { "bundleId", "appId", "versionId", "udid", "language", "country", "gcmRegisterId" },
//       "installed": [ "com.example.app", ... ] }
//   (a missing file or entry answers null / false);
// - URLs opened with xdg-open when it is on the PATH and opening is allowed, else only logged;
//   only "scheme:" URLs are passed, and never through a shell;
// - full-screen ads and interstitials as a short overlay; the rewarded video plays as an overlay
//   and then reports its reward through the same callback entry the phone uses
//   ("unityVideoAward");
// - local notifications kept in "local_notifications.json" in the data directory;
// - `isConnectedInternet` true when the services (build setting "ApiServer") answered the last
//   probe; probes run in the background on the engine's HTTP client, at most every 10 s;
// - the developer's account: `quorv_login` always succeeds after `loginSeconds` and reports
//   "Logged in" through the phone's status callback; `quorv_logout` reports "Logged out";
// - analytics events and the push language logged.
// Main thread only. Leans on HostCall, HostCallbacks, DesktopOverlay, engine::Director's
// scheduler, engine::HttpClient, engine::FileUtils, engine::BuildSettings, engine::Clock, RapidJSON.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/HostCall.h"

namespace platform::host {

struct DesktopHostOptions {
    // The settings file; empty: "host_settings.json" in the data directory when present, else the
    // desktop defaults that come with the build (platform/host/desktop/host_settings.json).
    std::string settingsPath;
    // Where the notification record goes; empty: engine::FileUtils' writable directory.
    std::string dataDir;
    // Launch xdg-open for URLs (a desktop run); off, URLs are only logged (headless runs, tests).
    bool openUrls = false;
    // How long an ad overlay stays, and how long the rewarded video plays before its reward.
    double adSeconds = 2.0;
    double rewardSeconds = 3.0;
    // How long the developer-account log-in takes.
    double loginSeconds = 1.0;
    // The services to probe for `isConnectedInternet`; empty: the build setting "ApiServer".
    std::string servicesUrl;
};

class DesktopHost : public HostBackend, public std::enable_shared_from_this<DesktopHost> {
public:
    using Handler = std::function<HostValue(const std::vector<HostValue>& args)>;

    // Makes a desktop host, loads its settings and installs it as the current backend.
    static std::shared_ptr<DesktopHost> install(const DesktopHostOptions& options);
    explicit DesktopHost(DesktopHostOptions options);
    ~DesktopHost() override;

    bool call(const MethodKey& key, const Signature& signature, const std::vector<HostValue>& args,
              HostValue& result) override;
    const char* name() const override { return "desktop"; }

    // Adds or replaces the handler of one triple.
    void setHandler(const MethodKey& key, Handler handler);
    void removeHandler(const MethodKey& key);
    bool hasHandler(const MethodKey& key) const { return handlers_.count(key) != 0; }

    // Reads the settings file again; false (logged) when it exists but isn't valid JSON.
    bool loadSettings();
    // The URLs asked to open, in order (opened or only logged).
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    // The path of the local-notification record.
    std::string notificationsPath() const;
    // Starts a services probe now (the answer arrives on a later frame).
    void probeServices();
    bool isOnline() const { return online_; }

private:
    void installHandlers();
    void showAd(const std::string& what, std::function<void()> done);
    void openUrl(const std::string& url);
    void scheduleNotification(const std::string& message, int delaySeconds, int id);
    void cancelNotification(int id, bool all);
    std::string deviceText(const std::string& key) const;

    struct Settings;
    DesktopHostOptions options_;
    std::map<MethodKey, Handler> handlers_;
    std::unique_ptr<Settings> settings_;
    std::vector<std::string> openedUrls_;
    bool online_ = false;
    bool loggedIn_ = false;
    bool probing_ = false;
    double lastProbe_ = -1e9;
    int nextTimer_ = 0;
    std::shared_ptr<bool> alive_;
};

}  // namespace platform::host
