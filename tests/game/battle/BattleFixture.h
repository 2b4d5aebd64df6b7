// Shared set-up of the battle tests: the whole-screen fixture (generated resources, real data
// tables, fresh profile and settings, a 720 x 1280 phone: 1152 x 2048 design units, centre x
// 576), a player past the tutorial, the recording audio backend and a fixed random seed. Tests
// add stages of their own (a layout and a wave of enemies), enter the battle through the
// screen registry as the mission list does, and play it with touches at design points.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "app/GameRandom.h"
#include "app/Global.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "battle/AnimationLayer.h"
#include "battle/BackgroundLayer.h"
#include "battle/ChessBoard.h"
#include "battle/CountdownBar.h"
#include "battle/Enemy.h"
#include "battle/GameLayer.h"
#include "battle/GameSceneTTT.h"
#include "battle/NewEnemyLayer.h"
#include "battle/NewTouchLayer.h"
#include "battle/PanelLayer.h"
#include "tutorial/TutorialLayer.h"
#include "data/EnemyData.h"
#include "data/StageData.h"
#include "engine/audio/AudioEngine.h"
#include "engine/nodes/Label.h"
#include "fixtures/ScreenFixture.h"

namespace battletest {

constexpr float kCx = 576;
// Where a player grabs the two current queue icons.
const engine::Vec2 kLeftIcon(kCx - 125, 150);
const engine::Vec2 kRightIcon(kCx + 125, 150);
// Inside the two item boxes.
const engine::Vec2 kLeftItem(kCx - 455, 324);
const engine::Vec2 kRightItem(kCx + 455, 324);
// A point of the board area: a touch there taps the board.
const engine::Vec2 kBoardTap(kCx, 950);

struct Foe {
    int hp;
    int weakness = 0;
    int image = 1;
};

enum { LEFT = 0, RIGHT = 1 };

class BattleTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::AudioEngine::useNull();
        engine::UserDefault::getInstance()->setBoolForKey(SettingsKeys::kIsNewUser, false);
        // A player past the first battle after the tutorial, whose hint was given then.
        engine::UserDefault::getInstance()->setBoolForKey(SettingsKeys::kFirstBattleHintShown, true);
        PlayerInfo::hardMode = false;
        GameRandom::seed(7);
    }
    void TearDown() override {
        PlayerInfo::hardMode = false;
        ScreenTest::TearDown();
    }

    // A normal stage of its own: a board layout and enemies listed first met first.
    int addStage(const std::vector<int>& layout, const std::vector<Foe>& foes, int backdrop = 1) {
        const int id = nextStageId_++;
        StageData* stage = StageData::create();
        stage->setStageId(id);
        stage->setStageName("mission_test");
        stage->setBackGround(backdrop);
        for (int cell = 0; cell < 9 && cell < int(layout.size()); ++cell) stage->setChessCell(cell, layout[cell]);
        // The tables list the last enemy met first.
        for (auto foe = foes.rbegin(); foe != foes.rend(); ++foe) {
            EnemyData* enemy = EnemyData::create();
            enemy->setEnemyId(900 + int(foe - foes.rbegin()));
            enemy->setImgId(foe->image);
            enemy->setMaxHp(foe->hp);
            enemy->setWeaknessType(foe->weakness);
            stage->addEnemy(enemy);
        }
        GameData::stageDataMap1[id] = stage;
        return id;
    }

    // Enters the battle of `stageId` the way the mission list does.
    GameSceneTTT* start(int stageId) {
        Global::nextLevel = stageId;
        EXPECT_TRUE(Screens::show(ScreenId::Battle));
        frame();
        battle = dynamic_cast<GameSceneTTT*>(running());
        return battle;
    }

    GameLayer* play() const { return battle->getGameLayer(); }
    ChessBoard* board() const { return play()->getChessBoard(); }
    NewEnemyLayer* wave() const { return battle->getEnemyLayer(); }
    Enemy* enemy() const { return wave()->getCurrenetEnemy(); }
    engine::Vec2 cell(int n) const { return board()->getCellPosition(n); }

    static void touchMove(engine::Vec2 at) { director()->getTouchDispatcher().touchMoved(1, at); }
    // Drags a side's current queue icon onto a point.
    static void dragTo(int side, engine::Vec2 to) {
        const engine::Vec2 from = side == LEFT ? kLeftIcon : kRightIcon;
        touchDown(from);
        touchMove((from + to) * 0.5f);
        touchMove(to);
        touchUp(to);
        frame();
    }
    void drop(int side, int cellNumber) { dragTo(side, cell(cellNumber)); }
    // The icon type a side would drop now.
    int currentType(int side) const {
        auto* icon = dynamic_cast<ItemNode*>(
            play()->getChildByTag(side == LEFT ? GameLayer::kTagLeftCurrent : GameLayer::kTagRightCurrent));
        return icon ? icon->getItemType() : -1;
    }
    // Lets the turn resolve and every effect of it end.
    void resolveTurn() { seconds(7.5); }

    // The texts of the damage numbers on the enemy layer.
    std::vector<std::string> damageNumbers() const {
        std::vector<std::string> texts;
        for (engine::Node* child : wave()->getChildren())
            if (child->getLocalZOrder() == NewEnemyLayer::kZDamageNumber)
                if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        return texts;
    }

    // The analytics events handed to the host, as "name=value".
    std::vector<std::string> loggedEvents() const {
        std::vector<std::string> events;
        for (const auto& call : host_->calls()) {
            if (call.key.method != "logEvent" || call.args.empty()) continue;
            std::string event = std::get<std::string>(call.args[0]);
            if (call.args.size() > 1) event += "=" + std::get<std::string>(call.args[1]);
            events.push_back(event);
        }
        return events;
    }

    GameSceneTTT* battle = nullptr;
    int nextStageId_ = 9001;
};

}  // namespace battletest
