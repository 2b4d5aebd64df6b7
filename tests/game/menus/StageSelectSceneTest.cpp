// The hub driven as a player drives it: which rows each mode lists, what a touch on a row does
// (confirmation, refill offer, the new player's shortcut), paying for a start once, the banner
// and the counted ads before battles, the daily bonus counter across days, the promotion once a
// run, the mode buttons and the rewarded video.
#include <gtest/gtest.h>

#include <climits>

#include <string>
#include <vector>

#include "GameDatas.h"
#include "app/CocoaPopupLayer.h"
#include "app/ConfirmPopupLayer.h"
#include "app/HostBridge.h"
#include "app/MessagePopupLayer.h"
#include "app/Notifications.h"
#include "app/PictureWords.h"
#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "data/StageData.h"
#include "engine/base/Values.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/ui/Menu.h"
#include "game/menus/MenuFixture.h"
#include "menus/MissionTableCellLayer.h"
#include "menus/MissionTableLayer.h"
#include "menus/PlayerBarLayer.h"
#include "menus/StageSelectScene.h"
#include "shop/DailyBonusPopupLayer.h"
#include "shop/PromotionLayer.h"
#include "tutorial/TutorialLayer.h"

namespace {

class StageSelectSceneTest : public menutest::MenuSceneTest {
protected:
    // A returning player: tutorial done, a bonus already taken today.
    void returningPlayer(int normalReached, int hardReached) {
        storeBool(SettingsKeys::kIsNewUser, false);
        store(SettingsKeys::kStageNumber, normalReached);
        store(SettingsKeys::kStageNumber2, hardReached);
        store(SettingsKeys::kLastLoginBonusTime, static_cast<int>(menutest::kNoon));
        PlayerInfo::purgeSharedPlayerInfo();
    }
    StageSelectScene* show() {
        EXPECT_TRUE(Screens::show(ScreenId::StageSelect));
        frame();
        return dynamic_cast<StageSelectScene*>(scene());
    }
    static MissionTableLayer* list(bool hard) {
        auto* hub = dynamic_cast<StageSelectScene*>(scene());
        return hub ? hub->getList(hard) : nullptr;
    }
    static std::vector<int> stageIds(MissionTableLayer* l) {
        std::vector<int> ids;
        for (long i = 0; i < l->rowCount(); ++i) ids.push_back(l->stageAt(i)->getStageId());
        return ids;
    }
    static MissionTableCellLayer* row(MissionTableLayer* l, long idx) {
        engine::TableViewCell* cell = l->getTableView()->cellAtIndex(idx);
        return cell ? dynamic_cast<MissionTableCellLayer*>(cell->getChildByTag(MissionTableLayer::kCellContentTag))
                    : nullptr;
    }
    // Touches a row on its left half, away from the ranking button, and reads the question it
    // opens (a tap as quick as a double tap's second one would not reach it).
    void touchRow(MissionTableLayer* l, long idx) {
        MissionTableCellLayer* r = row(l, idx);
        ASSERT_NE(r, nullptr) << "row " << idx << " is not on screen";
        const engine::Rect box = r->getBox()->getWorldBoundingBox();
        tap(box.minX() + box.size.width * 0.3f, box.midY());
        run(engine::TouchDispatcher::kRepeatTapSeconds + 0.1);
    }
    void pressYes(MissionTableLayer* l) {
        auto* confirm = dynamic_cast<ConfirmPopupLayer*>(l->getPopup());
        ASSERT_NE(confirm, nullptr);
        tap(confirm->getPositiveButton());
    }
    int fullScreenAds() const { return hostCalls("showFullScreenAds"); }
    std::vector<std::string> loggedEvents() const {
        std::vector<std::string> events;
        for (const auto& call : host_->foundCalls())
            if (call.key.method == "logEvent" && call.args.size() == 2)
                events.push_back(std::get<std::string>(call.args[0]) + " " + std::get<std::string>(call.args[1]));
        return events;
    }
};

// Nothing is stored before show(), so both lists are built from the default profile. Row 0 is a
// real cell that is merely invisible, which is why it is checked for existence first.
TEST_F(StageSelectSceneTest, AFreshProfileListsOnlyStageOneAboveTheEmptyRowInEachMode) {
    show();
    for (bool hard : {false, true}) {
        MissionTableLayer* l = list(hard);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(stageIds(l), (std::vector<int>{0, 1})) << hard;
    }
    MissionTableCellLayer* empty = row(list(false), 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->isVisible());
    ASSERT_NE(row(list(false), 1), nullptr);
    EXPECT_TRUE(row(list(false), 1)->isVisible());
    EXPECT_TRUE(list(false)->isVisible());
    EXPECT_FALSE(list(true)->isVisible());
}

TEST_F(StageSelectSceneTest, ReachingAStageListsEveryStageUpToTheNextInItsOwnMode) {
    returningPlayer(5, 2);
    show();
    // Reaching stage 5 gives seven rows: the empty one, the five cleared stages and stage 6 as the
    // next to play.
    EXPECT_EQ(stageIds(list(false)), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(stageIds(list(true)), (std::vector<int>{0, 1, 2, 3}));
    // Cleared rows carry the stamp, the next stage does not; normal stamps are red, hard ones white.
    auto stamp = [](MissionTableCellLayer* r) {
        // Every row asked here must own a stamp node, cleared or not: the callers use the result
        // without a null check and tell the rows apart by visibility alone.
        return r->getBox()->getChildByTag(MissionTableCellLayer::kClearStampTag);
    };
    ASSERT_NE(row(list(false), 5), nullptr);
    EXPECT_TRUE(stamp(row(list(false), 5))->isVisible());
    EXPECT_FALSE(stamp(row(list(false), 6))->isVisible());
    EXPECT_EQ(stamp(row(list(false), 5))->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(stamp(row(list(true), 2))->getColor(), engine::Color3B::white());
}

// On every phone shape: a cleared row's stamp keeps off its name (a long one shrinks), the crown
// stands inside its own row and on the screen, a row without a crown stands centred in the list,
// and the version label keeps off the mode tabs.
TEST_F(StageSelectSceneTest, RowsStampsCrownsAndTheVersionKeepClearOfEachOther) {
    for (const engine::Size& shape : screentest::kPictureShapes) {
        SCOPED_TRACE(useFrame(shape));
        returningPlayer(4, 0);
        StageSelectScene* hub = show();
        // The list stands centred on the screen and whole on it, at whatever scale it is shown.
        const engine::Rect view = list(false)->getTableView()->getWorldBoundingBox();
        EXPECT_GE(view.minX(), -1);
        EXPECT_LE(view.maxX(), director()->getVisibleSize().width + 1);
        EXPECT_NEAR(view.midX(), director()->getVisibleSize().width / 2, 1);
        for (long idx = 1; idx <= 4; ++idx) {
            SCOPED_TRACE(idx);
            MissionTableCellLayer* r = row(list(false), idx);
            ASSERT_NE(r, nullptr);
            const engine::Rect box = r->getBox()->getWorldBoundingBox();
            const engine::Rect name = r->getNameLabel()->getWorldBoundingBox();
            const engine::Node* stamp = r->getBox()->getChildByTag(MissionTableCellLayer::kClearStampTag);
            ASSERT_NE(stamp, nullptr);
            EXPECT_TRUE(stamp->isVisible());
            EXPECT_FALSE(stamp->getWorldBoundingBox().intersects(name));
            EXPECT_LE(name.maxX(), box.maxX());
            // In the row's own units: the list is 1080 wide, and shown scaled to fit the phone.
            auto* menu = r->getChildByTag(MissionTableCellLayer::kRankingMenuTag);
            const engine::Rect rowBox = r->getBox()->getBoundingBox();
            if (menu->isVisible()) {
                const engine::Rect crown = menu->getChildren().front()->getBoundingBox();
                EXPECT_GE(crown.minY(), rowBox.minY() - 1);
                EXPECT_LE(crown.maxY(), rowBox.maxY() + 1);
                EXPECT_LE(crown.maxX(), MissionTableLayer::kViewWidth);
            } else {
                EXPECT_NEAR(rowBox.midX(), MissionTableLayer::kViewWidth / 2, 1);
            }
        }
        const engine::Node* version = find(hub, [](engine::Node* n) {
            auto* label = dynamic_cast<engine::Label*>(n);
            return label && label->getString() == "v2.1.1023";
        });
        ASSERT_NE(version, nullptr);
        for (int tag : {StageSelectScene::kHardButtonTag, StageSelectScene::kNormalButtonTag}) {
            const engine::Node* tab = find(hub, [tag](engine::Node* n) {
                return n->getTag() == tag && dynamic_cast<engine::MenuItem*>(n) != nullptr;
            });
            ASSERT_NE(tab, nullptr);
            const engine::Node* word = find(const_cast<engine::Node*>(tab), [](engine::Node* n) {
                return n->getTag() == PictureWords::kWordsTag;
            });
            ASSERT_NE(word, nullptr);
            EXPECT_FALSE(version->getWorldBoundingBox().intersects(word->getWorldBoundingBox()));
        }
    }
}

TEST_F(StageSelectSceneTest, RankingButtonsFromStageFourOnAndOnEveryHardRow) {
    returningPlayer(5, 2);
    show();
    for (long idx = 1; idx <= 6; ++idx) {
        MissionTableCellLayer* r = row(list(false), idx);
        ASSERT_NE(r, nullptr) << idx;
        // Row index and stage id agree, so idx >= 4 means stage 4 and up. The button node exists
        // on the lower rows too and is only hidden.
        EXPECT_EQ(r->getChildByTag(MissionTableCellLayer::kRankingMenuTag)->isVisible(), idx >= 4) << idx;
    }
    for (long idx = 1; idx <= 3; ++idx)
        EXPECT_TRUE(row(list(true), idx)->getChildByTag(MissionTableCellLayer::kRankingMenuTag)->isVisible()) << idx;

    // The button asks for the stage's leaderboard; a stage 2 row has none to press.
    fixtures::LogCapture log;
    // The handler is called directly because a hidden button cannot be tapped. It has to refuse by
    // itself, without relying on the button's visibility.
    row(list(false), 2)->onRankingButtonClick(nullptr);
    EXPECT_FALSE(log.contains("Ranking"));
    auto* menu = static_cast<engine::Menu*>(row(list(false), 4)->getChildByTag(MissionTableCellLayer::kRankingMenuTag));
    // The button's tag is its stage id, so the tag 4 is looked up in the menu of row 4.
    engine::Node* button = menu->getChildByTag(4);
    ASSERT_NE(button, nullptr);
    tap(button);
    EXPECT_TRUE(log.contains("ranking of normal stage 4"));
    EXPECT_EQ(list(false)->getPopup(), nullptr);  // the row under the button was not touched
}

TEST_F(StageSelectSceneTest, RowsOfTheHiddenListAndRowZeroDoNothing) {
    returningPlayer(3, 3);
    show();
    MissionTableLayer* hard = list(true);
    engine::TableViewCell* hidden = hard->getTableView()->cellAtIndex(1);
    ASSERT_NE(hidden, nullptr);
    // Calling the delegate method directly skips the touch dispatch, so this checks the list's own
    // refusal to act while it is hidden.
    hard->tableCellTouched(hard->getTableView(), hidden);
    EXPECT_EQ(hard->getPopup(), nullptr);
    MissionTableLayer* normal = list(false);
    normal->tableCellTouched(normal->getTableView(), normal->getTableView()->cellAtIndex(0));
    EXPECT_EQ(normal->getPopup(), nullptr);
    EXPECT_FALSE(normal->isStarting());
}

TEST_F(StageSelectSceneTest, TouchingARowAsksToConfirmItsCostAndYesStartsAfterTwoSeconds) {
    returningPlayer(3, 0);
    show();
    const int stamina = player()->getStamina();
    touchRow(list(false), 2);
    auto* confirm = dynamic_cast<ConfirmPopupLayer*>(list(false)->getPopup());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->getParent(), list(false));
    // The Yes button carries the stage id as its tag, which is how the start handler learns which
    // stage was confirmed.
    EXPECT_EQ(confirm->getPositiveButton()->getTag(), 2);

    fixtures::LogCapture log;
    pressYes(list(false));
    EXPECT_TRUE(list(false)->isStarting());
    // The two waits straddle the two-second delay: at 1.5 s the stamina is still whole, at 2.1 s
    // the cost is gone and the stage is set.
    run(1.5);
    EXPECT_EQ(player()->getStamina(), stamina);  // nothing paid while loading
    run(0.6);
    const int cost = GameData::stageDataMap1.at(2)->getStamina();
    EXPECT_EQ(player()->getStamina(), stamina - cost);
    EXPECT_EQ(Global::nextLevel, 2);
    EXPECT_EQ(loggedEvents(), std::vector<std::string>{"start_stage 2"});
    // The first battle of a run goes through the banner.
    EXPECT_EQ(Global::adStatus, 1);
    // Either sign will do, because a banner with nothing to show closes at once and may no longer
    // be the running scene after 2.1 s.
    EXPECT_TRUE(log.contains("InternalBanner") || Screens::isRunning(ScreenId::InternalBanner));
}

TEST_F(StageSelectSceneTest, ADoubleTapOnTheRowOrOnYesStartsOneBattleAndPaysOnce) {
    returningPlayer(3, 0);
    show();
    const int stamina = player()->getStamina();
    touchRow(list(false), 1);
    touchRow(list(false), 1);  // a second popup replaces the first; still one question
    pressYes(list(false));
    // A second Yes, sent straight to the handler. The popup has to be still set after the first
    // Yes, as its button is what names the stage.
    list(false)->startStage(static_cast<ConfirmPopupLayer*>(list(false)->getPopup())->getPositiveButton(),
                            engine::Control::TOUCH_DOWN);
    touchRow(list(false), 1);
    // Three seconds leave room for a wrongly queued second start to pay and log as well, so one
    // payment and one event prove that the extra touches were dropped.
    run(3);
    EXPECT_EQ(player()->getStamina(), stamina - GameData::stageDataMap1.at(1)->getStamina());
    EXPECT_EQ(loggedEvents(), std::vector<std::string>{"start_stage 1"});
}

TEST_F(StageSelectSceneTest, TheNewPlayerStartsTheFirstStagesAtOnceAndCannotSwitchModes) {
    // Only the stage number is stored and the new-user flag is left alone, which keeps the
    // tutorial on. Reaching stage 1 also puts stage 2, started below, in the list.
    store(SettingsKeys::kStageNumber, 1);
    PlayerInfo::purgeSharedPlayerInfo();
    StageSelectScene* hub = show();
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(hub->getIsTutorial());
    auto* tutorial = findA<TutorialLayer>(hub);
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getCurrentTutorialIndex(), 32);

    auto* modes = hub->getChildByTag(StageSelectScene::kModeMenuTag);
    hub->onModeSelect(modes->getChildByTag(StageSelectScene::kHardButtonTag));
    EXPECT_FALSE(PlayerInfo::hardMode);
    EXPECT_TRUE(list(false)->isVisible());

    // No confirmation, no stamina check: the stage starts.
    player()->setStamina(0);
    MissionTableLayer* normal = list(false);
    normal->tableCellTouched(normal->getTableView(), normal->getTableView()->cellAtIndex(2));
    EXPECT_EQ(normal->getPopup(), nullptr);
    EXPECT_TRUE(normal->isStarting());
    run(2.1);
    EXPECT_EQ(Global::nextLevel, 2);
    EXPECT_EQ(player()->getStamina(), 0);  // the payment is refused, never below zero
}

TEST_F(StageSelectSceneTest, ShortStaminaOffersARefillForTwoCocoa) {
    struct Case {
        int cocoa;
        bool refilled;
    };
    // Two cocoa is exactly the price, leaving 0 and full stamina. One is just short of it, so both
    // stamina and cocoa stay as they were.
    for (const Case& c : {Case{2, true}, Case{1, false}}) {
        SCOPED_TRACE(c.cocoa);
        returningPlayer(3, 0);
        store(SettingsKeys::kCocoa, c.cocoa);
        // returningPlayer() has already purged, but the cocoa was stored after that, so the player
        // is dropped once more.
        PlayerInfo::purgeSharedPlayerInfo();
        show();
        player()->setStamina(0);
        frame();
        touchRow(list(false), 3);
        auto* offer = dynamic_cast<CocoaPopupLayer*>(list(false)->getPopup());
        ASSERT_NE(offer, nullptr);
        EXPECT_TRUE(offer->isVideoOffered());
        fixtures::LogCapture log;
        tap(offer->getPositiveButton());
        const int maximum = player()->getCurrentLevelData()->getStamina();
        EXPECT_EQ(player()->getStamina(), c.refilled ? maximum : 0);
        EXPECT_EQ(player()->getCocoa(), c.refilled ? 0 : c.cocoa);
        EXPECT_EQ(offer->getParent() != nullptr, !c.refilled);  // short of cocoa: the offer stays
        EXPECT_EQ(log.contains("too little cocoa"), !c.refilled);
        EXPECT_FALSE(list(false)->isStarting());
    }
}

TEST_F(StageSelectSceneTest, StaminaRefillsReGreyTheRowsLive) {
    returningPlayer(3, 0);
    show();
    // Grey marks a row whose cost the player cannot pay. No new hub is shown between the changes,
    // so the rows have to follow the stamina by themselves, those of the hidden hard list
    // included.
    player()->setStamina(0);
    frame();
    EXPECT_EQ(row(list(false), 1)->getBox()->getColor(), engine::Color3B(100, 100, 100));
    player()->recoverStaminaFree();
    frame();
    EXPECT_EQ(row(list(false), 1)->getBox()->getColor(), engine::Color3B::white());
    EXPECT_EQ(row(list(true), 1)->getBox()->getColor(), engine::Color3B::white());
}

TEST_F(StageSelectSceneTest, TheSeventhAndThirteenthStartsOfARunArePrecededByAnAd) {
    returningPlayer(3, 0);
    std::vector<int> adsBefore;
    for (int start = 1; start <= 13; ++start) {
        show();
        // Topped up in each round, so that thirteen paid starts never end in the refill offer
        // instead of the confirmation.
        player()->setStamina(50);
        touchRow(list(false), 1);
        pressYes(list(false));
        // Counted after Yes but before the loading delay has passed, so an ad shown when the
        // battle starts falls between the two counts. Ads come six starts apart, at 7 and 13.
        const int before = fullScreenAds();
        run(2.1);
        if (fullScreenAds() > before) adsBefore.push_back(start);
    }
    EXPECT_EQ(adsBefore, (std::vector<int>{7, 13}));
}

// One visit to the hub: whether a bonus is due on that day, and the counter that must be stored
// afterwards.
struct DayCase {
    int64_t day;  // days after the first
    bool due;
    int counter;
};

TEST_F(StageSelectSceneTest, TheDailyCounterRunsOverConsecutiveDaysAndRestartsAfterAGap) {
    returningPlayer(1, 0);
    store(SettingsKeys::kLastLoginBonusTime, 0);  // never had one
    // Four days in a row count 1 to 4, the fifth wraps to 0 and the sixth gives 1 again. Day 6 is
    // left out, so day 7 restarts at 1 where an unbroken run would give 2. A second visit on the
    // same day is not due and leaves the counter alone.
    const DayCase days[] = {{0, true, 1}, {0, false, 1}, {1, true, 2}, {2, true, 3}, {3, true, 4},
                            {4, true, 0}, {5, true, 1},  {7, true, 1}, {7, false, 1}};
    for (const DayCase& d : days) {
        SCOPED_TRACE(d.day);
        // The clock is set before show(), since the hub decides about the bonus while it opens.
        engine::Clock::setVirtual(menutest::kNoon + d.day * 86400.0);
        StageSelectScene* hub = show();
        EXPECT_EQ(hub->isBonusDue(), d.due);
        // The default of -1 tells a counter that was never written from the valid value 0 of the
        // fifth day.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::kLoginBonusGet, -1), d.counter);
    }
    // Days turn at midnight UTC: just before it, the same day; just after, the next.
    engine::Clock::setVirtual(menutest::kNoon + 7 * 86400.0 + 11 * 3600 + 3599);
    EXPECT_FALSE(show()->isBonusDue());
    engine::Clock::setVirtual(menutest::kNoon + 7 * 86400.0 + 12 * 3600);
    EXPECT_TRUE(show()->isBonusDue());
}

// Stored states no play makes: a bonus time a year ahead is taken as now (so tomorrow's bonus
// comes tomorrow), a negative balance is repaired before the bonus credits it, and a balance
// that can't take the bonus shows no popup and leaves the day unused.
TEST_F(StageSelectSceneTest, TheBonusOfImpossibleStoredStates) {
    const int64_t noon = static_cast<int64_t>(menutest::kNoon), yesterday = noon - 86400;
    const struct Case {
        const char* state;
        int64_t lastBonusTime;
        int cocoa;
        bool popup;
        int cocoaAfter;
        int64_t storedTimeAfter;
    } cases[] = {
        {"a bonus time a year ahead", noon + 365 * 86400LL, 3, false, 3, noon},
        {"a negative balance", yesterday, -40, true, 2, noon},
        {"the highest balance", yesterday, INT_MAX, false, INT_MAX, yesterday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        returningPlayer(1, 0);
        store(SettingsKeys::kLastLoginBonusTime, static_cast<int>(c.lastBonusTime));
        store(SettingsKeys::kLoginBonusGet, 1);
        store(SettingsKeys::kCocoa, c.cocoa);
        PlayerInfo::purgeSharedPlayerInfo();
        StageSelectScene* hub = show();
        EXPECT_EQ(findA<DailyBonusPopupLayer>(hub) != nullptr, c.popup);
        EXPECT_EQ(hub->isBonusDue(), c.popup);
        EXPECT_EQ(PlayerInfo::sharedPlayerInfo()->getCocoa(), c.cocoaAfter);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::kLastLoginBonusTime, -1),
                  c.storedTimeAfter);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::kLoginBonusGet, -1),
                  c.popup ? 2 : 1);
    }
    // After the clock a year ahead, the next day's bonus comes on the next day.
    returningPlayer(1, 0);
    store(SettingsKeys::kLastLoginBonusTime, static_cast<int>(noon + 365 * 86400LL));
    store(SettingsKeys::kCocoa, 3);
    PlayerInfo::purgeSharedPlayerInfo();
    show();
    engine::Clock::setVirtual(menutest::kNoon + 86400.0);
    EXPECT_TRUE(show()->isBonusDue());
}

