// ReferralScene: the modes of the settings menu, the referral panel, the redeem form and what
// a redeem answer does.
#include "online/ReferralScene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "GameDatas.h"
#include "app/FrameBox.h"
#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Layout.h"
#include "app/MessagePopupLayer.h"
#include "app/MessagePopupLayerCross.h"
#include "app/Notifications.h"
#include "app/PictureWords.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "data/ItemData.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/BuildSettings.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Widget.h"
#include "menus/PlayerBarLayer.h"
#include "online/FadeLayer.h"
#include "online/RedeemCodeHelper.h"
#include "platform/iap/Store.h"
#include "profile/PlayerInfo.h"
#include "shop/IAPStore.h"
#include "text/StaticData.h"

namespace {

// Runs the settings screen as one scene whose content layer is emptied and refilled for each mode.
// show() is the gate: it toggles sound in place, starts outside actions such as login, builds the
// main menu directly, and sends the sub-screens through fadeTo(), which calls their builders while
// the layer is faded out. Nodes are found again by tag rather than by pointer, and a main menu
// button's tag is the mode it opens. A redeem code goes out through RedeemCodeHelper and its
// answer returns as a notification, heard only between onEnter() and onExit(); rewards are granted
// first and animated afterwards.
constexpr const char* kBoxFrame = "info_box.png";
const engine::Rect kBoxInsets(80, 0, 99, 1298);
constexpr const char* kButtonFrame = "purchase_button.png";
const engine::Rect kButtonInsets(35, 35, 30, 302);
constexpr float kBoxWidth = 1150;
constexpr float kMainBoxHeight = 1498;
constexpr float kSubBoxHeight = 1298;
constexpr float kBoxTopGap = 130;
// The scaled sub-screen box is 1150 * 0.75 = 862.5 wide and 1298 * 0.75 = 973.5 high, so positions
// inside it must be worked out from these sizes and not from the unscaled ones.
constexpr float kSubBoxScale = 0.75f;
constexpr int kMenuButtonPriority = -128;
constexpr int kEditBoxPriority = -129;

// The main menu from the top row down.
struct MainRow {
    int mode;
};
// The order here is the order on screen. Each value serves three times: as the row's mode, as its
// button's tag and as the argument to show(), so a new row also needs a text in buildMainMenu()
// and a case in show().
constexpr int kMainRows[] = {ReferralScene::kSound,    ReferralScene::kMoreGames, ReferralScene::kLike,
                             ReferralScene::kLanguage, ReferralScene::kRedeem,    ReferralScene::kLogin};
constexpr float kMainTopGap = 180;
// Buttons are 220 high, so a step of 230 leaves a gap of 10 between rows.
constexpr float kMainRowStep = 230;
constexpr float kMainShiftWithoutRedeem = 100;

// `language` doubles as the menu item's tag and is how onLanguageChosen() finds the row again, so
// it must be unique in the table. `y` is an absolute height, while the box around the rows is
// placed from the top of the visible area.
struct LanguageRow {
    const char* key;
    float y;
    int language;
    const char* pushCode;
};
// The scaled box is 862.5 wide, so 700 leaves about 81 on each side.
constexpr float kLanguageRowWidth = 700;  // inside the scaled box with a margin
const engine::Color3B kLanguageColour(150, 150, 170);
constexpr LanguageRow kLanguageRows[] = {
    {"info_english", 1400, StaticData::ENGLISH, "EN"}, {"language_vn", 1300, StaticData::VIETNAMESE, "VN"},
    {"info_malaysia", 1200, StaticData::MALAY, "ML"},  {"info_thai", 1100, StaticData::THAI, "TH"},
    {"info_bahasa", 1000, StaticData::BAHASA, "ID"},
};

struct Tier {
    int count;
    const char* picture;
    float y;
};
// The position in this table is the tier number less one: entry i is paired with
// getReferralCocoa(i + 1) in the panel. The counts repeat the thresholds in ReferralHelper.cpp and
// must change together with them.
constexpr Tier kTiers[] = {{1, "1referral.png", 1450}, {3, "3referrals.png", 1150}, {5, "5referrals.png", 850}};

constexpr const char* kCocoaToken = "give:cocoa_";
constexpr const char* kItemToken = "give:item_";

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// never scanned.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The digits after a reward token's prefix; false when there are none.
bool tokenNumber(const std::string& text, size_t prefixLength, int& number) {
    // The caller must have checked the prefix first, or this pointer could pass the end of the
    // text. For "give:cocoa_201" the prefix length is 11 and the digits start at "201".
    const char* digits = text.c_str() + prefixLength;
    char* end = nullptr;
    const long value = std::strtol(digits, &end, 10);
    // No digits, a negative number or one above a million is refused and `number` stays untouched.
    // A value too big for long is clamped by strtol to its largest value, so it fails the same
    // limit. Text after the digits is ignored: "201x" reads as 201.
    if (end == digits || value < 0 || value > 1'000'000) return false;
    number = static_cast<int>(value);
    return true;
}

engine::Vec2 visibleCentre() { return Global::getVisibleCenter(); }

}  // namespace

