// The play layer: queues, drag and drop, countdown, resolution, items and score.
#include "battle/GameLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Notifications.h"
#include "battle/ItemActivePopup.h"
#include "battle/AnimationLayer.h"
#include "battle/BattleSprites.h"
#include "battle/BottomRow.h"
#include "battle/ChessBoard.h"
#include "battle/ChessData.h"
#include "battle/CountdownBar.h"
#include "battle/GameSceneTTT.h"
#include "battle/NewEnemyLayer.h"
#include "battle/NewTouchLayer.h"
#include "battle/PanelLayer.h"
#include "battle/rules/ScoreRules.h"
#include "data/ItemData.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/input/ModalStack.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "profile/PlayerInfo.h"
#include "profile/PlayerItem.h"
#include "text/StaticData.h"
#include "tutorial/TutorialLayer.h"

using engine::Rect;
using engine::Vec2;

namespace {

constexpr int kSlotCount = 8;
constexpr unsigned kQueueRestart = 100;
constexpr float kCurrentDx = BottomRow::kQueueDx, kCurrentY = BottomRow::kQueueY;
using BottomRow::kAfterDx;
using BottomRow::kAfterY;
using BottomRow::kNextDx;
using BottomRow::kNextY;
constexpr float kAfterDrop = 170;  // a new icon drops into the after place from this high
constexpr float kQueueScale = BottomRow::kWaitingScale;
constexpr float kSlotScale = 0.85f;  // the waiting icons' round slots, a rim wider than the icons
constexpr double kQueueMoveSeconds = 0.1;
constexpr int kQueueMoveTag = 0x51554555;  // an icon's move to its next place in the queue
using BottomRow::kItemDx;
using BottomRow::kItemY;
constexpr float kItemBox = 180;
constexpr float kItemBoxY = 234;  // the item boxes: 180 units square, centred under the items
constexpr float kWingDx = 580;
constexpr float kDraggedScale = 2.0f;
constexpr int kZBar = 1;
// The turns left: a number under its word, in the 180 x 120 plate between the items.
constexpr const char* kTurnsWordKey = "battle_turns_left";
constexpr float kTurnsFontSize = 64, kTurnsY = 286;
constexpr float kTurnsWordSize = 34, kTurnsWordY = 348, kTurnsWidth = 170;

// Tutorial steps this layer moves on (the overlay's own numbering).
constexpr int kStepFirstDrop = 4, kStepFirstCountdown = 6, kStepUseItem = 8, kStepResolved = 9;
constexpr int kStepAfterSecondDrop = 10, kStepAfterDamage = 11;
constexpr int kStepAfterItem = 35;

// How long a hit shows after it lands: the bursts, and the damage number's jump and fade.
constexpr float kHitEffectsSeconds = std::max(AnimationLayer::kHitShown, 2 * NewEnemyLayer::kDamageJumpSeconds);

// One side's child tags and direction, so that fillSide can serve both queues. Offsets from the
// centre are multiplied by sign, and moves towards the centre by -sign.
struct Side {
    int currentTag, nextTag, afterTag;
    float sign;  // -1 left of the centre, +1 right
};
constexpr Side kLeft{GameLayer::kTagLeftCurrent, GameLayer::kTagLeftNext, GameLayer::kTagLeftAfter, -1};
constexpr Side kRight{GameLayer::kTagRightCurrent, GameLayer::kTagRightNext, GameLayer::kTagRightAfter, 1};

bool inside(const Rect& box, const Vec2& point) { return box.containsPoint(point); }

}  // namespace

