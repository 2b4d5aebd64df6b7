// Wiring of the phone's stand-ins for a run: which host answers the bridge, which market takes
// payments, and the start of the purchase framework with the game's assets and keys.
// - A desktop or headless run calls `useDesktopHost` once before it parses its script (the
//   script step `host NAME [ARG]` is registered here) and before launch.
// - On a phone, JNI_OnLoad has installed the JNI host already; nothing here is needed.
// - Launch calls `startPurchaseFramework` with the application's store event handler.
// Leans on platform/host, platform/iap, HostCallbacks, IAPStore and engine::BuildSettings.
#pragma once

#include <memory>

#include "platform/host/DesktopHost.h"

namespace platform::iap {
class StoreEventHandler;
}

class HostSetup {
public:
    HostSetup() = delete;

    // Installs the desktop host, registers the host callbacks and the `host` script step, and
    // gives the purchase framework the desktop market (each purchase asks for confirmation on an
    // overlay). Returns the host (also the current backend).
    static std::shared_ptr<platform::host::DesktopHost> useDesktopHost(
        const platform::host::DesktopHostOptions& options);

    // The launch steps of the purchase framework, in order: the common parameters
    // ("customSecret"), the event handler's registration, then the store service with a new
    // IAPStore and the store parameters ("androidPublicKey"). Both values are build settings of
    // the same names and are never logged. False when the framework refused to start.
    static bool startPurchaseFramework(platform::iap::StoreEventHandler* handler);
};