bool ReferralScene::init() {
    if (!BaseUIScene::initWithParam(kParamPlain)) return false;
    Global::loadGameSprite(this);
    content_ = FadeLayer::create();
    if (!content_) return false;
    // Laid out for a 9 : 16 phone (the box is 1150 wide): a narrower one shows it scaled to fit.
    Layout::fitToScreen(content_);
    content_->setBackCallback([this] { onBackKey(); });
    addChild(content_, kContentZ, kContentTag);
    mode_ = kNoMode;
    show(kMainMenu);
    return true;
}

void ReferralScene::onEnter() {
    BaseUIScene::onEnter();
    // The flag keeps a second onEnter() without an onExit() between from registering the same
    // observers twice; onExit() clears it so that a returning scene registers again.
    if (observing_) return;
    observing_ = true;
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(this, &ReferralScene::onRedeemResult, Notifications::kRedeemCode);
    centre->addObserver(this, &ReferralScene::onQuorvLogin, Notifications::kQuorvLogin);
}

void ReferralScene::onExit() {
    // From here on a redeem answer or login result no longer reaches this scene, so its handlers
    // can't touch nodes while it is off the stage.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    observing_ = false;
    BaseUIScene::onExit();
}

// --- Modes ------------------------------------------------------------------------------------

void ReferralScene::show(int mode) {
    // Sound is a switch and not a screen, so it is handled before the mode bookkeeping. mode_
    // stays as it was and the next tap toggles again instead of being dropped as a repeat.
    if (mode == kSound) {
        Global::setSoundOn(!Global::isSoundOn());
        // Found only while the main menu is built; in another mode the setting still flips and no
        // title is changed.
        if (auto* button = dynamic_cast<engine::ControlButton*>(content_->getChildByTag(kSound))) {
            const std::string title = StaticData::stringFromKey(Global::isSoundOn() ? "info_soundon" : "info_soundoff");
            for (auto state : {engine::ControlButton::State::NORMAL, engine::ControlButton::State::HIGHLIGHTED,
                               engine::ControlButton::State::SELECTED})
                button->setTitleForState(title, state);
        }
        return;
    }
    // A repeated request does nothing. As mode_ is set before the fade begins, a second tap on
    // Language during the fade does not start it over.
    if (mode == mode_) return;
    const int previous = mode_;
    mode_ = mode;
    switch (mode) {
        case kMainMenu:
            engine::log("show main menu");
            buildMainMenu();
            break;
        case kReferralPanel:
        // These two keep the old content visible while it fades out, since their builders clear
        // the layer themselves. The redeem builder does not, which is why the case below asks for
        // clearing first.
        case kLanguage: fadeTo(mode, false); break;
        case kRedeem: fadeTo(mode, true); break;
        case kMoreGames:
            Ovantis::logEvent("more_games");
            Ovantis::moreGames();
            // The player stays on the same menu, so the former mode comes back. Left at
            // kMoreGames, the next tap on this button would count as a repeat and do nothing;
            // kLike below follows the same rule.
            mode_ = previous;
            break;
        case kLike:
            Ovantis::logEvent("facebook_like");
            Ovantis::openURL(engine::BuildSettings::get("GameSocialPageUrl").c_str());
            mode_ = previous;
            break;
        case kLogin:
            if (Ovantis::isConnectedInternet()) {
                if (Ovantis::quorv_isLoggedin())
                    Ovantis::quorv_logout();
                else
                    Ovantis::quorv_login("", "");
            } else if (MessagePopupLayer* popup =
                           MessagePopupLayer::create("You are not connected \n to the Internet.", "OK")) {
                addChild(popup, kPopupZ);
            }
            // With no mode set, Login can be tapped again and show(kMainMenu) rebuilds the menu.
            // The login result arrives separately in onQuorvLogin(), which puts the mode back to
            // kMainMenu.
            mode_ = kNoMode;
            break;
        default: content_->removeAllChildrenWithCleanup(true); break;
    }
}