bool GameLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size visible = Global::getVisibleSize();
    vw_ = visible.width;
    vh_ = visible.height;
    w_ = float(int(engine::Director::getInstance()->getDesignResolutionSize().width));
    bottomRowScale_ = BottomRow::scaleFor(vw_);

    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    engine::Array* equipped = profile->getEquipedItems();
    // takeEquippedItems reads entries 0 and 1 of this array without a test of its own, so init has
    // to fail here for any other count.
    if (!equipped || equipped->count() != 2) {
        engine::log("GameLayer: a battle needs two equipped items, the profile has %zu",
                    equipped ? equipped->count() : size_t(0));
        return false;
    }

    resolving_ = false;
    counting_ = false;
    touchInput_ = true;
    lastDamage_ = {};
    layoutHud();
    board_ = ChessBoard::create();
    if (!board_) return false;
    addChild(board_, kZBoard);
    board_->setPosition(0, 0);
    attack_ = profile->getAttackDamage();
    // This has to come before the turn counts below, which read bonus_, and before setupDragIcon,
    // whose queues take their icon order from the two items.
    takeEquippedItems();

    // The passive bonus adds to the profile's value: 20 turns and a bonus of 3 start the battle
    // with 23.
    attackTimesRemain_ = profile->getSpin() + bonus_[PlayerItem::PASSIVE_SPIN];
    spinRecovery_ = profile->getSpinRecover() + bonus_[PlayerItem::PASSIVE_SPIN_RECOVER];
    leftIndex_ = rightIndex_ = 0;
    setupDragIcon();
    totalCombos_ = resolvedTurns_ = 0;
    turnTime_ = kTurnTime;
    countdown_ = 0;
    showTurns();
    return true;
}

void GameLayer::takeEquippedItems() {
    engine::Array* equipped = PlayerInfo::sharedPlayerInfo()->getEquipedItems();
    // The left item is the second one equipped. Each item is usable again for this battle; the
    // layer shows its own copies, so the profile's items stay free for other screens.
    PlayerItem* owned[2] = {dynamic_cast<PlayerItem*>(equipped->objectAtIndex(1)),
                            dynamic_cast<PlayerItem*>(equipped->objectAtIndex(0))};
    bonus_ = {};
    for (int side = 0; side < 2; ++side) {
        PlayerItem* item = owned[side];
        if (!item) continue;
        item->reset();
        PlayerItem* shown = PlayerItem::create(item->getItemData());
        if (!shown) continue;
        shown->setPosition(vw_ / 2 + along(side == 0 ? -kItemDx : kItemDx), kItemY);
        shown->setScale(bottomRowScale_);  // drawn at the row's scale, so it keeps off the edges
        addChild(shown, kZItem);
        BattleRules::addPassiveBonus(bonus_, shown->getPassiveType(), shown->getPassiveValue());
        (side == 0 ? leftItem_ : rightItem_) = shown;
    }
}

void GameLayer::layoutHud() {
    // Beside the board there is no room for the gauge on a narrow phone.
    bar_ = CountdownBar::create();
    bar_->setPosition(CountdownBar::kHomeX, CountdownBar::kHomeY);
    addChild(bar_, kZBar);

    engine::Scale9Sprite* frame =
        engine::Scale9Sprite::createWithSpriteFrameName("blue_frame.png", Rect(100, 100, 10, 10));
    if (frame) {
        frame->setPreferredSize(engine::Size(w_, 877));
        frame->setPosition(w_ / 2, 2048 - 438);
        addChild(frame);
    }

    engine::Sprite* base = BattleSprites::frame("machine2c.png");
    base->setPosition(w_ / 2, base->getContentSize().height / 2);
    addChild(base, 0);

    // The pillars stand at both ends of the machine's span, their tops under the enemy frame.
    const float span = BattleSprites::frame("machine.png")->getContentSize().width;
    engine::Sprite* leftPillar = BattleSprites::frame("machine02.png");
    leftPillar->setAnchorPoint(Vec2(1, 1));
    leftPillar->setPosition(w_ / 2 - span / 2, 2048 - 877);
    addChild(leftPillar);
    engine::Sprite* rightPillar = BattleSprites::frame("machine03.png");
    rightPillar->setAnchorPoint(Vec2(0, 1));
    rightPillar->setPosition(w_ / 2 + span / 2, 2048 - 877);
    addChild(rightPillar);

    engine::Sprite* leftWing = BattleSprites::frame("machine2b.png");
    leftWing->setFlippedX(true);
    leftWing->setPosition(vw_ / 2 - along(kWingDx), 419);
    addChild(leftWing);
    engine::Sprite* rightWing = BattleSprites::frame("machine2b.png");
    rightWing->setPosition(vw_ / 2 + along(kWingDx), 419);
    addChild(rightWing);

    for (float sign : {-1.0f, 1.0f}) {
        for (const Vec2& at :
             {Vec2(vw_ / 2 + along(sign * kNextDx), kNextY), Vec2(vw_ / 2 + along(sign * kAfterDx), kAfterY)}) {
            engine::Sprite* slot = BattleSprites::frame("machine2e.png");
            slot->setPosition(at);
            slot->setScale(kSlotScale * bottomRowScale_);
            addChild(slot, kZQueueIcon - 1);
        }
    }

    engine::TouchGroup* lights = engine::TouchGroup::create();
    addChild(lights, 0, kTagMachineLights);
    if (engine::Widget* widget = engine::WidgetReader::widgetFromFile("machine_1.json")) {
        widget->setPosition(vw_ / 2 - widget->getContentSize().width / 2 + 182, vh_ - 1120);
        lights->addWidget(widget);
        if (engine::WidgetAction* action = widget->getAction("Animation0")) {
            action->setLoop(true);
            action->play();
        }
    }
}

