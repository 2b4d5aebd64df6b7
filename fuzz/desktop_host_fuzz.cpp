// Fuzzing the desktop host's records with arbitrary bytes: as its settings file (bundle
// settings, device ids, installed packages) and as the local-notification record that a new
// notification and a cancellation read and rewrite. Nothing may crash, leak or read out of bounds.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/HostBridge.h"
#include "engine/base/AutoreleasePool.h"
#include "platform/host/DesktopHost.h"

namespace {

platform::host::DesktopHost& host() {
    static std::shared_ptr<platform::host::DesktopHost> installed = [] {
        platform::host::DesktopHostOptions options;
        options.settingsPath = fuzz::scratchDir() + "/host_settings.json";
        options.dataDir = fuzz::scratchDir();
        options.servicesUrl = "http://127.0.0.1:1/";
        return platform::host::DesktopHost::install(options);
    }();
    return *installed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    platform::host::DesktopHost& desktop = host();
    fuzz::writeFile("host_settings.json", data, size);
    desktop.loadSettings();
    char text[64];
    (void)Ovantis::getBundleString("AdMobFsId", text);
    (void)Ovantis::getBundleBoolean("SdkInfo");
    (void)Ovantis::getUDID();
    (void)Ovantis::detectInstalled("com.other.game");

    fuzz::writeFile("local_notifications.json", data, size);
    Ovantis::showLocalNotification("Come back", 60, 3);
    fuzz::writeFile("local_notifications.json", data, size);
    Ovantis::cancelLocalNotification(1);
    engine::AutoreleasePool::current().drain();
    return 0;
}
