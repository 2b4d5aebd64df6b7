// The cocoa question's lines, its "no" and its video offer.
#include "app/CocoaPopupLayer.h"

#include "app/Global.h"
#include "app/Notifications.h"
#include "app/Screens.h"
#include "engine/base/Log.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Menu.h"
#include "profile/PlayerInfo.h"
#include "text/StaticData.h"

namespace {
// Builds a yes/no popup that shows the player's cocoa beside a price. `create` runs
// `initWithText`, which has `questionContent` lay out the text and hands that node to
// ConfirmPopupLayer together with the two answers. The caller's callback goes to "yes" unchanged,
// so this class neither compares the price with the balance nor takes any cocoa. The video offer
// hangs from the popup's content and can therefore only be added after the base has been set up.
// "No" and the video offer both end in `backToStageSelect`; the offer posts its notification
// first.
const engine::Color3B kTextColour(225, 225, 225);
const engine::Color3B kBalanceColour(252, 170, 10);
constexpr float kContentWidth = 1150;

// The widest a line may be: a long question or translation shrinks to stay inside the box.
constexpr float kLineRoom = 1000;

// `fit`: a line wider than the room shrinks (a wrapping heading has its own box instead).
engine::Label* line(engine::Node* content, const std::string& text, float size, const engine::Color3B& colour,
                    engine::Vec2 at, bool fit = true) {
    // The label comes back without a parent and is null when no font is found, so callers must
    // check the result before using it.
    engine::Label* label = Global::createLabel(text, size);
    if (!label) return nullptr;
    label->setColor(colour);
    label->setPosition(at);
    const float width = label->getContentSize().width;
    if (fit && width > kLineRoom) label->setScale(kLineRoom / width);
    content->addChild(label);
    return label;
}

// An amount followed by the cocoa icon, the pair centred on the content.
void amountLine(engine::Node* content, const std::string& text, float size, const engine::Color3B& colour, float y) {
    // Without the icon's frame the icon width counts as 0, which centres the text alone, and the
    // function stops after placing it.
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("icon_cocoa.png");
    const float iconWidth = icon ? icon->getContentSize().width * CocoaPopupLayer::kIconScale : 0;
    // Moving the label left by half the icon's width centres the pair. With an icon 100 wide after
    // scaling and a label 400 wide, the label's middle is (1150 - 100) / 2 = 525, it spans 325 to
    // 725, the icon takes 725 to 825, and the pair's middle is 575, half of 1150.
    engine::Label* label = line(content, text, size, colour, engine::Vec2((kContentWidth - iconWidth) / 2, y));
    if (!icon) return;
    icon->setScale(CocoaPopupLayer::kIconScale);
    // Anchored at the middle of its left side, the icon starts exactly where the label ends and
    // shares its centre line.
    icon->setAnchorPoint(engine::Vec2(0, 0.5f));
    // The width is multiplied by the label's scale because `line` may have shrunk it; the unscaled
    // width would leave a gap before the icon. Without a label the icon starts at the content's
    // middle.
    const float labelRight =
        label ? label->getPositionX() + label->getContentSize().width * label->getScaleX() / 2 : kContentWidth / 2;
    icon->setPosition(labelRight, y);
    content->addChild(icon);
}
}  // namespace

CocoaPopupLayer* CocoaPopupLayer::create(const std::string& title, const std::string& question, int price,
                                         ButtonCallback callback, bool offerVideo) {
    auto* popup = new CocoaPopupLayer();
    return engine::createWithInit(popup, popup->initWithText(title, question, price, std::move(callback), offerVideo));
}