// There is no parent during init and possibly another kind of parent later, so callers have to
// test the result for null.
GameSceneTTT* GameLayer::scene() const { return dynamic_cast<GameSceneTTT*>(getParent()); }

void GameLayer::onEnter() {
    Layer::onEnter();
    // Registered on entering and removed in onExit, so a notification cannot reach the layer while
    // it is off the stage or after it is gone.
    engine::NotificationCenter::getInstance()->addObserver(this, &GameLayer::onComeToForeground,
                                                           Notifications::kComeToForeground);
}

void GameLayer::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

// --- Turns label -----------------------------------------------------------------------------

engine::Label* GameLayer::getTurnsLabel() const { return dynamic_cast<engine::Label*>(getChildByTag(kTagTurnsLabel)); }

void GameLayer::showTurns() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", attackTimesRemain_);
    engine::Label* label = getTurnsLabel();
    if (!label) {
        // The turns left, named, between the items: light on the machine's dark plate, the last
        // turn in the warning colour.
        label = Global::createDigitLabel(text, kTurnsFontSize);
        if (!label) return;
        label->enableStroke(engine::Color3B{20, 16, 40}, 6);
        label->setPosition(vw_ / 2, kTurnsY);
        addChild(label, kZTurnsLabel, kTagTurnsLabel);
        if (engine::Label* word = Global::createLabel(StaticData::stringFromKey(kTurnsWordKey), kTurnsWordSize)) {
            word->enableStroke(engine::Color3B{20, 16, 40}, 4);
            word->setPosition(vw_ / 2, kTurnsWordY);
            Global::fitLabelToWidth(word, kTurnsWidth);
            addChild(word, kZTurnsLabel, kTagTurnsWord);
        }
    }
    label->setString(text);
    label->setColor(attackTimesRemain_ <= 1 ? engine::Color3B{255, 90, 70} : engine::Color3B{255, 255, 255});
}

void GameLayer::updateRemainAttTime(int turns) {
    attackTimesRemain_ = turns;
    showTurns();
}

void GameLayer::onComeToForeground(engine::Ref*) {
    engine::log("come to foreground");
    // The labels' glyphs may have gone with the graphics context; they are made anew.
    removeChildByTag(kTagTurnsLabel);
    removeChildByTag(kTagTurnsWord);
    showTurns();
    // Back from the background the battle waits in the pause menu, unless another layer stands
    // on top: the battle stays as that layer holds it (a popup, the result), and on a tutorial
    // stage the tutorial keeps leading.
    GameSceneTTT* battle = scene();
    if (!battle || battle->getOutcome() != GameSceneTTT::Outcome::Fighting) return;
    if (!engine::Director::getInstance()->getModalStack().empty()) return;
    if (PanelLayer* panel = battle->getPanelLayer()) panel->pauseBattle();
}

// --- Queues ----------------------------------------------------------------------------------

ItemNode* GameLayer::queueIcon(int tag) const { return dynamic_cast<ItemNode*>(getChildByTag(tag)); }

void GameLayer::setupDragIcon() {
    engine::log("leftItemIndex %u, rightItemIndex %u", leftIndex_, rightIndex_);
    fillSide(true);
    fillSide(false);
}

