// The first screen of a run: the developer's and the publisher's logos on white (about 6 s)
// while two jobs run in the background, the referral request and the day's shop stock. When the
// logos are done and both jobs have reported, the promotion event scene takes over. The splash
// also answers that scene's notifications for the whole run: its closing leads to the language
// choice on the very first run and to the title screen on every later one. A build whose bundle
// asks for it shows the diagnostics overlay (service ids and addresses) over the logos.
// Leans on Global (visible area, the promotion stock), the referral client, the shop stock
// generator, the host bridge (interstitial, analytics), the settings store and the screen registry.
#pragma once

#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "shop/GizmekShopItemGenerator.h"

namespace engine {
class Array;
class Scene;
}  // namespace engine

class SplashMenu : public engine::Layer {
public:
    static constexpr int kDeveloperLogoTag = 10001;
    static constexpr int kPublisherLogoTag = 10006;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kLogoHoldSeconds = 2;
    // The publisher's logo waits for the developer's to go.
    static constexpr float kPublisherDelaySeconds = 3;
    static constexpr float kPublisherLogoWidth = 1150;
    static constexpr float kPublisherLogoHeight = 600;
    static constexpr const char* kHandOverKey = "hand over";
    static constexpr const char* kStartJobsKey = "start jobs";
    // The diagnostics overlay, shown over the logos when the host bundle sets "SdkInfo".
    static constexpr int kSdkInfoZ = 5000;

    // A new scene holding one splash.
    static engine::Scene* scene();
    ZV_CREATE_FUNC(SplashMenu)
    bool init() override;
    const char* getClassName() const override { return "SplashMenu"; }

    // The stock generator's answer: the stock becomes the day's promotion items.
    void getPromotionItemCallback(engine::Array* stock);
    // The end of the publisher's logo: on to the promotion event scene when both jobs have
    // reported (with an interstitial), else on the first frame after they have (without).
    void change();
    void tick(float dt);

    bool isReferralAnswered() const { return referralAnswered_; }
    bool isStockReady() const { return stockReady_; }

    // Observers of the promotion event scene's notifications, registered by the first splash of
    // the run and kept to its end (the notifications come long after the splash is gone).
    static void onOvantisEventDone(engine::Ref* object);
    // A settings verb of the event list: "redeem" switches on the settings menu's redeem codes.
    static void onOvantisEventSet(engine::Ref* object);
    static void onOvantisEventClick(engine::Ref* object);
    static void onOvantisEventShopClick(engine::Ref* object);
    // The first start's way in is done: a language chosen and the tutorial finished. Banner
    // actions that would leave it (the shop) wait until then.
    static bool isPastTheWayIn();
    // Drops those observers (tests start each run afresh).
    static void stopObservingEvents();

protected:
    SplashMenu() = default;

private:
    static void observeEvents();
    // The referral request and the day's stock.
    void startJobs();
    void startReferral();
    void showPromotionEvent(bool withInterstitial);

    bool referralAnswered_ = false;
    bool stockReady_ = false;
    engine::RefPtr<GizmekShopItemGenerator> generator_;
    bool handedOver_ = false;
    int framesShown_ = 0;  // until the jobs start
    // Lives exactly as long as the splash; the referral answer checks it before reporting.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