void ReferralScene::fadeTo(int mode, bool clearFirst) {
    // The player bar gives up the back key while a sub-screen is open; onBackKey() hands it back
    // on the return to the main menu.
    setPlayerBarBackKey(false);
    if (clearFirst) content_->removeAllChildrenWithCleanup(true);
    // Drops a fade still under way along with its pending build step. Otherwise choosing Redeem
    // while Language is fading could end with both screens built into one layer.
    content_->stopAllActions();
    // Fade out, build, fade in: the builder runs at the darkest point, so the exchange of content
    // is not seen. `mode` is captured by value, which ties the step to the request that started it
    // even if mode_ changes meanwhile.
    content_->runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                                 engine::CallFunc::create([this, mode] {
                                                     if (mode == kReferralPanel) buildReferralPanel();
                                                     if (mode == kLanguage) buildLanguageMenu();
                                                     if (mode == kRedeem) buildRedeemForm();
                                                     // What was just built starts as faded as the layer.
                                                     content_->setOpacity(content_->getOpacity());
                                                 }),
                                                 engine::FadeIn::create(kFadeSeconds)));
}

void ReferralScene::setPlayerBarBackKey(bool enabled) {
    if (PlayerBarLayer* bar = getPlayerBar()) bar->setKeypadEnabled(enabled);
}

void ReferralScene::onBackKey() {
    // While this scene is the one running as Settings, back only returns to the main menu; on the
    // main menu itself show() then changes nothing. In any other case the Settings screen is
    // opened instead.
    if (Screens::isRunning(ScreenId::Settings) && engine::Director::getInstance()->getRunningScene() == this) {
        show(kMainMenu);
        setPlayerBarBackKey(true);
        return;
    }
    Screens::show(ScreenId::Settings, ScreenTransition::FlipX);
}

// Returns null when either the frame or the button can't be made, so callers must check. The label
// keeps the size given and is not shrunk to fit `size`.
engine::ControlButton* ReferralScene::makeButton(const std::string& text, float labelSize, const engine::Size& size) {
    engine::Scale9Sprite* look = FrameBox::create(kButtonFrame, kButtonInsets, size);
    if (!look) return nullptr;
    engine::ControlButton* button = engine::ControlButton::create(Global::createLabel(text, labelSize), look);
    if (!button) return nullptr;
    button->setPreferredSize(size);
    button->setTouchPriority(kMenuButtonPriority);
    button->setZoomOnTouchDown(false);
    return button;
}

// --- Main menu --------------------------------------------------------------------------------