void GameLayer::fillSide(bool left) {
    const Side& side = left ? kLeft : kRight;
    unsigned& counter = left ? leftIndex_ : rightIndex_;
    PlayerItem* item = (left ? leftItem_ : rightItem_).get();
    if (counter > kQueueRestart) counter = 0;
    if (queueIcon(side.currentTag)) return;
    const std::array<int, kSlotCount>* order = item ? item->getSlotOrder() : nullptr;
    auto typeAt = [order](unsigned position) { return order ? (*order)[position % kSlotCount] : 0; };
    auto make = [this](int type, const Vec2& at, float scale, int tag) {
        ItemNode* icon = ChessData::generateItemNodeByTypeIndex(type);
        if (!icon) return;
        icon->setPosition(at);
        icon->setScale(scale);
        addChild(icon, kZQueueIcon, tag);
    };
    const float cx = vw_ / 2;
    // The icons shrink with the row on a narrow screen, so they keep apart there too.
    const float waitingScale = kQueueScale * bottomRowScale_;

    // Each waiting icon moves up one place, a new one dropping into the after place. Each move
    // goes to the place the layout gives, whatever the icon's position when it starts (a move cut
    // short by a quick drop, or a reset during one, never leaves it off its place).
    auto moveTo = [](ItemNode* icon, const Vec2& place) {
        icon->stopActionByTag(kQueueMoveTag);
        engine::Action* move = engine::MoveTo::create(kQueueMoveSeconds, place);
        move->setTag(kQueueMoveTag);
        icon->runAction(move);
    };
    if (ItemNode* next = queueIcon(side.nextTag)) {
        next->setScale(bottomRowScale_);
        next->setTag(side.currentTag);
        moveTo(next, Vec2(cx + along(side.sign * kCurrentDx), kCurrentY));
    } else {
        make(typeAt(counter + 1), Vec2(cx + along(side.sign * kNextDx), kNextY), waitingScale, side.nextTag);
    }
    if (ItemNode* after = queueIcon(side.afterTag)) {
        after->setTag(side.nextTag);
        moveTo(after, Vec2(cx + along(side.sign * kNextDx), kNextY));
    } else {
        make(typeAt(counter), Vec2(cx + along(side.sign * kCurrentDx), kCurrentY), bottomRowScale_, side.currentTag);
    }
    make(typeAt(counter + 2), Vec2(cx + along(side.sign * kAfterDx), kAfterY + kAfterDrop), waitingScale,
         side.afterTag);
    if (ItemNode* entering = queueIcon(side.afterTag))
        moveTo(entering, Vec2(cx + along(side.sign * kAfterDx), kAfterY));
    ++counter;
}

void GameLayer::resetDragIcon() {
    draggedSide_ = DRAG_NONE;
    // A drag cut short (the countdown ended under the finger) must not drop on a later tap.
    dragging_ = false;
    const float cx = vw_ / 2;
    if (ItemNode* left = queueIcon(kTagLeftCurrent)) {
        left->stopActionByTag(kQueueMoveTag);
        left->setScale(bottomRowScale_);
        left->setPosition(cx - along(kCurrentDx), kCurrentY);
    }
    if (ItemNode* right = queueIcon(kTagRightCurrent)) {
        right->stopActionByTag(kQueueMoveTag);
        right->setScale(bottomRowScale_);
        right->setPosition(cx + along(kCurrentDx), kCurrentY);
    }
}

// --- Touches ---------------------------------------------------------------------------------

bool GameLayer::battleIsOver() const {
    GameSceneTTT* battle = scene();
    // Without a battle scene as parent the battle does not count as over, so touches are still
    // handled.
    return battle && battle->getOutcome() != GameSceneTTT::Outcome::Fighting;
}

