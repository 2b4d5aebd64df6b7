// The application object: the engine calls it once at launch, and each time the game goes to the
// background or comes back. Launch starts the purchase framework, the host's ads and social kit,
// the random generator, the data tables, the display and the HTTP time-outs, then runs the first
// scene. Going away saves the profile and schedules the three local notifications; coming back
// cancels them. It also turns the host's coin gifts ("givecoin") into cocoa.
// Leans on engine::Application, engine::Director, engine::NotificationCenter, engine::Clock,
// DisplaySetup, HostSetup, the host bridge (Ovantis::, MetapsX), PlayerInfo, StaticData, Global,
// Analytics and the shop's EventHandler.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/core/Application.h"
#include "shop/EventHandler.h"

class AppDelegate : public engine::Application, public engine::Ref {
public:
    // Local notifications scheduled on the way to the background (ids as the host keeps them).
    static constexpr int kStaminaNotification = 0;   // "push_1": stamina is full again
    static constexpr int kThreeDayNotification = 1;  // "push_2"
    static constexpr int kWeekNotification = 2;      // "push_3"
    static constexpr int kThreeDaySeconds = 259200;
    static constexpr int kWeekSeconds = 604800;
    // The stamina notification comes this long after the last point would have recovered.
    static constexpr int kStaminaPushMarginSeconds = 3;
    // The HTTP client's limits, in seconds (the engine's own defaults are far longer).
    static constexpr int kConnectTimeoutSeconds = 5;
    static constexpr int kReadTimeoutSeconds = 10;

    AppDelegate();
    // Stops observing and leaves the purchase framework's handlers, so no event reaches a gone
    // object (the one application of a run lives to its end; tests make several).
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Observer of "givecoin": an integer payload is added as cocoa and the new balance is
    // announced as "onCurrencyBalanceChanged"; any other payload, or none, does nothing.
    void onGiveCoins(engine::Ref* object);

    // Seconds from `now` until stamina is full again, plus the margin: the recovery period that
    // started at `lastRecoverTime` (epoch seconds) and one more period per missing point. Held
    // within the range of an int.
    static int staminaPushDelay(int64_t lastRecoverTime, int stamina, int maxStamina, int64_t now);

    EventHandler* getStoreEventHandler() { return &storeEvents_; }

private:
    // The store's events go here for the whole run.
    EventHandler storeEvents_;
};
