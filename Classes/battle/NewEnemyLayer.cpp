// The enemy wave: order, announcements, damage numbers and death sequences.
#include "battle/NewEnemyLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/Global.h"
#include "battle/BackgroundLayer.h"
#include "battle/Enemy.h"
#include "battle/GameLayer.h"
#include "battle/GameSceneTTT.h"
#include "data/EnemyData.h"
#include "engine/base/Log.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "text/StaticData.h"

using engine::Vec2;

namespace {

// Runs a stage's enemies one after another, from the end of the list down to index 0. Setup loads
// the first one; each attack then shows its number and either a hit reaction or a death, and a
// timer on the layer loads the next enemy or opens the result. The index of the next enemy drives
// the order, the wave text and the choice between those two endings. The scene is looked up
// through the parent at each use, so the layer has to be its direct child for backdrop, weakness,
// touch and result to react.
constexpr double kDeathShakeSeconds = 0.6;
constexpr const char* kWaveKey = "battle_wave";
constexpr float kWaveLabelY = 1310;
constexpr float kWaveLabelMargin = 40;
constexpr double kDeathPause = 0.3;

// The death shake: 20 units sideways and back, three times.
engine::FiniteTimeAction* deathShake() {
    // Three rounds of 0.1 + 0.1 s make 0.6 s, which kDeathShakeSeconds has to match because the
    // wait after a death is computed from it.
    return engine::Repeat::create(
        engine::Sequence::create(engine::MoveBy::create(0.1, Vec2(20, 0)), engine::MoveBy::create(0.1, Vec2(-20, 0))),
        3);
}

// Moves, spins and shrinks at the same time, so the whole flight lasts just the seconds given.
engine::FiniteTimeAction* flyAway(double seconds, float degrees) {
    return engine::Spawn::create(engine::MoveBy::create(seconds, Vec2(1000, 1000)),
                                 engine::RotateBy::create(seconds, degrees), engine::ScaleBy::create(seconds, 0.1f));
}

}  // namespace

bool NewEnemyLayer::init() {
    if (!Layer::init()) return false;
    w_ = float(int(engine::Director::getInstance()->getDesignResolutionSize().width));
    h_ = float(Global::designH);
    waveLabel_ = Global::createLabel("", kWaveLabelFontSize);
    if (waveLabel_) waveLabel_->enableStroke(engine::Color3B{20, 16, 40}, 8);
    if (waveLabel_) {
        waveLabel_->setPosition(w_ / 2, h_ - 438);
        // Stays invisible until announce gives it a text.
        waveLabel_->setOpacity(0);
        addChild(waveLabel_, kZWaveLabel);
    }
    return true;
}

// Gives null when the layer is detached or its parent is another kind of node, which is why the
// callers test the result.
GameSceneTTT* NewEnemyLayer::scene() const { return dynamic_cast<GameSceneTTT*>(getParent()); }

void NewEnemyLayer::setupEnemys(const engine::Vector<EnemyData*>& enemies) {
    enemys_ = enemies;
    allKilled_ = false;
    // With three enemies the index starts at 2 and goes 2, 1, 0; -1 then means that none is left.
    nextIndex_ = static_cast<int>(enemys_.size()) - 1;
    if (nextIndex_ < 0) {
        engine::log("NewEnemyLayer: the stage lists no enemy; there is nothing to fight");
        return;
    }
    loadNextEnemy();
}

void NewEnemyLayer::loadNextEnemy() {
    if (nextIndex_ < 0 || nextIndex_ >= static_cast<int>(enemys_.size())) {
        engine::log("NewEnemyLayer: no enemy left to load");
        return;
    }
    if (GameSceneTTT* battle = scene())
        if (BackgroundLayer* backdrop = battle->getBackgroundLayer()) backdrop->backgroundScaleEffect();
    Enemy* enemy = Enemy::create(enemys_.at(static_cast<size_t>(nextIndex_)));
    if (!enemy) {
        engine::log("NewEnemyLayer: enemy %d of the list could not be built", nextIndex_);
        return;
    }
    setupCurrentEnemy(enemy);
    // Counted down only after the setup, because announce still needs the index of the enemy just
    // brought in.
    --nextIndex_;
}

void NewEnemyLayer::setupCurrentEnemy(Enemy* enemy) {
    if (!enemy) return;
    // The old enemy has to leave the tree before current_ is overwritten, as the layer keeps no
    // other reference to it.
    if (current_) current_->removeFromParent();
    if (badge_) {
        badge_->removeFromParent();
        badge_ = nullptr;
    }
    current_ = enemy;
    const engine::Size picture = enemy->getEnemySprite()->getContentSize();
    // The half height cancels out for a centred picture, so enemies of different sizes share one
    // foot line at h_ - 812. A picture 400 high is centred at h_ - 612.
    const float y = h_ - 877 + picture.height / 2 + 65;
    enemy->setPosition(-picture.width / 2, y);
    addChild(enemy);
    enemy->runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(1, Vec2(w_ / 2, y))));

    placeBadge(enemy->getWeakness());
    if (GameSceneTTT* battle = scene())
        if (GameLayer* play = battle->getGameLayer()) play->setCurrentWeakNess(enemy->getWeakness());
    announce();
}

// Overwrites badge_ without removing the badge already there, so callers take the old one off
// first.
void NewEnemyLayer::placeBadge(int weakness) {
    badge_ = Enemy::getWeaknessSpriteWithType(weakness);
    const engine::Size size = badge_->getContentSize();
    badge_->setPosition(w_ - size.width + 50, h_ - size.height / 2 - 70);
    addChild(badge_, kZWeaknessBadge);
}