void GameLayer::onTouchStart(engine::Touch* touch) {
    if (resolving_) {
        engine::log("still in animation return");
        return;
    }
    // Lost (until a revive) or won: the board takes no more turns.
    if (battleIsOver()) return;
    const Vec2 at = touch->getLocation();
    // Kept for onTouchEnd, where an item is used if the press and the release are both inside its
    // box.
    touchStart_ = at;
    const float y = std::trunc(at.y);
    if (y >= kBoardAreaBottom && y <= kBoardAreaTop) {
        // The last test holds once a tick has taken time off, so a tap in the instant after the
        // drop is ignored. The first tap on the board starts the blinking as a prompt and the
        // second ends the countdown early.
        if (counting_ && countdown_ > 0 && countdown_ < countdownLength_) {
            if (boardTaps_ == 0) {
                board_->blinkAndShow(true);
                engine::log("go blink");
            } else {
                board_->blinkAndShow(false);
                // The turn is not resolved from here: the next countdownTick finds 0 and does it,
                // so both endings take the same path.
                countdown_ = 0;
            }
            ++boardTaps_;
        }
        // A touch on the board ends here and cannot pick up a queue icon.
        return;
    }
    draggedSide_ = DRAG_NONE;
    ItemNode* left = queueIcon(kTagLeftCurrent);
    if (!left) return;
    const engine::Size size = left->getContentSize();
    const float cx = vw_ / 2;
    // The box begins at the icon's lower left corner and reaches 50 units past its right edge and
    // 100 past its top. An icon 200 units tall, centred at y 150, can be picked up from y 50 to
    // 350. The left icon's size serves both boxes.
    const Rect leftBox(cx - along(kCurrentDx) - size.width / 2, kCurrentY - size.height / 2, size.width + 50,
                       size.height + 100);
    const Rect rightBox(cx + along(kCurrentDx) - size.width / 2, kCurrentY - size.height / 2, size.width + 50,
                        size.height + 100);
    if (inside(leftBox, at)) {
        draggedSide_ = DRAG_LEFT;
        left->setScale(kDraggedScale);
        engine::log("left click %u", leftIndex_);
    } else if (inside(rightBox, at)) {
        if (ItemNode* right = queueIcon(kTagRightCurrent)) {
            draggedSide_ = DRAG_RIGHT;
            right->setScale(kDraggedScale);
            engine::log("right click %u", rightIndex_);
        }
    }
}

void GameLayer::onTouchMove(engine::Touch* touch) {
    if (resolving_ || battleIsOver()) return;
    if (draggedSide_ == DRAG_NONE) return;
    // Set by movement, not by the press, so a plain tap on an icon reaches onTouchEnd as no drag
    // and the icon just goes back.
    dragging_ = true;
    if (ItemNode* icon = queueIcon(draggedSide_ == DRAG_LEFT ? kTagLeftCurrent : kTagRightCurrent))
        icon->setPosition(touch->getLocation());
}

void GameLayer::onTouchEnd(engine::Touch* touch) {
    if (resolving_ || battleIsOver()) return;
    const Vec2 at = touch->getLocation();
    // Items can be used between countdowns; while one runs, a tap on them does nothing.
    if (counting_) {
        engine::log("not detect item");
    } else {
        engine::log("detecting item");
        const float cx = vw_ / 2;
        const Rect leftItemBox(cx - along(kItemDx) - kItemBox / 2, kItemBoxY, kItemBox, kItemBox);
        const Rect rightItemBox(cx + along(kItemDx) - kItemBox / 2, kItemBoxY, kItemBox, kItemBox);
        if (inside(leftItemBox, touchStart_) && inside(leftItemBox, at)) {
            engine::log("item 1 touched");
            useActiveItem(0);
        } else if (inside(rightItemBox, touchStart_) && inside(rightItemBox, at)) {
            engine::log("item 2 touched");
            useActiveItem(1);
        }
    }
    if (!dragging_) {
        resetDragIcon();
        return;
    }
    engine::log("Is Dragin, set false");
    dragging_ = false;
    ItemNode* icon = queueIcon(draggedSide_ == DRAG_LEFT ? kTagLeftCurrent : kTagRightCurrent);
    int nextStep = -1;
    // nextStep stays -1 unless a tutorial drop step is showing, and the tutorial moves on only if
    // putChess then accepts the icon.
    const Vec2 dropAt = tutorialDropPoint(at, nextStep);
    if (icon && board_->putChess(dropAt, icon)) {
        if (nextStep >= 0) moveTutorialTo(nextStep);
        // The first icon placed in a turn starts the countdown. Further drops while it runs use
        // the time that is left and do not restart it.
        if (countdown_ <= 0) {
            // Extra time from an item lengthens this countdown as well as the gauge's.
            countdownLength_ = turnTime_ + float(bar_->getExtraTime());
            // The extra seconds have to be read before startCountTime, because the gauge's
            // startCounting sets them back to 0.
            countdown_ = countdownLength_;
            startCountTime();
        }
        // The placed icon has left this layer, so its current slot is empty and that queue moves
        // up.
        setupDragIcon();
    } else {
        resetDragIcon();
    }
    draggedSide_ = DRAG_NONE;
    const float cx = vw_ / 2;
    if (leftItem_) leftItem_->setPosition(cx - along(kItemDx), kItemY);
    if (rightItem_) rightItem_->setPosition(cx + along(kItemDx), kItemY);
}

