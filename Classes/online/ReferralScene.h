// The info and settings menu, opened from the player bar: sound on/off, more games, "Like us",
// language, redeem codes and the developer account's log-in, plus the referral panel. Every mode
// rebuilds the content layer; the back key returns from a sub-screen to the main menu. Redeem
// rewards are stored before the reward animation shows them. Leans on BaseUIScene (the player
// bar), the popup family, the redeem client, the in-app purchase stand-in, the profile and the
// host bridge.
#pragma once

#include <string>

#include "app/BaseUIScene.h"
#include "engine/ui/ControlButton.h"

namespace engine {
class EditBox;
class Label;
class Menu;
class Ref;
}  // namespace engine
class FadeLayer;
class PlayerItem;

class ReferralScene : public BaseUIScene {
public:
    enum Mode {
        kNoMode = -1,
        kMainMenu = 0,
        kReferralPanel = 1,
        kSound = 2,
        kLanguage = 3,
        kMoreGames = 4,
        kLike = 5,
        kRedeem = 6,
        kLogin = 7,
    };
    static constexpr int kContentTag = 100;
    static constexpr int kContentZ = 500;
    static constexpr int kFrameTag = 200;
    static constexpr int kEditBoxTag = 300;
    static constexpr int kRedeemResultTag = 400;
    static constexpr int kSubmitTag = 500;
    static constexpr int kRewardTag = 600;
    static constexpr int kDetailsTag = 2002;
    static constexpr int kTickTagBase = 10000;  // + the tier's referral count: 10001, 10003, 10005
    static constexpr int kPopupZ = 100001;
    static constexpr float kFadeSeconds = 0.4f;
    static constexpr float kRewardSeconds = 4.0f;
    static constexpr float kResultSeconds = 2.0f;
    static constexpr float kResultFadeSeconds = 0.5f;
    // The developer's own cheat codes are build settings; empty (the default) switches them off.
    static constexpr int kTestCocoa = 5000;

    ZV_CREATE_FUNC(ReferralScene)
    bool init() override;
    const char* getClassName() const override { return "ReferralScene"; }

    void show(int mode);
    int getMode() const { return mode_; }
    FadeLayer* getContent() const { return content_; }

    void mainMenuButtonCallback(engine::Ref* sender, engine::Control::EventType event);
    void onLanguageChosen(int tag);
    void onSubmitRedeem();
    void onRedeemResult(engine::Ref* object);
    void onQuorvLogin(engine::Ref* object);
    void showReferralDetails();
    void goBack();

    void onEnter() override;
    void onExit() override;
    void onPlayerBarReselect() override { show(kMainMenu); }

    // "ID: 123.456.789" for ids longer than 8 characters, "ID: " otherwise.
    static std::string referralIdText(const std::string& id);

protected:
    ReferralScene() = default;

private:
    void buildMainMenu();
    void buildLanguageMenu();
    void buildReferralPanel();
    void buildRedeemForm();
    // A sub-screen fades out, is built, fades in; the player bar's back key waits meanwhile.
    void fadeTo(int mode, bool clearFirst);
    void setPlayerBarBackKey(bool enabled);
    void onBackKey();
    void showRedeemRefusal(int code);
    void showReward(const std::string& frame, const std::string& background, const std::string& border);
    void setSubmitEnabled(bool enabled);
    engine::ControlButton* makeButton(const std::string& text, float labelSize, const engine::Size& size);

    int mode_ = kNoMode;
    std::string loginMessage_;
    engine::Menu* languageMenu_ = nullptr;         // a child of the content while shown
    engine::Label* referralCountLabel_ = nullptr;  // a child of the content while shown
    FadeLayer* content_ = nullptr;                 // a child
    bool observing_ = false;
};