void ReferralScene::buildMainMenu() {
    content_->removeAllChildrenWithCleanup(true);
    languageMenu_ = nullptr;
    referralCountLabel_ = nullptr;
    const engine::Size visible = Global::getVisibleSize();
    if (engine::Scale9Sprite* box = FrameBox::create(kBoxFrame, kBoxInsets, engine::Size(kBoxWidth, kMainBoxHeight))) {
        box->setPosition(engine::Vec2(visible.width / 2, visible.height - kBoxTopGap - kMainBoxHeight / 2));
        content_->addChild(box, 0, kFrameTag);
    }
    const float shift = GameData::bRedeemCode ? 0 : kMainShiftWithoutRedeem;
    int row = 0;
    for (int mode : kMainRows) {
        std::string text;
        switch (mode) {
            case kSound:
                text = StaticData::stringFromKey(Global::isSoundOn() ? "info_soundon" : "info_soundoff");
                break;
            case kMoreGames: text = StaticData::stringFromKey("info_moregames"); break;
            case kLike: text = StaticData::stringFromKey("like_us"); break;
            case kLanguage: text = StaticData::stringFromKey("info_language"); break;
            case kRedeem: text = StaticData::stringFromKey("redeem"); break;
            case kLogin: text = StaticData::stringFromKey(Ovantis::quorv_isLoggedin() ? "logout" : "login"); break;
        }
        engine::ControlButton* button = makeButton(text, 80, engine::Size(1000, 220));
        if (button) {
            button->setAnchorPoint(engine::Vec2(0.5f, 1));
            button->setPosition(
                engine::Vec2(visible.width / 2, visible.height - kMainTopGap - kMainRowStep * row - shift));
            button->addTargetWithActionForControlEvents(
                [this](engine::Ref* sender, engine::Control::EventType event) {
                    mainMenuButtonCallback(sender, event);
                },
                engine::Control::TOUCH_UP_INSIDE);
            if (mode == kRedeem) button->setVisible(GameData::bRedeemCode);
            content_->addChild(button, 1, mode);
        }
        ++row;
    }
}

// The sender's tag is its mode, set when the row was added, so this one handler serves all the
// rows.
void ReferralScene::mainMenuButtonCallback(engine::Ref* sender, engine::Control::EventType) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    engine::log("info - main menu button click %i", node->getTag());
    show(node->getTag());
}

// --- Language menu ----------------------------------------------------------------------------

void ReferralScene::buildLanguageMenu() {
    content_->removeAllChildrenWithCleanup(true);
    const engine::Size visible = Global::getVisibleSize();
    if (engine::Scale9Sprite* box = FrameBox::create(kBoxFrame, kBoxInsets, engine::Size(kBoxWidth, kSubBoxHeight))) {
        box->setScale(kSubBoxScale);
        // Shares the centre of the main menu's box, 130 + 1498 / 2 = 879 below the top, so the
        // frame shrinks in place when the mode changes.
        box->setPosition(engine::Vec2(visible.width / 2, visible.height - kBoxTopGap - kMainBoxHeight / 2));
        content_->addChild(box, 0, kFrameTag);
    }
    if (engine::Label* title = Global::createLabel(StaticData::stringFromKey("info_language"), 120)) {
        // Just inside the scaled box's top edge, so the title never crosses its frame.
        const float boxTop = visible.height - kBoxTopGap - kMainBoxHeight / 2 + kSubBoxHeight * kSubBoxScale / 2;
        // The box top lies 879 - 486.75 = 392.25 below the top of the visible area and the title
        // 110 lower. At a visible height of 2000 that gives 1497.75; from about 2102 up the cap of
        // 1600 takes over, which keeps the title above the first row at 1400.
        title->setPosition(engine::Vec2(visible.width / 2, std::min(1600.0f, boxTop - 110)));
        content_->addChild(title, 1);
    }
    languageMenu_ = engine::Menu::create();
    if (!languageMenu_) return;
    languageMenu_->setPosition(engine::Vec2());
    const int current = engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::kCurrentLang, 1);
    for (const LanguageRow& row : kLanguageRows) {
        const std::string name = StaticData::stringFromKey(row.key);
        engine::Label* label = Global::createLabel(name, 100);
        if (!label) continue;
        // The long names take a smaller size to stay inside the box.
        const float width = label->getContentSize().width;
        // The size shrinks in proportion to the excess: a name 875 wide at size 100 is made again
        // at 100 * 700 / 875 = 80. The new label may fail as well, hence the second null check.
        if (width > kLanguageRowWidth) label = Global::createLabel(name, 100 * kLanguageRowWidth / width);
        if (!label) continue;
        // Lighter than grey, so the choices read on the dark box; the current language is white.
        label->setColor(kLanguageColour);
        const int tag = row.language;
        auto* item = engine::MenuItemLabel::create(label, [this, tag](engine::Ref*) { onLanguageChosen(tag); });
        if (!item) continue;
        item->setDisabledColor(engine::Color3B(255, 255, 255));
        item->setPosition(engine::Vec2(visible.width / 2, row.y));
        item->setTag(tag);
        // The language in use is disabled, which both shows it in the white set above and stops it
        // from being chosen again.
        item->setEnabled(tag != current);
        languageMenu_->addChild(item);
    }
    content_->addChild(languageMenu_, 2);
}