TEST_F(StageSelectSceneTest, ThePromotionIsOfferedOncePerRunAfterTheBonusCloses) {
    returningPlayer(1, 0);
    engine::Array* stock = engine::Array::create();
    stock->addObject(engine::Integer::create(1));
    Global::setPromotionItems(stock);
    StageSelectScene* hub = show();  // today's bonus taken: the promotion at once
    EXPECT_NE(findA<PromotionLayer>(hub), nullptr);
    EXPECT_FALSE(Global::bShowPromotion);
    // The second hub still finds the same stock, so only the lowered flag keeps the promotion
    // away.
    EXPECT_EQ(findA<PromotionLayer>(show()), nullptr);
    // Global is static and would carry the stock into later tests.
    Global::setPromotionItems(nullptr);
}

TEST_F(StageSelectSceneTest, ThePromotionFollowsTheBonusAndTheBackKeyClosesItOnTheHub) {
    returningPlayer(1, 0);
    // Exactly one day back, so today's bonus is due and its popup comes first.
    store(SettingsKeys::kLastLoginBonusTime, static_cast<int>(menutest::kNoon - 86400));  // yesterday's
    engine::Array* stock = engine::Array::create();
    stock->addObject(engine::Integer::create(1));
    Global::setPromotionItems(stock);
    StageSelectScene* hub = show();
    ASSERT_NE(findA<DailyBonusPopupLayer>(hub), nullptr);
    EXPECT_EQ(findA<PromotionLayer>(hub), nullptr) << "the promotion waits for the bonus";
    tap(visibleWidth() / 2, 1024);  // a touch anywhere closes the bonus; the promotion follows
    run(0.5);
    ASSERT_EQ(findA<DailyBonusPopupLayer>(hub), nullptr);
    ASSERT_NE(findA<PromotionLayer>(hub), nullptr);
    EXPECT_TRUE(GameData::bExitBlock) << "the promotion owns the back key";

    // Both the hub and the promotion could answer the back key. Only the promotion may, so the
    // scene must stay the same and no ending screen may open.
    director()->getKeypadDispatcher().dispatchBack();
    run(0.5);
    ASSERT_EQ(scene(), hub) << "the back key left the hub";
    EXPECT_FALSE(Screens::isRunning(ScreenId::Ending));
    EXPECT_EQ(findA<PromotionLayer>(hub), nullptr);
    Global::setPromotionItems(nullptr);
}

