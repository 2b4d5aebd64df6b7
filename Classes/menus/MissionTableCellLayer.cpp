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
// The crown overlaps the box's right edge a little, so the row and its crown fill the list's
// 1080 units; a row without a crown stands centred in them.
constexpr float kRankingX = 880;
constexpr float kListWidth = 1080;
// A cleared row's stamp stands at the box's lower right, beside the name, which keeps clear of it.
constexpr float kStampScale = 0.5f;
constexpr float kStampRight = 30;   // from the box's right edge
constexpr float kStampY = 75;
constexpr float kNameGap = 20;      // between the name and the stamp, or the box's end
constexpr const char* kIdleWiggleKey = "idleWiggle";

// A new pause of 2-9 whole seconds before every wiggle.
int drawWigglePause() { return 2 + int(lrand48() % 8); }

// The text starts empty and setData fills it. The alignment follows the anchor: an anchor x of 1
// keeps the right edge fixed, so a longer stamina text grows to the left.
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
        clearStamp_->setScale(kStampScale);
        clearStamp_->setOpacity(200);
        clearStamp_->setRotation(-8);
        clearStamp_->setAnchorPoint(engine::Vec2(1, 0.5f));
        clearStamp_->setPosition(box.width - kStampRight, kStampY);
        box_->addChild(clearStamp_, 2, kClearStampTag);
    }

    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kRankingFile);
    rankingButton_ = engine::Armature::create(kRankingArmature);
    // The armature draws its bones about its origin and has no size of its own: it stands in the
    // middle of a holder as big as the button bone's picture, which gives the touch area.
    engine::Node* look = engine::Node::create();
    if (rankingButton_) {
        if (engine::Node* bone = rankingButton_->getBone("button")) look->setContentSize(bone->getContentSize());
        rankingButton_->setPosition(look->getContentSize().width / 2, look->getContentSize().height / 2);
        look->addChild(rankingButton_);
    }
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
    if (nameLabel_) {
        // A long name shrinks rather than run under the stamp or past the box.
        nameLabel_->setString(name);
        const float box = box_->getContentSize().width;
        const float stamp = cleared && clearStamp_ ? clearStamp_->getBoundingBox().size.width + kStampRight : 0;
        Global::fitLabelToWidth(nameLabel_, box - kTextX - std::max(stamp, kNameGap) - kNameGap);
    }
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
    box_->setPositionX(hasRanking() ? 0 : (kListWidth - kWidth) / 2);
    if (isRunning()) scheduleIdleWiggle();
}

// Normal stage 3 has no ranking, normal stage 4 has one, and hard stage 1 has one too.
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
    // With a highest child at 1500 the ranking goes to 1501; with none at 800 or above it stays at
    // 800.
    for (engine::Node* child : running->getChildren()) z = std::max(z, child->getLocalZOrder() + 1);
    if (RankingLayer2* ranking = RankingLayer2::create(stageId_, name_, hard_)) {
        ranking->setPosition(engine::Vec2(0, 450));
        running->addChild(ranking, z, kRankingTag);
    }
}