int GameLayer::readTutorialStep() {
    GameSceneTTT* battle = scene();
    TutorialLayer* overlay = battle ? battle->getTutorialLayer() : nullptr;
    // Without an overlay the step is -1, which equals none of the step constants, so the tutorial
    // branches are skipped.
    tutorialIndex_ = overlay ? overlay->getCurrentTutorialIndex() : -1;
    return tutorialIndex_;
}

void GameLayer::moveTutorialTo(int step, float piecesDelay) {
    GameSceneTTT* battle = scene();
    if (TutorialLayer* overlay = battle ? battle->getTutorialLayer() : nullptr)
        overlay->setCurrentTutorialByIndex(step, piecesDelay);
    tutorialIndex_ = step;
}

// The tutorial's drop steps put the icon on the cell their finger shows, wherever it was let
// go; the step moves on only once the drop is made.
Vec2 GameLayer::tutorialDropPoint(const Vec2& touched, int& nextStep) {
    nextStep = -1;
    if (!isTutorial_) return touched;
    const int step = readTutorialStep();
    const int cell = TutorialData::dropCellOf(step);
    if (cell < 0) return touched;
    nextStep = step == kStepFirstDrop ? kStepFirstCountdown : kStepAfterSecondDrop;
    return board_->getCellPosition(cell);
}

// --- Countdown and resolution ----------------------------------------------------------------

void GameLayer::startCountTime() {
    counting_ = true;
    schedule([this](float dt) { countdownTick(dt); }, kCountdownInterval, kCountdownKey);
    // The gauge runs its own animation and does not read countdown_. Its length, kTurnSeconds plus
    // the extra time, has to be kept equal to turnTime_ plus the same extra time, or the tube and
    // the real end of the turn drift apart.
    bar_->startCounting();
}

void GameLayer::stopCountTime() {
    counting_ = false;
    unschedule(kCountdownKey);
}

void GameLayer::countdownTick(float dt) {
    // A value already set to 0 by the second board tap is not reduced further and falls through to
    // the resolution.
    if (countdown_ > 0) countdown_ -= dt;
    if (countdown_ > 0) return;
    // Unscheduling comes first, so no later tick can resolve the same turn again. resetDragIcon
    // then takes an icon back from under the finger before the board is read.
    stopCountTime();
    resetDragIcon();
    calCurrentReslut();
}

void GameLayer::calCurrentReslut() {
    resolving_ = true;
    const std::vector<int> results = board_->getResult();
    BattleRules::LineResults lines{};
    for (size_t line = 0; line < lines.size() && line < results.size(); ++line) lines[line] = results[line];
    GameSceneTTT* battle = scene();
    if (battle && battle->getAnimationLayer()) battle->getAnimationLayer()->playAnimation(lines);

    const BattleRules::TurnDamage turn =
        BattleRules::computeTurnDamage(lines, weakness_, attack_, bonus_, spinRecovery_);
    updateRemainAttTime(attackTimesRemain_ + turn.regainedTurns);
    lastDamage_ = turn.damage;
    totalCombos_ += turn.combos;
    resolvedTurns_ += 1;

    auto toggle = [this] { toggleTouchEnable(); };
    const BattleRules::DamageVector damage = turn.damage;
    runAction(engine::Sequence::create(
        engine::CallFunc::create(toggle), engine::DelayTime::create(turn.combos * double(AnimationLayer::kLineStep)),
        engine::CallFunc::create([this, damage] {
            if (GameSceneTTT* owner = scene()) owner->hitEnemyWithSeparatedDamage(this, damage);
        }),
        engine::CallFunc::create([this] { resolving_ = false; }), engine::CallFunc::create([this] { board_->reset(); }),
        engine::CallFunc::create([this] { doTutorial(); }), engine::CallFunc::create(toggle)));

    bar_->reset();
    boardTaps_ = 0;
    updateRemainAttTime(attackTimesRemain_ - 1);
    if (battle) battle->closeFirstBattleHint();
    if (isTutorial_) {
        // The turn fires: the text shown during the countdown gives way to the lines and the hit,
        // and the next step speaks once the hit's burst and damage have gone.
        if (battle && battle->getTutorialLayer()) battle->getTutorialLayer()->closeSpeechBox();
        if (readTutorialStep() == kStepFirstCountdown)
            moveTutorialTo(kStepResolved, turn.combos * AnimationLayer::kLineStep + kHitEffectsSeconds);
    }
    board_->turnStart();
}