TEST_F(StageSelectSceneTest, ModeButtonsSwitchTheListsAndTellTheGame) {
    returningPlayer(2, 1);
    StageSelectScene* hub = show();
    engine::Node* modes = hub->getChildByTag(StageSelectScene::kModeMenuTag);
    engine::Node* hardButton = modes->getChildByTag(StageSelectScene::kHardButtonTag);
    engine::Node* normalButton = modes->getChildByTag(StageSelectScene::kNormalButtonTag);
    // The button of the shown mode rests at y 2048 and the other at 2118. Switching modes swaps
    // the two heights.
    EXPECT_FLOAT_EQ(normalButton->getPositionY(), 2048);
    EXPECT_FLOAT_EQ(hardButton->getPositionY(), 2118);

    std::vector<bool> told;
    // The address of the vector serves as the observer's key. It has to be removed under that key
    // before the vector goes out of scope, since the callback writes into it. True stands for hard
    // mode.
    engine::NotificationCenter::getInstance()->addObserver(&told, Notifications::kMissionMode, [&](engine::Ref* o) {
        told.push_back(static_cast<engine::Bool*>(o)->getValue());
    });
    hub->onModeSelect(hardButton);
    run(0.5);
    EXPECT_TRUE(PlayerInfo::hardMode);
    EXPECT_TRUE(list(true)->isVisible());
    EXPECT_FALSE(list(false)->isVisible());
    EXPECT_NEAR(hardButton->getPositionY(), 2048, 0.5);
    EXPECT_NEAR(normalButton->getPositionY(), 2118, 0.5);

    hub->onModeSelect(hardButton);  // the mode already shown: a bounce, and it stays
    run(0.2);
    EXPECT_LT(hardButton->getPositionY(), 2048);
    hub->onModeSelect(normalButton);  // the other button is idle, so it switches back mid-bounce
    run(1);
    EXPECT_FALSE(PlayerInfo::hardMode);
    // Pressing the mode already shown still sends its notification, hence the second true before
    // the switch back.
    EXPECT_EQ(told, (std::vector<bool>{true, true, false}));
    engine::NotificationCenter::getInstance()->removeAllObservers(&told);

    // A fresh hub keeps the mode of the run.
    PlayerInfo::hardMode = true;
    show();
    EXPECT_TRUE(list(true)->isVisible());
    EXPECT_FALSE(list(false)->isVisible());
}

