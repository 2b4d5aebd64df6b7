// RankingLayer2: layout, the request for the best five and the rows.
#include "online/RankingLayer2.h"

#include <cstdio>

#include "GameDatas.h"
#include "app/Global.h"
#include "app/Notifications.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Armature.h"
#include "engine/ui/Menu.h"
#include "online/LeaderboardHelper.h"
#include "online/LeaderboardScreens.h"
#include "online/OVCSResponse.h"

// Shows a stage's best scores as a modal overlay of five text rows. initWithStage builds the
// board, title and exit button and starts observing the high-score notification; onEnter then
// plays the opening animation and asks the leaderboard for the scores. The answer comes back
// through onHighScore, which reduces it to an array, and updateRank draws the rows from that. The
// observer has to be in place before the request goes out, and onExit removes it again.
RankingLayer2* RankingLayer2::create(int stageId, const std::string& missionName, bool hard) {
    auto* layer = new RankingLayer2();
    return engine::createWithInit(layer, layer->initWithStage(stageId, missionName, hard));
}

bool RankingLayer2::initWithStage(int stageId, const std::string& missionName, bool hard) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, LeaderboardScreens::kOverlayOpacity))) return false;
    stageId_ = stageId;
    hard_ = hard;
    const engine::Size visible = Global::getVisibleSize();
    setContentSize(engine::Size(visible.width, 1300));
    setKeypadEnabled(true);
    setModal(true);
    // With onTouchBegan returning true and swallowing on, touches that reach this layer stop here
    // instead of going on to the screen below.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    Global::loadGameSprite(this);

    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("ranking.ExportJson");
    // The board may fail to load. The layer then still works, since onEnter looks it up by tag and
    // tests the result before playing the animation.
    if (engine::Armature* board = engine::Armature::create("ranking")) {
        board->setPosition(engine::Vec2(visible.width / 2, 400));
        addChild(board, 100, kArmatureTag);
    }
    if (engine::Label* title = Global::createLabel(missionName, 120)) {
        title->setAnchorPoint(engine::Vec2(0, 0.5f));
        title->setPosition(engine::Vec2(50, 1200));
        // The title starts at x = 50 with its left edge as anchor, so a width limit of
        // visible.width - 100 leaves 50 free on the right as well.
        Global::fitLabelToWidth(title, visible.width - 100);
        addChild(title, 50, kTitleTag);
    }
    if (auto* exit = Global::createPictureButton("buttom_exit.png", [this](engine::Ref*) { close(); })) {
        exit->setPosition(engine::Vec2(visible.width - 100, 100));
        engine::Menu* menu = engine::Menu::createWithItems({exit});
        menu->setPosition(engine::Vec2());
        menu->setTouchPriority(kTouchPriority);
        addChild(menu, 200);
    }
    engine::NotificationCenter::getInstance()->addObserver(this, &RankingLayer2::onHighScore,
                                                           Notifications::kLeaderboardHighScore);
    return true;
}

void RankingLayer2::onEnter() {
    engine::LayerColor::onEnter();
    LeaderboardScreens::slideTitleIn(getChildByTag(kTitleTag), 0.2f);
    // The board's animation starts 0.2 seconds after entry. Being an action of this layer, the
    // callback can use this.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2), engine::CallFunc::create([this] {
                                           if (auto* board =
                                                   dynamic_cast<engine::Armature*>(getChildByTag(kArmatureTag)))
                                               board->getAnimation()->play("Animation1");
                                       })));
    Ovantis::LeaderboardHelper::sharedHelper(LeaderboardScreens::kGameCode)
        ->getHighScore(LeaderboardScreens::leaderboardName(stageId_, hard_), kRows, true, nullptr, "");
    // Global flag, not a member: it is raised while the layer is on stage and lowered in onExit. A
    // new way of taking the layer down must still pass through onExit, or the flag stays set.
    GameData::bExitBlock = true;
}

void RankingLayer2::onExit() {
    // Ends the observation begun in initWithStage, so an answer that arrives after closing isn't
    // delivered to a layer that has gone.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    GameData::bExitBlock = false;
    engine::LayerColor::onExit();
}

void RankingLayer2::onHighScore(engine::Ref* object) {
    auto* response = dynamic_cast<Ovantis::OVCSResponse*>(object);
    engine::Ref* ranks = response ? response->getData() : nullptr;
    // A failed request, an object of another type and a response without data all end up here. An
    // empty array takes their place, so updateRank still draws its five rows.
    if (!dynamic_cast<engine::Array*>(ranks)) {
        engine::log("array is null");
        ranks = engine::Array::create();
    }
    updateRank(ranks);
}

// Can be called again at any time: each row is found by its tag and removed before the new label
// is added, so rows are replaced and don't pile up.
void RankingLayer2::updateRank(engine::Ref* object) {
    auto* ranks = dynamic_cast<engine::Array*>(object);
    // Left edge of the rows, a little right of the middle. On a screen 1080 wide x is 610, which
    // leaves 1080 - 610 - 30 = 440 for a row's text.
    const float x = Global::getVisibleSize().width / 2 + 70;
    for (int row = 1; row <= kRows; ++row) {
        if (engine::Node* old = getChildByTag(kRowTagBase + row)) old->removeFromParentAndCleanup(true);
        // A missing or foreign element makes the cast null, and a null rank selects the "N/A"
        // text.
        auto* rank = ranks ? dynamic_cast<Ovantis::Rank*>(ranks->objectAtIndex(row - 1)) : nullptr;
        // snprintf cuts longer text to 199 characters and a terminator, so a very long name can't
        // overrun the buffer.
        char text[200];
        if (rank)
            std::snprintf(text, sizeof text, "%d.%s %d", row, rank->getDisplayName().c_str(), rank->getScore());
        else
            std::snprintf(text, sizeof text, "%d.  --- N/A ---", row);
        engine::Label* label = Global::createLabel(text, 80);
        if (!label) continue;
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        // A long name with a long score would run off the screen: the row shrinks to fit.
        Global::fitLabelToWidth(label, Global::getVisibleSize().width - x - kRowMargin);
        // Rows go down the screen in steps of 145: row 1 at y = 775, row 2 at 630, row 5 at 195.
        label->setPosition(engine::Vec2(x, kFirstRowY - kRowStep * (row - 1)));
        label->setRotation(kRowRotation);
        // Tags run from 500 to 504, clear of the title's 210 and the board's 100. The removal at
        // the top of the loop depends on the same formula.
        addChild(label, 100, kRowTagBase + row);
    }
}

void RankingLayer2::close() { removeFromParentAndCleanup(true); }