void ReferralScene::onLanguageChosen(int tag) {
    engine::log("info - setting menu button click");
    // A tag that matches no row falls through and changes nothing.
    for (const LanguageRow& row : kLanguageRows) {
        if (row.language != tag) continue;
        Ovantis::setPushLanguage(row.pushCode);
        StaticData::sharedStaticData()->ChangeLanguage(row.language);
        engine::UserDefault::getInstance()->flush();
        // The texts of this screen were read when it was built and nothing here reads them again,
        // so the player is moved to another screen after the change.
        Screens::show(ScreenId::StageSelect, ScreenTransition::MoveInFromBottom);
        return;
    }
}

// --- Referral panel ---------------------------------------------------------------------------

std::string ReferralScene::referralIdText(const std::string& id) {
    // The grouped form reads up to index 8, so it needs nine characters; a shorter or empty id
    // shows the bare "ID: ". Characters past the ninth are not shown: "ABCDEFGHIJ" becomes "ID:
    // ABC.DEF.GHI".
    if (id.size() <= 8) return "ID: ";
    return "ID: " + id.substr(0, 3) + "." + id.substr(3, 3) + "." + id.substr(6, 3);
}

void ReferralScene::buildReferralPanel() {
    content_->removeAllChildrenWithCleanup(true);
    languageMenu_ = nullptr;
    // The id, count and tier flags are read once, here; later changes to the profile show only
    // when the panel is built again.
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    const float cx = Global::getVisibleSize().width / 2;

    // The hero and the id, side by side, centred together.
    engine::Sprite* hero = engine::Sprite::createWithSpriteFrameName("vkr.png");
    engine::Label* idLabel = Global::createLabel(referralIdText(profile->getReferralid()), 120);
    // A missing node counts as zero wide, so the other one is still centred by itself.
    const float heroWidth = hero ? hero->getContentSize().width : 0;
    const float idWidth = idLabel ? idLabel->getContentSize().width : 0;
    // With cx 600, a hero 200 wide and an id 400 wide, left is 300: the hero is centred at 400,
    // the id at 700, and the pair spans 300 to 900.
    float left = cx - (heroWidth + idWidth) / 2;
    if (hero) {
        hero->setPosition(engine::Vec2(left + heroWidth / 2, 1850));
        content_->addChild(hero, 1);
    }
    if (idLabel) {
        idLabel->setPosition(engine::Vec2(left + heroWidth + idWidth / 2, 1850));
        content_->addChild(idLabel, 1);
    }

    // "Current referrals" and the count, side by side, centred together.
    engine::Label* caption = Global::createLabel(StaticData::stringFromKey("current_referral"), 70);
    referralCountLabel_ = Global::createLabel(std::to_string(profile->getReferral()), 70);
    const float captionWidth = caption ? caption->getContentSize().width : 0;
    const float countWidth = referralCountLabel_ ? referralCountLabel_->getContentSize().width : 0;
    // The 20 is the gap between caption and count, and it must appear again in countX. With cx
    // 600, a caption of 400 and a count of 40, left is 370, the count is centred at 810 and the
    // pair ends at 830.
    left = cx - (captionWidth + countWidth + 20) / 2;
    if (caption) {
        caption->setPosition(engine::Vec2(left + captionWidth / 2, 1750));
        content_->addChild(caption, 1);
    }
    // Worked out even without a count label, because the details button is placed from it too.
    const float countX = left + captionWidth + 20 + countWidth / 2;
    if (referralCountLabel_) {
        referralCountLabel_->setColor(engine::Color3B(252, 170, 10));
        referralCountLabel_->setPosition(engine::Vec2(countX, 1750));
        content_->addChild(referralCountLabel_, 1);
    }

    engine::Menu* menu = engine::Menu::create();
    if (!menu) return;
    menu->setPosition(engine::Vec2());
    // The details button and the three tier pictures share this action; the pictures do not claim
    // anything.
    auto details = [this](engine::Ref*) { showReferralDetails(); };
    auto addPicture = [&](const char* frame, engine::Vec2 at) {
        if (auto* item = Global::createPictureButton(frame, details)) {
            item->setPosition(at);
            menu->addChild(item);
        }
    };
    addPicture("details_button.png", engine::Vec2(countX + 170, 1680));
    for (const Tier& tier : kTiers) addPicture(tier.picture, engine::Vec2(cx, tier.y));
    content_->addChild(menu, 2);

    const bool granted[3] = {profile->getReferralCocoa(1), profile->getReferralCocoa(2), profile->getReferralCocoa(3)};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* tick = engine::Sprite::createWithSpriteFrameName("tick.png");
        if (!tick) continue;
        tick->setPosition(engine::Vec2(cx + 375, kTiers[i].y));
        // Needs both the granted flag and the count. ReferralHelper grants one tier per check, so
        // a player with 3 referrals may have only the first flag set and then sees only the first
        // tick. A new referral id resets the count and leaves the flags, which hides the ticks as
        // well.
        tick->setVisible(granted[i] && profile->getReferral() >= kTiers[i].count);
        // The tag uses the referral count and not the index, so the offsets are 1, 3 and 5.
        content_->addChild(tick, 100, kTickTagBase + kTiers[i].count);
    }
}

