// A mission row's layout and its ranking button.
#include "menus/MissionTableCellLayer.h"

#include <algorithm>

#include <cstdlib>

#include "app/Global.h"
#include "app/PictureWords.h"
#include "app/Screens.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "online/RankingLayer2.h"
#include "engine/base/Log.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Armature.h"
#include "engine/ui/Menu.h"
#include "text/StaticData.h"

namespace {
const engine::Rect kBoxInsets(50, 0, 51, 237);
const engine::Color3B kShortGrey(100, 100, 100);
const engine::Color3B kNameColour(252, 170, 10);
const engine::Color3B kNormalStampRed(255, 0, 0);
constexpr float kTextX = 60;
constexpr float kRankingX = 910;
constexpr const char* kIdleWiggleKey = "idleWiggle";

// A new pause of 2-9 whole seconds before every wiggle.
int drawWigglePause() { return 2 + int(lrand48() % 8); }

engine::Label* rowLabel(float size, engine::Vec2 anchor, engine::Vec2 at, const engine::Color3B& colour) {
    engine::Label* label = Global::createLabel("", size);
    if (!label) return nullptr;
    label->setHorizontalAlignment(anchor.x > 0.5f ? engine::TextHAlignment::RIGHT : engine::TextHAlignment::LEFT);
    label->setFontFillColor(colour);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    return label;
}
}  // namespace

MissionTableCellLayer* MissionTableCellLayer::create(int stageId, const std::string& name, int staminaCost,
                                                     bool staminaShort, bool hard, bool cleared) {
    auto* cell = new MissionTableCellLayer();
    return engine::createWithInit(cell, cell->initWithData(stageId, name, staminaCost, staminaShort, hard, cleared));
}

bool MissionTableCellLayer::initWithData(int stageId, const std::string& name, int staminaCost, bool staminaShort,
                                         bool hard, bool cleared) {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Size(kWidth, kHeight));

    box_ =
        engine::Scale9Sprite::createWithSpriteFrameName(hard ? "mission_box_hard.png" : "mission_box.png", kBoxInsets);
    if (!box_) box_ = engine::Scale9Sprite::create();
    box_->setAnchorPoint(engine::Vec2(0, 0));
    box_->setPosition(0, 0);
    box_->setContentSize(engine::Size(kWidth, box_->getContentSize().height));
    addChild(box_);
    const engine::Size box = box_->getContentSize();

    missionLabel_ = rowLabel(72, engine::Vec2(0, 0), engine::Vec2(kTextX, 130), engine::Color3B::white());
    nameLabel_ = rowLabel(75, engine::Vec2(0, 0), engine::Vec2(kTextX, 40), kNameColour);
    staminaLabel_ = rowLabel(50, engine::Vec2(1, 0), engine::Vec2(box.width - 50, 145), engine::Color3B::white());
    for (engine::Label* label : {missionLabel_, nameLabel_, staminaLabel_})
        if (label) box_->addChild(label, 1);

    clearStamp_ = PictureWords::frame("clear.png");
    if (clearStamp_) {
        clearStamp_->setScale(0.6f);
        clearStamp_->setOpacity(200);
        clearStamp_->setRotation(-8);
        clearStamp_->setPosition(box.width / 2, box.height / 2);
        box_->addChild(clearStamp_, 2, kClearStampTag);
    }

    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kRankingFile);
    rankingButton_ = engine::Armature::create(kRankingArmature);
    engine::Node* look = rankingButton_ ? static_cast<engine::Node*>(rankingButton_) : engine::Node::create();
    // The armature has no size of its own: the button bone's picture gives the touch area.
    if (rankingButton_ && look->getContentSize().width <= 0)
        if (engine::Node* bone = rankingButton_->getBone("button")) look->setContentSize(bone->getContentSize());
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(look, nullptr, [this](engine::Ref* sender) { onRankingButtonClick(sender); });
    item->setAnchorPoint(engine::Vec2(0, 0.5f));
    item->setPosition(kRankingX, box.height / 2);
    rankingMenu_ = engine::Menu::create();
    rankingMenu_->setPosition(0, 0);
    rankingMenu_->addChild(item);
    addChild(rankingMenu_, 3, kRankingMenuTag);

    setData(stageId, name, staminaCost, staminaShort, hard, cleared);
    return true;
}

void MissionTableCellLayer::setData(int stageId, const std::string& name, int staminaCost, bool staminaShort, bool hard,
                                    bool cleared) {
    stageId_ = stageId;
    hard_ = hard;
    name_ = name;
    box_->setColor(staminaShort ? kShortGrey : engine::Color3B::white());
    if (missionLabel_)
        missionLabel_->setString(StaticData::formatInteger(StaticData::stringFromKey("mission_double"), stageId));
    if (nameLabel_) nameLabel_->setString(name);
    if (staminaLabel_)
        staminaLabel_->setString(StaticData::formatInteger(StaticData::stringFromKey("stamina_double"), staminaCost));
    if (clearStamp_) {
        clearStamp_->setColor(hard ? engine::Color3B::white() : kNormalStampRed);
        clearStamp_->setVisible(cleared);
    }
    if (auto* item = rankingMenu_->getChildren().empty() ? nullptr : rankingMenu_->getChildren().front())
        item->setTag(stageId);
    rankingMenu_->setVisible(hasRanking());
    rankingMenu_->setEnabled(hasRanking());
    if (isRunning()) scheduleIdleWiggle();
}

bool MissionTableCellLayer::hasRanking() const { return hard_ || stageId_ >= kFirstRankedStage; }

void MissionTableCellLayer::onEnter() {
    engine::Layer::onEnter();
    scheduleIdleWiggle();
}

void MissionTableCellLayer::scheduleIdleWiggle() {
    unschedule(kIdleWiggleKey);
    if (!rankingButton_ || stageId_ < kFirstRankedStage) return;
    // One timer for the row's whole stay counts the pauses down, so a hub left alone makes
    // nothing new for its wiggles frame after frame.
    secondsToWiggle_ = drawWigglePause();
    schedule([this](float) { idleSecond(); }, 1, kIdleWiggleKey);
}

void MissionTableCellLayer::idleSecond() {
    if (--secondsToWiggle_ > 0) return;
    rankingButton_->getAnimation()->play("Animation1", 0);
    secondsToWiggle_ = drawWigglePause();
}

void MissionTableCellLayer::onRankingButtonClick(engine::Ref*) {
    if (!hasRanking()) return;
    engine::log("ranking of %s stage %d (%s)", hard_ ? "hard" : "normal", stageId_, name_.c_str());
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) return;
    // Above everything the scene holds, and never below the popups' band.
    int z = kRankingMinimumZ;
    for (engine::Node* child : running->getChildren()) z = std::max(z, child->getLocalZOrder() + 1);
    if (RankingLayer2* ranking = RankingLayer2::create(stageId_, name_, hard_)) {
        ranking->setPosition(engine::Vec2(0, 450));
        running->addChild(ranking, z, kRankingTag);
    }
}
