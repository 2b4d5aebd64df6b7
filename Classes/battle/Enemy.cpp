// The enemy node: picture, HP bar and label, damage and the hit shake.
#include "battle/Enemy.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/Global.h"
#include "battle/BattleSprites.h"
#include "data/EnemyData.h"
#include "engine/base/Log.h"
#include "engine/core/ActionInterval.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"

namespace {

constexpr float kTallPicture = 600;
// Only the middle 20 units of the frame's width stretch, so the caps at both ends keep their shape
// at any bar length.
const engine::Rect kBarInsets(10, 0, 20, 40);
constexpr int kZBar = 200;
constexpr int kZLabel = 244;
constexpr const char* kHpEaseKey = "Enemy::hpEase";

// Falls back to an empty sprite when the frame is missing, so callers use the result without a
// null check.
engine::Scale9Sprite* bar(const char* frame) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::createWithSpriteFrameName(frame, kBarInsets);
    if (!sprite) {
        engine::log("Enemy: frame \"%s\" is not loaded, the HP bar is empty", frame);
        sprite = engine::Scale9Sprite::create();
    }
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPreferredSize(engine::Size(Enemy::kBarWidth, sprite->getOriginalSize().height));
    return sprite;
}

}  // namespace

Enemy* Enemy::create(EnemyData* data) {
    auto* enemy = new Enemy();
    return engine::createWithInit(enemy, enemy->initWithData(data));
}

bool Enemy::initWithData(EnemyData* data) {
    // A null record is refused here, because setupEnemyFromData reads it unchecked.
    if (!Node::init() || !data) return false;
    setupEnemyFromData(data);
    return true;
}

void Enemy::setupEnemyFromData(EnemyData* data) {
    enemyId_ = data->getEnemyId();
    // A negative maximum becomes 0, since the clamp to 0..maxHp_ on every hit needs an upper bound
    // that is not below 0.
    maxHp_ = std::max(0, data->getMaxHp());
    currHp_ = maxHp_;
    weakness_ = data->getWeaknessType();

    // The sheet is loaded before the picture's frame is looked up by name below.
    if (data->getImgId() < kFirstImageOfSecondSheet)
        Global::loadEnemy1(this);
    else
        Global::loadEnemy2(this);
    char frame[32];
    std::snprintf(frame, sizeof frame, "enemy_%02d.png", data->getImgId());
    enemySprite_ = BattleSprites::frame(frame);
    addChild(enemySprite_);

    hpBar_ = engine::Node::create();
    emptyBar_ = bar("bar_empty.png");
    currHpBar_ = bar("bar_red.png");
    hpBar_->addChild(emptyBar_, kZBar);
    hpBar_->addChild(currHpBar_, kZBar);
    hpLabel_ = engine::Label::createWithSystemFont("", "Arial", kLabelFontSize);
    if (hpLabel_) {
        hpLabel_->setAnchorPoint(engine::Vec2(0, 0));
        hpLabel_->setPosition(0, emptyBar_->getContentSize().height);
        hpBar_->addChild(hpLabel_, kZLabel);
    }
    const float height = enemySprite_->getContentSize().height;
    // A tall picture lowers the bar by half its extra height: at 800 units the bar sits at 350 -
    // 100 = 250. At exactly 600 both branches give 350.
    const float y = height >= kTallPicture ? kBarY - (height - kTallPicture) / 2 : kBarY;
    hpBar_->setPosition(kBarX, y);
    addChild(hpBar_);
    updateLabel();
}

bool Enemy::updateHpBarAndCheckIsDead(int damage) {
    // Worked out in 64 bits, because a large negative damage (a heal) could overflow an int before
    // the clamp.
    const int64_t left = static_cast<int64_t>(currHp_) - damage;
    currHp_ = static_cast<int>(std::clamp<int64_t>(left, 0, maxHp_));
    // The bar slides from what it shows now, so a second hit during the slide carries on from there.
    hpEaseFrom_ = getShownHpWidth();
    // With 50 of 200 HP left the target is a quarter of the bar, 97.5 of 390 units. A maximum of 0
    // would divide by zero, so it gives an empty bar.
    hpEaseTo_ = maxHp_ > 0 ? float(currHp_) / float(maxHp_) * emptyBar_->getContentSize().width : 0;
    hpEaseTime_ = 0;
    schedule([this](float dt) { easeHpBar(dt); }, 0, kHpEaseKey);
    updateLabel();
    // Also true for a hit on an enemy already at 0, so a caller that counts kills must not count
    // it twice.
    return currHp_ == 0;
}

float Enemy::getShownHpWidth() const {
    // A hidden bar still has a preferred width of 1, so visibility decides whether it counts as 0.
    return currHpBar_->isVisible() ? currHpBar_->getPreferredSize().width : 0;
}

void Enemy::easeHpBar(float dt) {
    // Capped at the full time so that t ends at exactly 1, which puts the bar on its target and
    // stops the schedule.
    hpEaseTime_ = std::min(kHpEaseSeconds, hpEaseTime_ + dt);
    const float t = hpEaseTime_ / kHpEaseSeconds;
    // Half the time gives 1 - 0.5 * 0.5 = 0.75 of the way: a slide from 390 to 190 is then at 240.
    const float eased = 1 - (1 - t) * (1 - t);  // quick at first, settling on the new length
    const float width = hpEaseFrom_ + (hpEaseTo_ - hpEaseFrom_) * eased;
    // A bar of no length would still draw its caps.
    currHpBar_->setVisible(width >= 1);
    currHpBar_->setPreferredSize(engine::Size(std::max(width, 1.0f), currHpBar_->getContentSize().height));
    if (t >= 1) unschedule(kHpEaseKey);
}

// setCurrHp changes only the number, so this must follow it for the label to agree.
void Enemy::updateLabel() {
    char text[48];
    std::snprintf(text, sizeof text, "HP %d/%d", currHp_, maxHp_);
    labelText_ = text;
    if (hpLabel_) hpLabel_->setString(labelText_);
}

void Enemy::playGetHitAnimation() {
    // Each pair of moves cancels out, so the picture ends where it began. Only the picture runs
    // it, and the HP bar, its sibling, stays still.
    engine::ActionInterval* shake = engine::Sequence::create(engine::MoveBy::create(0.1, engine::Vec2(20, 0)),
                                                             engine::MoveBy::create(0.1, engine::Vec2(-20, 0)));
    enemySprite_->runAction(engine::Repeat::create(shake, 3));
}

const char* Enemy::weaknessFrameName(int weakness) {
    switch (weakness) {
        case ENEMY_WEAKNESS_EARTH: return "battle_weak_e.png";
        case ENEMY_WEAKNESS_LIGHTING: return "battle_weak_l.png";
        case ENEMY_WEAKNESS_WIND: return "battle_weak_w.png";
        case ENEMY_WEAKNESS_FIRE: return "battle_weak_fire.png";
        case ENEMY_WEAKNESS_WATER: return "battle_weak_water.png";
        // Takes 0 and the numbers without a badge here, such as 4 to 6.
        default: return "battle_weak_n.png";
    }
}

engine::Sprite* Enemy::getWeaknessSpriteWithType(int weakness) {
    return BattleSprites::frame(weaknessFrameName(weakness));
}

engine::Sprite* Enemy::getWeaknessSprite() const { return getWeaknessSpriteWithType(weakness_); }

void Enemy::describe(engine::NodeDump& dump) const {
    Node::describe(dump);
    dump.field("enemyId", enemyId_);
    dump.field("hp", currHp_);
    dump.field("maxHp", maxHp_);
    dump.field("weakness", weakness_);
}