engine::Node* CocoaPopupLayer::questionContent(const std::string& title, const std::string& question, int price,
                                               float titleSize) {
    engine::Node* content = engine::Node::create();
    // The heading skips the shrinking because its width is measured before wrapping: a title 2000
    // wide on one line would be halved and then wrapped as well.
    if (engine::Label* heading =
            line(content, title, titleSize, kTextColour, engine::Vec2(kContentWidth / 2, kTitleY), false)) {
        heading->setDimensions(kTitleWidth, kTitleHeight);
        heading->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        heading->setVerticalAlignment(engine::TextVAlignment::CENTER);
    }
    // The balance is read once, while the text is built, so a later change in cocoa does not show
    // in a popup that is already up.
    const int balance = PlayerInfo::sharedPlayerInfo()->getCocoa();
    amountLine(content, StaticData::formatInteger(StaticData::stringFromKey("you_have_"), balance), kBalanceSize,
               kBalanceColour, kBalanceY);
    line(content, question, kQuestionSize, kTextColour, engine::Vec2(kContentWidth / 2, kQuestionY));
    amountLine(content, StaticData::formatInteger(StaticData::stringFromKey("use_double"), price), kPriceSize,
               kTextColour, kPriceY);
    return content;
}

bool CocoaPopupLayer::initWithText(const std::string& title, const std::string& question, int price,
                                   ButtonCallback callback, bool offerVideo) {
    engine::Node* content = questionContent(title, question, price, kTitleSize);
    // Passing a "no" handler replaces the default of merely closing the popup. The handler
    // captures the bare `this`, so it must not outlive the popup.
    if (!ConfirmPopupLayer::initWithLayer(content, StaticData::stringFromKey("yes"), StaticData::stringFromKey("no"),
                                          std::move(callback),
                                          [this](engine::Ref*, engine::Control::EventType) { backToStageSelect(); }))
        return false;
    // Reached only when the base has accepted the content, which `addVideoOffer` needs from
    // `getContent()`.
    videoOffered_ = offerVideo;
    if (offerVideo) addVideoOffer();
    return true;
}

void CocoaPopupLayer::addVideoOffer() {
    engine::Node* normal = engine::Sprite::createWithSpriteFrameName("buttom_shop_blue.png");
    engine::Node* disabled = engine::Sprite::createWithSpriteFrameName("buttom_shop_grey.png");
    if (!normal) {
        engine::log("the video button's frame is not loaded; no video offer");
        return;
    }
    // No picture is given for the pressed state; the grey one is for the disabled state that
    // `onVideo` switches to.
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(normal, nullptr, disabled, [this](engine::Ref*) { onVideo(); });
    // Right of the box's middle line, on every screen width (the content's origin is the box's
    // left edge, so the screen's middle would push it off the box on a tablet).
    const engine::Vec2 at(kContentWidth / 2 + kVideoOffsetX, kVideoY);
    // `onVideo` finds the item again through this tag and the menu's, as no pointer to either is
    // kept.
    item->setTag(kVideoItemTag);
    // The place works out as x = 1150 / 2 + 350 = 925, which leaves 225 units to the content's
    // right edge.
    item->setPosition(at);
    engine::Menu* menu = engine::Menu::createWithItems({item});
    // With the menu at the content's origin, item positions are content coordinates, and the label
    // below can use the same `at` to lie over the button.
    menu->setPosition(0, 0);
    // Served before the popup's own claim on every touch.
    menu->setTouchPriority(kButtonTouchPriority);
    getContent()->addChild(menu, 0, kVideoMenuTag);
    if (engine::Label* label = Global::createLabel(StaticData::stringFromKey("video_ads"), kVideoLabelSize)) {
        // The fixed box wraps a long translation over several lines, centred on the button.
        label->setDimensions(200, 150);
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        label->setVerticalAlignment(engine::TextVAlignment::CENTER);
        label->setPosition(at);
        getContent()->addChild(label);
    }
}

void CocoaPopupLayer::backToStageSelect() { Screens::show(ScreenId::StageSelect); }

void CocoaPopupLayer::onVideo() {
    engine::log("on video");
    // The menu is missing when no offer was built, so both lookups allow for null.
    engine::Node* menu = getContent()->getChildByTag(kVideoMenuTag);
    auto* item = menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(kVideoItemTag)) : nullptr;
    if (item) {
        // Disabled before anything else happens, so a second tap cannot ask for another video
        // while the screen changes.
        item->setEnabled(false);
        engine::log("node diabled");
    } else {
        engine::log("node error");
    }
    // Posted whether or not the item was found, as the branch above affects only the button and
    // the log. The request goes out before the screen change is asked for.
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kVungleStart);
    backToStageSelect();
}