TEST_F(StageSelectSceneTest, TheVersionHangsFromTheTop) {
    returningPlayer(1, 0);
    StageSelectScene* hub = show();
    // Found by its exact text, so the string here has to change together with the version the hub
    // shows.
    auto* version = static_cast<engine::Label*>(find(hub, [](engine::Node* n) {
        auto* label = dynamic_cast<engine::Label*>(n);
        return label && label->getString() == "v2.1.1023";
    }));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->getLocalZOrder(), StageSelectScene::kVersionZ);
}

TEST_F(StageSelectSceneTest, TheRewardedVideoRefillsStaminaOrSaysItIsMissing) {
    returningPlayer(1, 0);
    StageSelectScene* hub = show();
    player()->setStamina(0);

    // No video is on offer yet, so the request must end in a message and never reach the host.
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kVungleStart);
    auto* message = findA<MessagePopupLayer>(hub);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getLocalZOrder(), StageSelectScene::kVideoMessageZ);
    EXPECT_EQ(hostCalls("showUnityRewardAds"), 0);

    offerRewardedVideo();
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kVungleStart);
    EXPECT_EQ(hostCalls("showUnityRewardAds"), 1);
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kRewardUnityVideo);
    const int full = player()->getCurrentLevelData()->getStamina();
    EXPECT_EQ(player()->getStamina(), full);

    // The plugin's report of the same video refills nothing more; the next video refills again.
    player()->setStamina(0);
    hub->onVungleAdReward("cocoa");
    EXPECT_EQ(player()->getStamina(), 0);
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kVungleStart);
    // This time the two reports arrive in the opposite order. The stamina is read after both, so
    // the check holds whichever of them refills.
    hub->onVungleAdReward("cocoa");
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kRewardUnityVideo);
    EXPECT_EQ(player()->getStamina(), full);
}

