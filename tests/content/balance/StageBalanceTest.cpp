// Plays the stages of the data files with the game's board and damage rules: the three tutorial
// battles exactly as the tutorial forces them (drops on cells 3 and 4, the left item's power on
// stage 2) with the two starting items, and every other stage by a careful player (two drops a
// turn, the best pair searched) at the level a player reaches by clearing the stages before it
// once. A stage that such a player cannot win, with several draws of the board's random cells,
// is too hard for its place. Leans on BattleRules and the real data tables.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

#include "battle/rules/DamageRules.h"
#include "battle/rules/LineRules.h"
#include "content/ContentFixture.h"

namespace content {
namespace {

using BattleRules::Cells;
using BattleRules::DamageVector;
using BattleRules::PassiveBonus;

// The player's state entering a stage: level reached and the equipped items (left, right).
struct Hero {
    const PlayerLevelData* level = nullptr;
    const ItemData* left = nullptr;   // equipped item 1
    const ItemData* right = nullptr;  // equipped item 0
};

// One drop: which queue (0 left, 1 right) onto which cell.
struct Drop {
    int side;
    int cell;
};

class Battle {
public:
    Battle(const StageData* stage, const Hero& hero, uint32_t seed) : hero_(hero) {
        // The stage list holds the enemies last to first; enemy1 is fought first.
        const auto& list = stage->getEnemys();
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            hp_.push_back((*it)->getMaxHp());
            weak_.push_back((*it)->getWeaknessType());
        }
        auto order = stage->getChessOrder();
        uint32_t state = seed * 2654435761u + 1;
        for (int i = 0; i < 9; ++i) {
            int v = order[i];
            if (v == 9) {  // a random cell: earth, lighting, wind or 5element, drawn once per battle
                state = state * 1103515245u + 12345u;
                v = int((state >> 16) % 4) + 1;
            }
            layout_[i] = v;
        }
        BattleRules::addPassiveBonus(bonus_, hero.left->getPassiveType(), hero.left->getValuePassive());
        BattleRules::addPassiveBonus(bonus_, hero.right->getPassiveType(), hero.right->getValuePassive());
        turns_ = hero.level->getNumSpin() + bonus_[5];
        spinRecovery_ = hero.level->getSpinRecover() + bonus_[6];
        attack_ = hero.level->getBaseDamage();
        weakness_ = weak_.empty() ? 0 : weak_[0];
    }

    bool won() const { return enemy_ >= hp_.size(); }
    bool lost() const { return !won() && turns_ <= 0; }
    int turnsLeft() const { return turns_; }

    int icon(int side, int offset = 0) const {
        const ItemData* item = side == 0 ? hero_.left : hero_.right;
        return item->getSlotOrder()[(queue_[side] + offset) % 8];
    }

    // The active power of one item (0 left, 1 right), once per battle, before a countdown.
    void useItem(int side) {
        if (used_[side] || won()) return;
        used_[side] = true;
        const ItemData* item = side == 0 ? hero_.left : hero_.right;
        int type = item->getActiveType();
        switch (type) {
            case 4: weakness_ = 2; return;
            case 5: weakness_ = 1; return;
            case 6: weakness_ = 3; return;
            case 10: weakness_ = 7; return;
            case 11: weakness_ = 8; return;
            default: break;
        }
        DamageVector d = BattleRules::computeActiveDamage(type, item->getValueActive(), attack_, weakness_);
        hit(BattleRules::sumDamage(d));  // no turn is spent
    }

    // What a turn made of these drops would do: damage and regained turns.
    BattleRules::TurnDamage preview(const std::vector<Drop>& drops) const {
        Cells cells = layout_;
        int used[2] = {0, 0};
        for (const Drop& d : drops) {
            if (cells[d.cell] == BattleRules::ICON_BLOCKED) return {};
            cells[d.cell] = icon(d.side, used[d.side]++);
        }
        return BattleRules::computeTurnDamage(BattleRules::evaluateBoard(cells), weakness_, attack_, bonus_,
                                              spinRecovery_);
    }

    // Resolves one turn; a turn needs at least one drop to start its countdown.
    void play(const std::vector<Drop>& drops) {
        ASSERT_FALSE(drops.empty());
        BattleRules::TurnDamage turn = preview(drops);
        for (const Drop& d : drops) queue_[d.side]++;
        turns_ += turn.regainedTurns;
        turns_ -= 1;
        hit(turn.total());
    }

    int remainingHp() const { return won() ? 0 : hp_[enemy_]; }

private:
    void hit(int damage) {
        if (won()) return;
        hp_[enemy_] -= damage;  // damage beyond the enemy's hit points is lost
        if (hp_[enemy_] <= 0 && ++enemy_ < hp_.size()) weakness_ = weak_[enemy_];
    }