void ReferralScene::showReferralDetails() {
    // One popup at a time: all four pictures lead here, and a tap while it is open is ignored. It
    // hangs on the scene and not on the content layer, so clearing a mode does not remove it.
    if (getChildByTag(kDetailsTag)) return;
    const std::string text =
        StaticData::stringFromKey("referral_text_01") + " \n\n " + StaticData::stringFromKey("referral_text_02");
    if (MessagePopupLayerCross* popup = MessagePopupLayerCross::create(text)) {
        popup->setPosition(engine::Vec2(0, -130));
        addChild(popup, 1000, kDetailsTag);
    }
}

// --- Redeem form ------------------------------------------------------------------------------

void ReferralScene::buildRedeemForm() {
    const engine::Vec2 centre = visibleCentre();
    if (engine::Scale9Sprite* box = FrameBox::create(kBoxFrame, kBoxInsets, engine::Size(kBoxWidth, kSubBoxHeight))) {
        box->setScale(kSubBoxScale);
        box->setPosition(engine::Vec2(centre.x, centre.y + 250));
        content_->addChild(box, 0, kFrameTag);
    }
    if (engine::Label* prompt = engine::Label::createWithTTF(
            StaticData::stringFromKey("redeem_input"), Global::kLabelFont, 60, engine::Size(700, 300),
            engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER)) {
        prompt->setPosition(engine::Vec2(centre.x, centre.y + 400));
        content_->addChild(prompt, 1);
    }
    engine::Scale9Sprite* field = engine::Scale9Sprite::createWithSpriteFrameName("inputbox.png");
    if (engine::EditBox* input = engine::EditBox::create(engine::Size(800, 150), field)) {
        input->setPosition(engine::Vec2(centre.x, centre.y + 250));
        input->setTouchPriority(kEditBoxPriority);
        input->setFontColor(engine::Color3B(0, 0, 0));
        input->setReturnType(engine::EditBox::ReturnType::DONE);
        input->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
        content_->addChild(input, 1, kEditBoxTag);
    }
    if (engine::ControlButton* submit = makeButton(StaticData::stringFromKey("submit"), 80, engine::Size(350, 180))) {
        submit->setPosition(engine::Vec2(centre.x, centre.y - 50));
        submit->addTargetWithActionForControlEvents(
            [this](engine::Ref*, engine::Control::EventType) { onSubmitRedeem(); }, engine::Control::TOUCH_UP_INSIDE);
        content_->addChild(submit, 1, kSubmitTag);
    }
}

void ReferralScene::setSubmitEnabled(bool enabled) {
    // Does nothing when the form is no longer there, so an answer that comes after the player has
    // left the form needs no check of its own.
    if (auto* submit = dynamic_cast<engine::ControlButton*>(content_->getChildByTag(kSubmitTag)))
        submit->setEnabled(enabled);
}

