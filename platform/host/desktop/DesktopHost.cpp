// The desktop host: native handlers for the host methods a desktop can stand in for.
#include "platform/host/DesktopHost.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <set>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Clock.h"
#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/storage/BuildSettings.h"
#include "engine/storage/FileLayer.h"
#include "engine/storage/FileUtils.h"
#include "platform/host/DesktopOverlay.h"
#include "platform/host/HostCallbacks.h"
#include "platform/host/LinkPolicy.h"
#include "platform/host/UrlOpener.h"

namespace platform::host {
namespace {

constexpr const char* kActivity = "com/ovantis/base/Activity";
constexpr const char* kNotificationsFile = "local_notifications.json";
constexpr const char* kSettingsFile = "host_settings.json";
// Least age in seconds, on the monotonic clock, that the last probe must reach before
// isConnectedInternet starts another.
constexpr double kProbeInterval = 10.0;
constexpr const char* kLoggedInStatus = "Logged in";
constexpr const char* kLoggedOutStatus = "Logged out";

MethodKey activity(const char* method, const char* signature) { return {kActivity, method, signature}; }

// Returns a reference so handlers don't copy the text. A missing argument or one of another type
// gives the static empty string, which outlives the call; otherwise the reference is good for as
// long as args is.
const std::string& textArg(const std::vector<HostValue>& args, size_t i) {
    static const std::string empty;
    const auto* text = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return text ? *text : empty;
}

// A missing argument or one of another type reads as 0, so a handler can't tell that from a real
// 0.
int32_t intArg(const std::vector<HostValue>& args, size_t i) {
    const auto* number = i < args.size() ? std::get_if<int32_t>(&args[i]) : nullptr;
    return number ? *number : 0;
}

}  // namespace

// Held through a unique_ptr, which needs the complete type to delete it, so this definition has to
// stay above the constructor and destructor. A bundle value is stored in both bundle maps, so the
// string and the boolean getter can each answer for it.
struct DesktopHost::Settings {
    std::map<std::string, std::string> bundleText;
    std::map<std::string, bool> bundleFlags;
    std::map<std::string, std::string> device;
    std::set<std::string> installed;
};

// The order matters: the host is registered with its settings and handlers in place, so the first
// call finds a full table. The result of loadSettings() is not checked, because a host with empty
// settings still works. The probe comes last and gives isConnectedInternet its first answer.
std::shared_ptr<DesktopHost> DesktopHost::install(const DesktopHostOptions& options) {
    auto host = std::make_shared<DesktopHost>(options);
    host->loadSettings();
    host->installHandlers();
    setBackend(host);
    host->probeServices();
    return host;
}

// alive_ is a lifetime token: the host holds the one strong reference and callbacks take weak
// ones, so it expires with the host. The bool inside is never read.
DesktopHost::DesktopHost(DesktopHostOptions options)
    : options_(std::move(options)), settings_(std::make_unique<Settings>()), alive_(std::make_shared<bool>(true)) {}

DesktopHost::~DesktopHost() {
    // Timers and the probe also check `alive_`, so nothing reaches a host that is gone.
    engine::Director::getInstance()->getScheduler().unscheduleAllForTarget(this);
    engine::HttpClient::getInstance()->cancelRequestsFor(this);
}

// Returns false and leaves result untouched when no handler is registered, so the caller can tell
// an unknown method from one that returned nothing. The signature argument goes unused because the
// key already carries the signature text.
bool DesktopHost::call(const MethodKey& key, const Signature&, const std::vector<HostValue>& args, HostValue& result) {
    const auto handler = handlers_.find(key);
    if (handler == handlers_.end()) return false;
    // Copied: a handler may replace handlers while it runs.
    const Handler run = handler->second;
    result = run(args);
    return true;
}

// Registering a key again replaces its handler, so a caller can override one of the defaults after
// installHandlers() has run.
void DesktopHost::setHandler(const MethodKey& key, Handler handler) { handlers_[key] = std::move(handler); }
void DesktopHost::removeHandler(const MethodKey& key) { handlers_.erase(key); }

// Starts from empty settings, so a failed load never leaves values of an earlier one. A default
// file that doesn't exist counts as success, since settings are optional; a file that can't be
// read, or isn't a JSON object, returns false. A path named in the options skips the existence
// checks, so a missing file there is a failure.
bool DesktopHost::loadSettings() {
    *settings_ = Settings{};
    std::string path = options_.settingsPath;
    auto* files = engine::FileUtils::getInstance();
    if (path.empty()) {
        const std::string dir = options_.dataDir.empty() ? files->getWritablePath() : options_.dataDir + "/";
        path = dir + kSettingsFile;
#ifdef ZV_DESKTOP_HOST_SETTINGS
        // The path set at build time is a fallback: it is tried when the data directory has no
        // readable settings file.
        if (access(path.c_str(), R_OK) != 0) path = ZV_DESKTOP_HOST_SETTINGS;
#endif
        if (access(path.c_str(), R_OK) != 0) {
            engine::log("desktop host: no %s; bundle settings and device ids are empty", path.c_str());
            return true;
        }
    }
    std::string text;
    // A file of the data directory or the one named, never a resource: read by its path as given.
    if (engine::FileLayer::posix()->read(path, text) != engine::FileLayer::ReadResult::ok) {
        engine::log("desktop host: cannot read %s", path.c_str());
        return false;
    }
    rapidjson::Document document;
    std::string error;
    if (!engine::parseJson(text, document, error) || !document.IsObject()) {
        engine::log("desktop host: %s is not a JSON object; settings ignored", path.c_str());
        return false;
    }
    // Read through a const view: RapidJSON's mutable member iterators compare ambiguously in C++20.
    const rapidjson::Value& root = document;
    if (root.HasMember("bundle") && root["bundle"].IsObject()) {
        for (const auto& entry : root["bundle"].GetObject()) {
            const std::string key = entry.name.GetString();
            if (entry.value.IsString()) {
                settings_->bundleText[key] = entry.value.GetString();
                const std::string value = entry.value.GetString();
                // Text counts as true for exactly these three spellings, so "YES" gives text "YES"
                // and flag true, while "yes" or "5" gives false. A JSON number is judged
                // differently below: 5 gives text "5" and flag true, 0 gives "0" and false. Values
                // of other types, such as null or 1.5, are skipped and read as absent.
                settings_->bundleFlags[key] = value == "true" || value == "YES" || value == "1";
            } else if (entry.value.IsBool()) {
                settings_->bundleFlags[key] = entry.value.GetBool();
                settings_->bundleText[key] = entry.value.GetBool() ? "true" : "false";
            } else if (entry.value.IsInt64()) {
                settings_->bundleText[key] = std::to_string(entry.value.GetInt64());
                settings_->bundleFlags[key] = entry.value.GetInt64() != 0;
            }
        }
    }
    if (root.HasMember("device") && root["device"].IsObject()) {
        for (const auto& entry : root["device"].GetObject())
            if (entry.value.IsString()) settings_->device[entry.name.GetString()] = entry.value.GetString();
    }
    if (root.HasMember("installed") && root["installed"].IsArray()) {
        for (const auto& entry : root["installed"].GetArray())
            if (entry.IsString()) settings_->installed.insert(entry.GetString());
    }
    return true;
}

// An absent key and an empty value both come back as an empty string; the handlers below look in
// the map themselves to tell the two apart.
std::string DesktopHost::deviceText(const std::string& key) const {
    const auto found = settings_->device.find(key);
    return found == settings_->device.end() ? std::string() : found->second;
}

// The handlers capture this and read the settings when they are called, so a later loadSettings()
// takes effect without installing them again. The signature strings must match the caller's
// exactly, because they are part of the lookup key.
void DesktopHost::installHandlers() {
    const auto nothing = [](const std::vector<HostValue>&) { return HostValue{}; };
    const auto yes = [](const std::vector<HostValue>&) { return HostValue{true}; };

    // --- Bundle and device ----------------------------------------------------------------
    setHandler(activity("getBundleString", "(Ljava/lang/String;)Ljava/lang/String;"), [this](const auto& args) {
        const auto found = settings_->bundleText.find(textArg(args, 0));
        return found == settings_->bundleText.end() ? HostValue{} : HostValue{found->second};
    });
    setHandler(activity("getBundleBoolean", "(Ljava/lang/String;)Z"), [this](const auto& args) {
        const auto found = settings_->bundleFlags.find(textArg(args, 0));
        // An unknown key is false, the same as a flag that is set to false.
        return HostValue{found != settings_->bundleFlags.end() && found->second};
    });
    // Pairs each host method with the entry of the "device" object that answers it: getUDID, for
    // example, returns the value of "udid". An entry that isn't there gives a default HostValue,
    // not an empty string.
    const struct {
        const char* method;
        const char* key;
    } deviceTexts[] = {{"getBundleId", "bundleId"},          {"getAppID", "appId"},
                       {"getVersionID", "versionId"},        {"getUDID", "udid"},
                       {"getDeviceLanguage", "language"},    {"getDeviceCountry", "country"},
                       {"getGCMRegisterID", "gcmRegisterId"}};
    for (const auto& entry : deviceTexts) {
        const std::string key = entry.key;
        setHandler(activity(entry.method, "()Ljava/lang/String;"), [this, key](const auto&) {
            const auto found = settings_->device.find(key);
            return found == settings_->device.end() ? HostValue{} : HostValue{found->second};
        });
    }
    setHandler(activity("detectInstalled", "(Ljava/lang/String;)Z"),
               [this](const auto& args) { return HostValue{settings_->installed.count(textArg(args, 0)) != 0}; });
    setHandler(activity("isConnectedInternet", "()Z"), [this](const auto&) {
        // The probe answers asynchronously, so this call normally returns the result of the one
        // before. With a probe at 100.0 s, a call at 109.9 returns the stored value; one at 110.0
        // also starts a new probe, whose answer later calls will see.
        if (engine::Clock::monotonic() - lastProbe_ >= kProbeInterval) probeServices();
        return HostValue{online_};
    });

    // --- Links ----------------------------------------------------------------------------
    const auto open = [this](const std::vector<HostValue>& args) {
        openUrl(textArg(args, 0));
        return HostValue{};
    };
    setHandler(activity("openURL", "(Ljava/lang/String;)V"), open);
    setHandler({"com/quorvel/morvax/zqkrt2dx", "openURL", "(Ljava/lang/String;)V"}, open);

    // --- Ads: every network is ready at once on the desktop --------------------------------
    for (const char* method : {"initFullScreenAds", "initAdmobBannerAds", "initAdmobRectAds"})
        setHandler(activity(method, "(Ljava/lang/String;)V"), nothing);
    for (const char* method : {"showAdmobBannerAds", "hideAdmobBannerAds", "showAdmobRectAds", "hideAdmobRectAds",
                               "loadSupersonicInterstitial"})
        setHandler(activity(method, "()V"), nothing);
    // These answer yes even though nothing was loaded, so a caller that checks for readiness goes
    // on to the show methods below.
    for (const char* method : {"isFullScreenAdsLoaded", "isSupersonicInterstitialReady", "showUnityAvailable"})
        setHandler(activity(method, "()Z"), yes);
    const struct {
        const char* method;
        const char* what;
    } fullScreen[] = {{"showFullScreenAds", "Full-screen ad"},
                      {"showCBAds", "Interstitial ad"},
                      {"showSupersonicInterstitial", "Interstitial ad"},
                      {"showUnityAds", "Video ad"}};
    for (const auto& entry : fullScreen) {
        const std::string what = entry.what;
        setHandler(activity(entry.method, "()V"), [this, what](const auto&) {
            showAd(what, nullptr);
            return HostValue{};
        });
    }
    // Passing a callback is what makes this a rewarded ad: showAd() then uses rewardSeconds and
    // runs the callback when the time is up, which reports the award to the game.
    setHandler(activity("showUnityRewardAds", "()V"), [this](const auto&) {
        showAd("Rewarded video", [] { invokeHostCallback(jniExportName(kActivity, "unityVideoAward"), HostValue{}); });
        return HostValue{};
    });

    // --- Notifications --------------------------------------------------------------------
    setHandler(activity("showLocalNotification", "(Ljava/lang/String;II)V"), [this](const auto& args) {
        // The argument order is message, delay in seconds, then id: ("Come back", 60, 7) records
        // notification 7 for a minute from now.
        scheduleNotification(textArg(args, 0), intArg(args, 1), intArg(args, 2));
        return HostValue{};
    });
    setHandler(activity("cancelLocalNotification", "(I)V"), [this](const auto& args) {
        cancelNotification(intArg(args, 0), false);
        return HostValue{};
    });
    setHandler(activity("cancelAllLocalNotification", "()V"), [this](const auto&) {
        // The id is ignored when all is true, so the 0 does not mean notification 0.
        cancelNotification(0, true);
        return HostValue{};
    });
    setHandler(activity("setPushLanguage", "(Ljava/lang/String;)V"), [](const auto& args) {
        engine::log("desktop host: push language %s", textArg(args, 0).c_str());
        return HostValue{};
    });

    // --- The developer's account: a desktop session that always lets the player in ------------
    setHandler(activity("quorv_login", "(Ljava/lang/String;Ljava/lang/String;)V"), [this](const auto&) {
        std::weak_ptr<bool> alive = alive_;
        engine::Director::getInstance()->getScheduler().schedule(
            [this, alive](float) {
                if (alive.expired()) return;
                // Set before the callback, so a game that asks quorv_isLoggedin from inside it
                // already gets true.
                loggedIn_ = true;
                invokeHostCallback(jniExportName(kActivity, "QuorvLoginstatusChangedCallback"),
                                   HostValue{std::string(kLoggedInStatus)});
            },
            this, 0, 0, static_cast<float>(options_.loginSeconds), false, "desktop-login");
        return HostValue{};
    });
    setHandler(activity("quorv_logout", "()V"), [this](const auto&) {
        // The old state is kept so that a logout without a session stays silent. The flag is
        // cleared before the callback runs, and the callback runs inside this call.
        const bool was = loggedIn_;
        loggedIn_ = false;
        if (was)
            invokeHostCallback(jniExportName(kActivity, "QuorvLoginstatusChangedCallback"),
                               HostValue{std::string(kLoggedOutStatus)});
        return HostValue{};
    });
    setHandler(activity("quorv_isLoggedin", "()Z"), [this](const auto&) { return HostValue{loggedIn_}; });

    // --- Analytics events: the desktop keeps them in the log ---------------------------------
    setHandler(activity("logEvent", "(Ljava/lang/String;)V"), [](const auto& args) {
        engine::log("desktop host: event %s", textArg(args, 0).c_str());
        return HostValue{};
    });
    // Shares its name with the handler above; the signature in the key keeps the two apart.
    setHandler(activity("logEvent", "(Ljava/lang/String;Ljava/lang/String;)V"), [](const auto& args) {
        engine::log("desktop host: event %s = %s", textArg(args, 0).c_str(), textArg(args, 1).c_str());
        return HostValue{};
    });
}

// Shows a message for a fixed time in place of an ad. A non-empty done marks the ad as rewarded
// and selects rewardSeconds over adSeconds; it runs once the time is up.
void DesktopHost::showAd(const std::string& what, std::function<void()> done) {
    const double seconds = done ? options_.rewardSeconds : options_.adSeconds;
    engine::log("desktop host: %s for %.1f s", what.c_str(), seconds);
    DesktopOverlay* overlay = DesktopOverlay::createMessage(what);
    if (overlay && overlay->present()) {
        overlay->retain();  // released when the ad ends, whatever became of the scene
    } else {
        // With no running scene there is nothing to show and no reference was taken, so the
        // pointer is dropped to keep the timer from touching it. The timer still runs, so a reward
        // is paid even then.
        overlay = nullptr;
    }
    // The counter gives each ad a timer name of its own, so two ads that overlap don't share one.
    const std::string key = "desktop-ad-" + std::to_string(nextTimer_++);
    std::weak_ptr<bool> alive = alive_;
    engine::Director::getInstance()->getScheduler().schedule(
        [overlay, done, alive](float) {
            if (overlay) {
                overlay->dismiss();
                overlay->release();
            }
            // The reward reaches the game even when the scene changed under the overlay.
            if (done && !alive.expired()) done();
        },
        this, 0, 0, static_cast<float>(seconds), false, key);
}

// The address is recorded before any check, so openedUrls_ also holds links that were refused or
// just logged. The link policy comes ahead of the openUrls option and applies with either setting.
void DesktopHost::openUrl(const std::string& url) {
    openedUrls_.push_back(url);
    if (!isOpenableLink(url)) {
        engine::log("desktop host: a \"%s:\" address is not opened (web pages and the store only)",
                    linkSchemeForLog(url).c_str());
        return;
    }
    if (!options_.openUrls) {
        engine::log("desktop host: open %s", url.c_str());
        return;
    }
    openInBrowser(url);
}

// dataDir is given without a trailing slash, which is added here; the writable path is used as it
// comes.
std::string DesktopHost::notificationsPath() const {
    const std::string dir =
        options_.dataDir.empty() ? engine::FileUtils::getInstance()->getWritablePath() : options_.dataDir + "/";
    return dir + kNotificationsFile;
}

namespace {

// One record of the file. The delay is kept as it was asked for, and due is the clock time at
// scheduling plus that delay.
struct Notification {
    int id;
    std::string message;
    int delay;
    int64_t due;
};

// A missing, unreadable or malformed file gives an empty list, so callers need no error path.
// Entries without an integer id are skipped and so vanish at the next write; other missing or
// mistyped fields become an empty message or 0.
std::vector<Notification> readNotifications(const std::string& path) {
    std::vector<Notification> list;
    std::string text;
    if (access(path.c_str(), R_OK) != 0 || !engine::FileUtils::getInstance()->getContents(path, text)) return list;
    rapidjson::Document document;
    std::string error;
    if (!engine::parseJson(text, document, error) || !document.IsArray()) {
        engine::log("desktop host: %s is unreadable; starting a new record", path.c_str());
        return list;
    }
    for (const auto& entry : document.GetArray()) {
        if (!entry.IsObject() || !entry.HasMember("id") || !entry["id"].IsInt()) continue;
        Notification n{entry["id"].GetInt(), "", 0, 0};
        if (entry.HasMember("message") && entry["message"].IsString()) n.message = entry["message"].GetString();
        if (entry.HasMember("delay") && entry["delay"].IsInt()) n.delay = entry["delay"].GetInt();
        if (entry.HasMember("due") && entry["due"].IsInt64()) n.due = entry["due"].GetInt64();
        list.push_back(n);
    }
    return list;
}

// Replaces the whole file with the list, so callers must pass the records they want to keep as
// well as the new one. A failed write is logged and not reported to the caller.
void writeNotifications(const std::string& path, const std::vector<Notification>& list) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const Notification& n : list) {
        writer.StartObject();
        writer.Key("id");
        writer.Int(n.id);
        writer.Key("message");
        writer.String(n.message.c_str(), static_cast<rapidjson::SizeType>(n.message.size()));
        writer.Key("delay");
        writer.Int(n.delay);
        writer.Key("due");
        writer.Int64(n.due);
        writer.EndObject();
    }
    writer.EndArray();
    if (!engine::FileUtils::getInstance()->writeStringToFile(buffer.GetString(), path))
        engine::log("desktop host: could not write %s", path.c_str());
}

}  // namespace