    Hero hero_;
    Cells layout_{};
    std::vector<int> hp_, weak_;
    size_t enemy_ = 0;
    PassiveBonus bonus_{};
    int turns_ = 0, spinRecovery_ = 0, attack_ = 0, weakness_ = 0;
    unsigned queue_[2] = {0, 0};
    bool used_[2] = {false, false};
};

// The careful player: the best pair of drops this turn (either queue, any open cell), valuing
// regained turns like two lines of damage. Powers are used at once: damage, or a weakness the
// player's icons can exploit.
std::vector<Drop> bestDrops(const Battle& b, int attack) {
    std::vector<Drop> best;
    double bestValue = -1;
    auto value = [&](const std::vector<Drop>& drops) {
        auto t = b.preview(drops);
        return double(std::min(t.total(), b.remainingHp())) + t.regainedTurns * 2.0 * attack + t.total() * 1e-3;
    };
    for (int s1 = 0; s1 < 2; ++s1)
        for (int c1 = 0; c1 < 9; ++c1) {
            std::vector<Drop> one{{s1, c1}};
            double v1 = value(one);
            if (v1 > bestValue) {
                bestValue = v1;
                best = one;
            }
            for (int s2 = 0; s2 < 2; ++s2)
                for (int c2 = 0; c2 < 9; ++c2) {
                    if (c2 == c1) continue;
                    std::vector<Drop> two{{s1, c1}, {s2, c2}};
                    double v2 = value(two);
                    if (v2 > bestValue) {
                        bestValue = v2;
                        best = two;
                    }
                }
        }
    return best;
}

// Runs a battle to its end; `nextTurn` picks each turn's drops. Returns the turns left on a win.
std::optional<int> fight(Battle& b, const std::function<std::vector<Drop>(int turn)>& nextTurn) {
    for (int turn = 0; turn < 200 && !b.won() && !b.lost(); ++turn) {
        b.play(nextTurn(turn));
        if (::testing::Test::HasFatalFailure()) return std::nullopt;
    }
    if (b.won()) return b.turnsLeft();
    return std::nullopt;
}

class StageBalance : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        ASSERT_TRUE(GameData::itemDataMap.count(1) && GameData::itemDataMap.count(2));
        starting.left = GameData::itemDataMap.at(2);  // equipped "1,2": item 2 is equipped item 1
        starting.right = GameData::itemDataMap.at(1);
    }

    // The level after gaining `exp` from level 1, climbing as the profile does.
    const PlayerLevelData* levelAfter(int exp) const {
        int level = 1;
        for (;;) {
            auto it = GameData::playerLevelDataMap1.find(level);
            const PlayerLevelData* data = it->second;
            if (data->getExp() < 1 || exp < data->getExp() || !GameData::playerLevelDataMap1.count(level + 1))
                return data;
            exp -= data->getExp();
            ++level;
        }
    }

    Hero heroAt(int exp) const {
        Hero h = starting;
        h.level = levelAfter(exp);
        return h;
    }

    Hero starting;
};

TEST_F(StageBalance, TheTutorialBattlesAreWonByFollowingTheTutorial) {
    const auto& stages = GameData::stageDataMap1;
    ASSERT_TRUE(stages.count(1) && stages.count(2) && stages.count(3));
    int exp = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Stage 1: the left queue's icon is put on cell 3, the next one on cell 4; afterwards the
        // tutorial keeps sending the right queue's icon to cell 4.
        Battle first(stages.at(1), heroAt(0), seed);
        auto won1 = fight(first, [](int turn) {
            if (turn == 0) return std::vector<Drop>{{0, 3}};
            if (turn == 1) return std::vector<Drop>{{0, 4}};
            return std::vector<Drop>{{1, 4}};
        });
        EXPECT_TRUE(won1.has_value()) << "stage 1 is lost following the tutorial";

        // Stage 2: the tutorial has the left item's power used first, then lets the player play.
        exp = stages.at(1)->getExp();
        Battle second(stages.at(2), heroAt(exp), seed);
        second.useItem(0);
        int attack = heroAt(exp).level->getBaseDamage();
        auto won2 = fight(second, [&](int) { return bestDrops(second, attack); });
        EXPECT_TRUE(won2.has_value()) << "stage 2 is lost after the tutorial's item step";

        // Stage 3: every turn the right queue's icon goes to cell 4.
        exp += stages.at(2)->getExp();
        Battle third(stages.at(3), heroAt(exp), seed);
        auto won3 = fight(third, [](int) { return std::vector<Drop>{{1, 4}}; });
        EXPECT_TRUE(won3.has_value()) << "stage 3 is lost following the tutorial";
    }
}

// Every stage is winnable with care at the level reached by then, with only the two starting
// items; normal stages are played in order, hard stages after the whole normal mode.
TEST_F(StageBalance, EveryStageCanBeWonAtTheLevelReachedByThen) {
    int exp = 0;
    for (const auto* table : {&GameData::stageDataMap1, &GameData::stageDataMap2}) {
        bool hard = table == &GameData::stageDataMap2;
        for (const auto& [id, stage] : *table) {
            Hero hero = heroAt(exp);
            for (uint32_t seed = 1; seed <= 6; ++seed) {
                Battle b(stage, hero, seed);
                for (int side = 0; side < 2; ++side) b.useItem(side);
                int attack = hero.level->getBaseDamage();
                auto won = fight(b, [&](int) { return bestDrops(b, attack); });
                EXPECT_TRUE(won.has_value())
                    << (hard ? "hard" : "normal") << " stage " << id << " at level " << hero.level->getLevel()
                    << ", seed " << seed << ": " << b.remainingHp() << " hit points left";
            }
            exp += stage->getExp();
        }
    }
}

}  // namespace
}  // namespace content