// An empty entry only blinks the field. A code equal to one of the build's test settings is
// handled on the spot, without a request; anything else goes to the service and is answered in
// onRedeemResult().
void ReferralScene::onSubmitRedeem() {
    auto* input = dynamic_cast<engine::EditBox*>(content_->getChildByTag(kEditBoxTag));
    if (!input) return;
    const std::string code = input->getText();
    if (code.empty()) {
        input->runAction(engine::Blink::create(0.5, 2));
        return;
    }
    const auto matches = [&code](const char* setting) {
        const std::string value = engine::BuildSettings::get(setting);
        // An empty setting matches nothing, which is how a build leaves a test code out.
        return !value.empty() && value == code;
    };
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    if (matches("RedeemTestCardCode")) {
        engine::log("Giving cards");
        for (const auto& entry : GameData::itemDataMap) profile->addItemById(entry.first);
        goBack();
        return;
    }
    if (matches("RedeemTestCocoaCode")) {
        // Credits through the same store item as a redeemed cocoa reward.
        platform::iap::Store::getInstance()->giveItem(IAPStore::kCurrencyItemId, kTestCocoa);
        goBack();
        return;
    }
    if (matches("RedeemTestLevelCode")) {
        profile->setExp(20, 19000, false);
        profile->setStamina(50);
        profile->setStageNumber1(39);
        profile->setStageNumber2(39);
        profile->save();
        goBack();
        return;
    }
    // One request at a time: the button stays off until the answer comes.
    setSubmitEnabled(false);
    // The empty id keeps the helper's own application id. The button is switched off before this
    // call and not after, so that an answer posted from within submit() could still switch it on
    // again.
    Ovantis::RedeemCodeHelper::sharedInstance()->submit(code.c_str(), "");
}

void ReferralScene::onRedeemResult(engine::Ref* object) {
    auto* response = dynamic_cast<Ovantis::RedeemCodeResponse*>(object);
    if (!response) return;
    // On a refusal the typed code stays in the field so the player can correct it, and the button
    // comes back for another try. Only success clears the field.
    if (response->getErrorCode() != Ovantis::RedeemCodeResponse::kSuccess) {
        showRedeemRefusal(response->getErrorCode());
        setSubmitEnabled(true);
        return;
    }
    if (auto* input = dynamic_cast<engine::EditBox*>(content_->getChildByTag(kEditBoxTag))) input->setText("");
    const std::string& token = response->getParameter();
    int number = 0;
    // Both the prefix and the number must fit: "give:cocoa_201" credits 201, while "give:cocoa_"
    // has no digits and falls through to the log line at the end.
    if (startsWith(token, kCocoaToken) && tokenNumber(token, std::char_traits<char>::length(kCocoaToken), number)) {
        engine::log("cocoa %d", number);
        // The store keeps the balance (and the profile its cocoa) before the animation shows it.
        platform::iap::Store::getInstance()->giveItem(IAPStore::kCurrencyItemId, number);
        // The button stays off on this path, since the reward ends by leaving for the shop.
        showReward("today_cocoa2.png", "item_gold_bg.png", "item_gold_border.png");
        return;
    }
    if (startsWith(token, kItemToken) && tokenNumber(token, std::char_traits<char>::length(kItemToken), number)) {
        // Looked up before anything is given, so an id outside the table adds nothing to the
        // profile and the form becomes usable again.
        auto found = GameData::itemDataMap.find(number);
        if (found == GameData::itemDataMap.end()) {
            engine::log("redeem: item %d is not in the item table", number);
            setSubmitEnabled(true);
            return;
        }
        std::string frame, background, border;
        found->second->getItemFramename(frame);
        found->second->getBgFramename(background);
        found->second->getBorderFramename(border);
        // Given before the animation starts, so leaving the screen while it plays does not cost
        // the player the item.
        PlayerInfo::sharedPlayerInfo()->addItemById(number);
        showReward(frame, background, border);
        return;
    }
    engine::log("redeem: nothing to give for '%s'", token.c_str());
    setSubmitEnabled(true);
}

