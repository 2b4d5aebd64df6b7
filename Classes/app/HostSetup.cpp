// The stand-ins' wiring for desktop and headless runs, and the purchase framework's start.
#include "app/HostSetup.h"

#include "app/HostCallbacks.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/storage/BuildSettings.h"
#include "platform/host/DesktopOverlay.h"
#include "platform/iap/Market.h"
#include "platform/iap/Store.h"
#include "platform/iap/StoreEvents.h"
#include "shop/IAPStore.h"

// Prepares a run that has no phone behind it, and starts the store on any run. The callback table
// and the market are filled before the host is installed, so both are ready once it becomes
// current. A purchase then travels from the market's question to an overlay, whose answer decides
// it. The store start reads its two keys from the build settings and reports the store's own
// result.
std::shared_ptr<platform::host::DesktopHost> HostSetup::useDesktopHost(
    const platform::host::DesktopHostOptions& options) {
    HostCallbacks::registerAll();
    HostCallbacks::registerScriptStep();
    platform::iap::Store::getInstance()->setMarket(std::make_shared<platform::iap::ConfirmingMarket>(
        [](const std::string& question, std::function<void(bool)> answer) {
            auto* overlay = platform::host::DesktopOverlay::createQuestion(question, "Buy", "Cancel", answer);
            // Without a scene to ask on there is nobody to confirm: no purchase.
            if (!overlay || !overlay->present()) {
                // An overlay that exists already holds `answer`, so it is dismissed; `answer` is
                // called directly only when no overlay was made.
                if (overlay)
                    overlay->dismiss();
                else
                    answer(false);
            }
        }));
    return platform::host::DesktopHost::install(options);
}

bool HostSetup::startPurchaseFramework(platform::iap::StoreEventHandler* handler) {
    auto* store = platform::iap::Store::getInstance();
    auto* common = engine::Dictionary::create();
    common->setObject(engine::String::create(engine::BuildSettings::get("customSecret")), "customSecret");
    store->setCommonParams(common);
    // Registered before `initialize`, so events raised during the start already find the handler.
    // It stays registered even when the start returns false.
    platform::iap::StoreEventDispatcher::getInstance()->addEventHandler(handler);
    engine::log("store step 1");
    auto* params = engine::Dictionary::create();
    params->setObject(engine::String::create(engine::BuildSettings::get("androidPublicKey")), "androidPublicKey");
    engine::log("store step 2");
    const bool started = store->initialize(IAPStore::create(), params);
    engine::log("store step 3");
    return started;
}