void NewEnemyLayer::announce() {
    if (!waveLabel_) return;
    const engine::Size visible = Global::getVisibleSize();
    const int count = static_cast<int>(enemys_.size());
    char numbers[32];
    // The index has not been counted down yet: the first of three enemies gives 3 - 2 = 1, so "
    // 1/3", and the last gives 3 - 0 = 3.
    std::snprintf(numbers, sizeof numbers, " %d/%d", count - nextIndex_, count);
    // An announcement still running would go on moving and fading the label against the new one.
    waveLabel_->stopAllActions();
    waveLabel_->setOpacity(255);
    // Low in the enemy's view, over its feet rather than its face, and never wider than the view.
    waveLabel_->setString(StaticData::stringFromKey(kWaveKey) + numbers);
    // Starts from full size so that the shrink of an earlier, wider text does not carry over.
    waveLabel_->setScale(1);
    Global::fitLabelToWidth(waveLabel_, visible.width - 2 * kWaveLabelMargin);
    // It slides in from the left quarter to the middle and on to the right quarter, each end moved
    // in as far as a long word needs to stay whole on the screen.
    const float half = waveLabel_->getContentSize().width * waveLabel_->getScaleX() / 2 + kWaveLabelMargin;
    // On a view 1000 wide, a label 600 wide has half = 340 and runs from 340 to 660, while one 200
    // wide has half = 140 and keeps the quarters, 250 and 750. The outer min and max stop the ends
    // from crossing the middle.
    const float left = std::min(visible.width / 2, std::max(visible.width * 0.25f, half));
    const float right = std::max(visible.width / 2, std::min(visible.width * 0.75f, visible.width - half));
    waveLabel_->setPosition(left, kWaveLabelY);
    waveLabel_->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(1, Vec2(visible.width / 2, kWaveLabelY)), engine::FadeIn::create(1)),
        engine::DelayTime::create(1),
        engine::Spawn::create(engine::MoveTo::create(1, Vec2(right, kWaveLabelY)), engine::FadeOut::create(1))));
}

// Reads the position of current_, so an enemy has to be present. The number is a child of the
// layer, so it neither shakes with the enemy nor disappears with it.
void NewEnemyLayer::showDamageNumber(int total) {
    char text[32];
    std::snprintf(text, sizeof text, "- %d", total);
    engine::Label* number = Global::createLabel(text, kDamageFontSize);
    if (!number) return;
    number->setColor(engine::Color3B{255, 0, 0});
    number->setPosition(Global::getVisibleSize().width / 2 + 100, current_->getPositionY() + 100);
    addChild(number, kZDamageNumber);
    number->runAction(engine::Sequence::create(engine::JumpBy::create(kDamageJumpSeconds, Vec2(200, -220), 50, 3),
                                               engine::FadeOut::create(kDamageJumpSeconds),
                                               engine::RemoveSelf::create()));
}

bool NewEnemyLayer::hitEnemyAndCheckIsAllKill(const BattleRules::DamageVector& damage) {
    if (!current_ || current_->getCurrHp() <= 0) {
        engine::log("NewEnemyLayer: no enemy stands to take the attack");
        // An attack with nobody standing changes nothing: it answers true once the last enemy has
        // fallen and false otherwise.
        return allKilled_;
    }
    const int total = BattleRules::sumDamage(damage);
    if (GameSceneTTT* battle = scene())
        if (BackgroundLayer* backdrop = battle->getBackgroundLayer()) backdrop->shakeEffect();
    showDamageNumber(total);

    if (!current_->updateHpBarAndCheckIsDead(total)) {
        current_->playGetHitAnimation();
        return false;
    }

    // The enemy shows its death; the layer keeps the time, because loading the next enemy
    // removes this one, and with it whatever the enemy itself was running. Touch input is off
    // for the whole sequence and comes back once the next enemy is in.
    const bool more = nextIndex_ >= 0;
    const double flight = more ? 1 : 1.5;
    // The slide-in may still be running and would pull against the death movement.
    current_->stopAllActions();
    current_->runAction(engine::Sequence::create(deathShake(), engine::DelayTime::create(kDeathPause),
                                                 flyAway(flight, more ? 3000 : 1000)));
    toggleGameTouchEnable();
    // Covers shake, pause and flight: 0.6 + 0.3 + 1 = 1.9 s between enemies, 2.4 s after the last.
    engine::DelayTime* wait = engine::DelayTime::create(kDeathShakeSeconds + kDeathPause + flight);
    if (more) {
        runAction(engine::Sequence::create(wait, engine::CallFunc::create([this] {
                                               loadNextEnemy();
                                               toggleGameTouchEnable();
                                           })));
        return false;
    }
    // Set at once rather than when the result opens, so the state is already right during the
    // wait.
    allKilled_ = true;
    runAction(engine::Sequence::create(wait, engine::CallFunc::create([this] { popupBattleResult(); })));
    return true;
}

void NewEnemyLayer::updateCurrentEnemeyWeakness(int weakness) {
    // Only the badge changes here; the play layer is not told of the weakness.
    if (badge_) badge_->removeFromParent();
    placeBadge(weakness);
}

void NewEnemyLayer::popupBattleResult() {
    if (GameSceneTTT* battle = scene()) battle->popupResult();
}

void NewEnemyLayer::toggleGameTouchEnable() {
    if (GameSceneTTT* battle = scene())
        if (GameLayer* play = battle->getGameLayer()) play->toggleTouchEnable();
}