void ReferralScene::showRedeemRefusal(int code) {
    // A second refusal replaces the notice still on screen, so texts don't pile up and the tag
    // keeps naming a single node.
    if (engine::Node* old = content_->getChildByTag(kRedeemResultTag)) old->removeFromParentAndCleanup(true);
    const engine::Vec2 centre = visibleCentre();
    // The half-transparent black box and the white text side by side in one holder: fading the
    // holder fades both, while the box's alpha never dims the text.
    engine::Node* notice = engine::Node::create();
    engine::LayerColor* box = engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), 650, 300);
    if (!notice || !box) return;
    notice->setContentSize(box->getContentSize());
    // 325 is half the box's width of 650, which centres it across the screen.
    notice->setPosition(engine::Vec2(centre.x - 325, centre.y - 560));
    notice->addChild(box);
    // Only a spent code has a text of its own; a rejected code, a missing version setting and no
    // answer all show the general failure text.
    const char* key = code == Ovantis::RedeemCodeResponse::kUsed ? "redeem_used" : "redeem_fail";
    if (engine::Label* text =
            engine::Label::createWithTTF(StaticData::stringFromKey(key), Global::kLabelFont, 80, engine::Size(625, 275),
                                         engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER)) {
        text->setPosition(engine::Vec2(325, 150));  // the middle of the box: three lines fill it
        text->setColor(engine::Color3B(255, 255, 255));
        notice->addChild(text);
    }
    content_->addChild(notice, 10, kRedeemResultTag);
    notice->runAction(engine::Sequence::create(engine::DelayTime::create(kResultSeconds),
                                               engine::FadeOut::create(kResultFadeSeconds),
                                               engine::RemoveSelf::create()));
}

void ReferralScene::showReward(const std::string& frame, const std::string& background, const std::string& border) {
    engine::Widget* reward = engine::WidgetReader::widgetFromFile("reward_anime.json");
    PictureWords::dressTree(reward);
    if (!reward) {
        goBack();
        return;
    }
    const struct {
        const char* widget;
        const std::string& frame;
    } images[] = {{"border_item_2", frame}, {"border_item", background}, {"border", border}};
    for (const auto& image : images) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(engine::findWidget(reward, image.widget))) {
            sprite->setSpriteFrame(image.frame);
            sprite->setOpacity(255);
        }
    }
    reward->setPosition(engine::Vec2(visibleCentre().x - 800, 0));
    content_->addChild(reward, 10000, kRewardTag);
    if (engine::WidgetAction* animation = reward->getAction("Animation0")) animation->play(0);
    reward->runAction(
        engine::Sequence::create(engine::DelayTime::create(kRewardSeconds), engine::CallFunc::create([this] {
                                     if (engine::Node* shown = content_->getChildByTag(kRewardTag))
                                         shown->removeFromParentAndCleanup(true);
                                     goBack();
                                 })));
}

void ReferralScene::goBack() {
    engine::log("redeem call back back");
    // Redeeming and the test codes all end in the shop; when it is already running no second
    // change of screen is started.
    if (!Screens::isRunning(ScreenId::Shop)) Screens::show(ScreenId::Shop, ScreenTransition::FlipX);
}

// --- Log-in status ----------------------------------------------------------------------------

void ReferralScene::onQuorvLogin(engine::Ref* object) {
    engine::log("onQuorvLogin");
    auto* status = dynamic_cast<engine::String*>(object);
    // Kept in a member for the delayed step to read after the notification is over. Anything but a
    // string leaves it empty, which skips the popup and still rebuilds the menu. If two results
    // come within the delay, both steps show the later message.
    loginMessage_ = status ? status->getCString() : "";
    runAction(engine::Sequence::create(engine::DelayTime::create(0.1), engine::CallFunc::create([this] {
                                           engine::log("onQuorvAction");
                                           if (!loginMessage_.empty()) {
                                               if (MessagePopupLayer* popup =
                                                       MessagePopupLayer::create(loginMessage_, "OK"))
                                                   addChild(popup, kPopupZ);
                                           }
                                           // Set directly, because show(kMainMenu) would do
                                           // nothing if that mode were already current. The
                                           // rebuild is needed to read the login state again and
                                           // choose between "Login" and "Logout"; it replaces
                                           // whatever mode is open.
                                           mode_ = kMainMenu;
                                           buildMainMenu();
                                       })));
}