TEST_F(StageSelectSceneTest, TheFirstBattleOfARunGoesThroughTheBanner) {
    returningPlayer(3, 0);
    show();
    touchRow(list(false), 2);
    pressYes(list(false));
    fixtures::LogCapture log;
    // Two seconds of loading and 0.2 s more end inside the 0.5 s move to the battle, so the
    // running scene is still the transition, while Screens already counts the battle as running.
    run(2.2);
    // With no banner stored the banner closes as soon as it enters, and its close starts the battle.
    EXPECT_TRUE(log.contains("InternalBannerScene onEnter"));
    auto* move = dynamic_cast<engine::TransitionMoveInT*>(director()->getRunningScene());
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->getDuration(), 0.5f);
    EXPECT_TRUE(Screens::isRunning(ScreenId::Battle));
    EXPECT_EQ(Global::nextLevel, 2);
    EXPECT_EQ(hostCalls("showFullScreenAds"), 0);
    // Lets the move finish, so that the scene remembered next is the battle itself and not the
    // transition.
    run(1);
    engine::Scene* battle = director()->getRunningScene();
    // The banner's notifications were heard once: a later one starts nothing more.
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kInternalBannerClose);
    run(1);
    EXPECT_EQ(director()->getRunningScene(), battle);
}

TEST_F(StageSelectSceneTest, TheBannersShopButtonGoesToTheShopInsteadOfTheBattle) {
    returningPlayer(3, 0);
    show();
    // Set by hand because the row and its Yes button, which normally choose the stage, are skipped
    // here.
    Global::nextLevel = 1;
    MissionTableLayer::onStartGameClicked();
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kInternalBannerShopClick,
                                                                engine::String::create("shop"));
    run(1);
    EXPECT_EQ(hostCalls("logEvent"), 2);  // "promotion_banner", then the shop's "shop_click"
    EXPECT_TRUE(Screens::isRunning(ScreenId::Shop));
    EXPECT_FALSE(Screens::isRunning(ScreenId::Battle));
}

// During the tutorial the banner's shop button opens nothing; closing the banner starts the stage.
TEST_F(StageSelectSceneTest, TheBannersShopButtonWaitsWhileTheTutorialRuns) {
    storeBool(SettingsKeys::kIsNewUser, true);
    store(SettingsKeys::kStageNumber, 1);
    PlayerInfo::purgeSharedPlayerInfo();
    show();
    Global::nextLevel = 2;
    MissionTableLayer::onStartGameClicked();
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kInternalBannerShopClick,
                                                                engine::String::create("shop"));
    run(1);
    EXPECT_FALSE(Screens::isRunning(ScreenId::Shop));
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kInternalBannerClose);
    run(1);
    EXPECT_TRUE(Screens::isRunning(ScreenId::Battle));
}

}  // namespace