// Records the notification without setting a timer. An id appears once: scheduling 7 again at
// clock time 1000 with a delay of 60 drops the old entry and adds one that is due at 1060.
void DesktopHost::scheduleNotification(const std::string& message, int delaySeconds, int id) {
    const std::string path = notificationsPath();
    std::vector<Notification> list = readNotifications(path);
    std::erase_if(list, [id](const Notification& n) { return n.id == id; });
    list.push_back({id, message, delaySeconds, engine::Clock::now() + delaySeconds});
    writeNotifications(path, list);
    engine::log("desktop host: notification %d in %d s", id, delaySeconds);
}

void DesktopHost::cancelNotification(int id, bool all) {
    const std::string path = notificationsPath();
    std::vector<Notification> list = readNotifications(path);
    const size_t before = list.size();
    if (all) {
        list.clear();
    } else {
        std::erase_if(list, [id](const Notification& n) { return n.id == id; });
    }
    // Skips the write when nothing was removed: cancelling 3 in a list that holds just 7 leaves
    // the file alone. If there is no file yet, an empty array is written, so one exists after a
    // cancel.
    if (list.size() != before || access(path.c_str(), F_OK) != 0) writeNotifications(path, list);
}

void DesktopHost::probeServices() {
    // One probe at a time: until the callback clears probing_, further calls return here and leave
    // lastProbe_ as it was.
    if (probing_) return;
    std::string url = options_.servicesUrl.empty() ? engine::BuildSettings::get("ApiServer") : options_.servicesUrl;
    // Stamped before the address is checked, so a host without one also waits out the interval
    // before it looks again.
    lastProbe_ = engine::Clock::monotonic();
    if (url.empty()) {
        online_ = false;
        return;
    }
    // Set before the request is sent, so the callback's reset can't be overwritten even if it
    // should run inside send().
    probing_ = true;
    auto* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setTag("desktop-host-probe");
    std::weak_ptr<bool> alive = alive_;
    request->setResponseCallback(
        [this, alive](engine::HttpClient*, engine::HttpResponse* response) {
            // Must come before any use of this: the token can be checked after the host is
            // destroyed, its members can't.
            if (alive.expired()) return;
            probing_ = false;
            // Any HTTP answer, even an error page, means the services are reachable.
            const bool answered = response && response->getResponseCode() > 0;
            if (answered != online_) engine::log("desktop host: services %s", answered ? "reachable" : "unreachable");
            online_ = answered;
        },
        this);
    engine::HttpClient::getInstance()->send(request);
}

}  // namespace platform::host