void GameLayer::doTutorial() {
    if (!isTutorial_ || readTutorialStep() != kStepAfterSecondDrop) return;
    // A hit that ended the battle leaves the step to the result.
    GameSceneTTT* battle = scene();
    if (battle && battle->getEnemyLayer() && battle->getEnemyLayer()->isAllKilled()) return;
    moveTutorialTo(kStepAfterDamage, kHitEffectsSeconds);
}

// --- Items -----------------------------------------------------------------------------------

void GameLayer::useActiveItem(int side) {
    PlayerItem* item = side == 0 ? leftItem_.get() : rightItem_.get();
    if (!item || !item->getUseable()) return;
    GameSceneTTT* battle = scene();
    if (battle && battle->getStageId() <= GameSceneTTT::kLastReportedItemStage)
        Ovantis::logEvent("activate_item", item->getItemId());
    item->setUsed();
    if (ItemActivePopup* banner = ItemActivePopup::create(item)) addChild(banner, kZItemBanner);
    // The next step speaks once the item's banner and its hit have played.
    if (isTutorial_ && side == 0 && readTutorialStep() == kStepUseItem)
        moveTutorialTo(kStepAfterItem, std::max(ItemActivePopup::kSeconds, kHitEffectsSeconds));

    const int type = item->getActiveType();
    const int value = item->getActiveValue();
    engine::log("getActiveType is :%d", type);
    if (BattleRules::activeDamageSlot(type) != 0) {
        const BattleRules::DamageVector damage = BattleRules::computeActiveDamage(type, value, attack_, weakness_);
        if (battle) battle->hitEnemyWithSeparatedDamage(this, damage);
        return;
    }
    int weakness = -1;
    switch (type) {
        case PlayerItem::ACTIVE_WEAK_LIGHTING: weakness = BattleRules::ICON_LIGHTING; break;
        case PlayerItem::ACTIVE_WEAK_EARTH: weakness = BattleRules::ICON_EARTH; break;
        case PlayerItem::ACTIVE_WEAK_WIND: weakness = BattleRules::ICON_WIND; break;
        case PlayerItem::ACTIVE_WEAK_FIRE: weakness = BattleRules::ICON_FIRE; break;
        case PlayerItem::ACTIVE_WEAK_WATER: weakness = BattleRules::ICON_WATER; break;
        case PlayerItem::ACTIVE_NUDGE: bar_->setExtraTime(value); return;
        default: return;
    }
    setCurrentWeakNess(weakness);
    if (battle && battle->getEnemyLayer()) battle->getEnemyLayer()->updateCurrentEnemeyWeakness(weakness);
}

// --- Touch input and score -------------------------------------------------------------------

void GameLayer::toggleTouchEnable() {
    // The flag flips even while the battle is paused, but the touch layer is then left alone, so a
    // resolution that ends during a pause does not switch its touches back on.
    touchInput_ = !touchInput_;
    GameSceneTTT* battle = scene();
    if (battle && battle->getNewTouchLayer() && !battle->isPaused())
        battle->getNewTouchLayer()->setTouchEnabled(touchInput_);
}

int GameLayer::getTotalScore() const {
    engine::log("total combos : %d totalrounds: %d", totalCombos_, resolvedTurns_);
    // Both totals grow once per resolved turn in calCurrentReslut; damage from active items adds
    // to neither.
    return BattleRules::battleScore(totalCombos_, resolvedTurns_);
}

void GameLayer::describe(engine::NodeDump& dump) const {
    Layer::describe(dump);
    dump.field("turnsRemain", attackTimesRemain_);
    dump.field("weakness", weakness_);
    dump.field("countdown", double(countdown_));
    dump.field("counting", counting_);
    dump.field("resolving", resolving_);
    dump.field("touchInput", touchInput_);
    dump.field("boardTaps", boardTaps_);
    dump.field("totalCombos", totalCombos_);
    dump.field("resolvedTurns", resolvedTurns_);
    dump.field("score", BattleRules::battleScore(totalCombos_, resolvedTurns_));
}
