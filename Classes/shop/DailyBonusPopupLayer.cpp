// The bonus calendar, today's reveal and the credit.
#include "shop/DailyBonusPopupLayer.h"

#include <algorithm>

#include "app/Global.h"
#include "app/SettingsKeys.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "profile/PlayerInfo.h"
#include "shop/DailyBonusData.h"
#include "text/StaticData.h"

namespace {
constexpr float kCentreX = 575;
constexpr float kRewardY = 500;
// Today's day sits between the title and the calendar's day names: at size 180 and y 750 it
// covered the day names.
constexpr float kTodaySize = 125;
constexpr float kTodayY = 772;
// The day names stand 210 apart; a longer name ("Hari 1") shrinks to keep a gap to its neighbours.
constexpr float kColumnStep = 210;
constexpr float kFirstColumnX = 155;
// Today's reward turns and grows to about one and a half columns' pictures in its own column,
// clear of its neighbours.
constexpr float kTodayStartScale = 0.42f;
constexpr float kBurstScale = 0.3f;
constexpr float kDayNameWidth = 185;

engine::Sprite* frameSprite(const std::string& frame, float scale) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (sprite) sprite->setScale(scale);
    return sprite;
}

// A label that starts small and grows to its size while fading in.
engine::Label* growingLabel(const std::string& text, float size, float y) {
    engine::Label* label = Global::createLabel(text, size);
    if (!label) return nullptr;
    label->setPosition(kCentreX, y);
    label->setScale(0.25f);
    label->setOpacity(0);
    label->runAction(engine::Spawn::create(engine::ScaleBy::create(0.75, 4), engine::FadeIn::create(0.75)));
    return label;
}
}  // namespace

DailyBonusPopupLayer* DailyBonusPopupLayer::create(Callback callback) {
    auto* popup = new DailyBonusPopupLayer();
    return engine::createWithInit(popup, popup->initWithCallBack(std::move(callback)));
}

bool DailyBonusPopupLayer::initWithCallBack(Callback callback) {
    callback_ = std::move(callback);
    days_ = engine::Array::create();
    for (int i = 0; i < DailyBonusData::kDays; ++i) days_->addObject(DailyBonusData::forColumn(i));
    today_ = DailyBonusData::todayColumn(
        engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::kLoginBonusGet, 0));
    if (!MessagePopupLayerCross::initWithLayer(buildCalendar())) return false;

    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);

    // Credited (and saved) before anything shows it as granted; a credit the balance can't take
    // gives no popup, so nothing shows it as made.
    const int cocoa = static_cast<DailyBonusData*>(days_->objectAtIndex(today_))->getCocoa();
    if (!PlayerInfo::sharedPlayerInfo()->addCocoa(cocoa)) return false;
    credited_ = cocoa;
    return true;
}

engine::Node* DailyBonusPopupLayer::buildCalendar() {
    engine::Node* content = engine::Node::create();
    if (engine::Label* title = Global::createLabel(StaticData::stringFromKey("loginbonus_text_title"), 100)) {
        title->setPosition(kCentreX, 920);
        // A long translation shrinks to keep inside the box.
        title->setScale(std::min(1.0f, kTitleWidth / title->getContentSize().width));
        content->addChild(title);
    }
    for (int i = 0; i < DailyBonusData::kDays; ++i) {
        auto* day = static_cast<DailyBonusData*>(days_->objectAtIndex(i));
        const float x = kFirstColumnX + kColumnStep * i;
        const bool collected = i < today_;
        if (engine::Label* label = Global::createLabel(
                StaticData::formatInteger(StaticData::stringFromKey("loginbonus_text_day"), i + 1), 70)) {
            label->setPosition(x, 650);
            label->setScale(std::min(1.0f, kDayNameWidth / label->getContentSize().width));
            if (!collected) label->setOpacity(110);
            content->addChild(label);
        }
        engine::Node* column = engine::Node::create();
        column->setPosition(x, kRewardY);
        content->addChild(column, 0, kColumnTagBase + i);
        engine::Sprite* background = frameSprite(day->getBgFramename(), 0.5f);
        engine::Sprite* border = frameSprite(day->getBorderFramename(), 0.55f);
        if (background) column->addChild(background);
        if (border) column->addChild(border, 1);
        if (collected) {
            if (engine::Sprite* picture = frameSprite(day->getImgName(), 0.55f)) column->addChild(picture, 2);
            continue;
        }
        if (background) {
            background->setColor(engine::Color3B(0, 0, 0));
            background->setOpacity(150);
        }
        if (border) border->setOpacity(150);
        if (engine::Label* question = Global::createLabel("?", 180)) {
            question->setOpacity(110);
            column->addChild(question, 3, kQuestionTag);
        }
    }
    addToday(content);
    return content;
}

void DailyBonusPopupLayer::addToday(engine::Node* content) {
    auto* day = static_cast<DailyBonusData*>(days_->objectAtIndex(today_));
    // Revealed over today's own column, so the row reads as the heading says.
    const engine::Vec2 column(kFirstColumnX + kColumnStep * today_, kRewardY);
    if (engine::Sprite* burst = frameSprite("effect_01.png", kBurstScale)) {
        burst->setPosition(column);
        burst->setOpacity(0);
        burst->runAction(engine::Spawn::create(engine::ScaleBy::create(0.75, 4), engine::FadeIn::create(0.75)));
        content->addChild(burst, 5);
    }
    engine::Node* reward = engine::Node::create();
    reward->setPosition(column);
    reward->setScale(kTodayStartScale);
    if (engine::Sprite* background = frameSprite(day->getBgFramename(), 0.9f)) reward->addChild(background);
    if (engine::Sprite* border = frameSprite(day->getBorderFramename(), 1)) reward->addChild(border);
    if (engine::Sprite* picture = frameSprite(day->getImgName(), 1)) reward->addChild(picture);
    reward->runAction(engine::Spawn::create(
        engine::RotateBy::create(0.75, 360),
        engine::Sequence::create(engine::ScaleBy::create(0.6, 2), engine::ScaleBy::create(0.15, 0.9f))));
    content->addChild(reward, 6, kTodayTag);

    if (engine::Label* dayLabel =
            growingLabel(StaticData::formatInteger(StaticData::stringFromKey("loginbonus_text_day"), today_ + 1),
                         kTodaySize, kTodayY))
        content->addChild(dayLabel, 7);
    if (engine::Label* cocoaLabel = growingLabel(
            StaticData::formatInteger(StaticData::stringFromKey("loginbonus_text_cocoa"), day->getCocoa()), 180, 200))
        content->addChild(cocoaLabel, 7);
}

void DailyBonusPopupLayer::callbackTarget() {
    if (closed_) return;
    closed_ = true;
    // Off the stage before the creator's callback opens what follows (the promotion): leaving
    // clears the back-key block, which the next overlay then sets for itself. The other way round
    // the block fell while the promotion stood, and its back key also left the hub.
    engine::RefPtr<DailyBonusPopupLayer> self(this);
    removeFromParentAndCleanup(true);
    if (callback_) callback_();
}

void DailyBonusPopupLayer::onExit() {
    setTouchEnabled(false);
    MessagePopupLayerCross::onExit();
}
