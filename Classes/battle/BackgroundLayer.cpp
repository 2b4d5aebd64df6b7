// The battle backdrop and its effects.
#include "battle/BackgroundLayer.h"

#include <cstdio>

#include "app/Global.h"
#include "battle/BattleSprites.h"
#include "engine/base/Log.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Armature.h"

namespace {
// Builds the stage scenery in two steps: init lays down a dark base, the moving streak, the clouds
// and the gears, and setupBackgroundById later adds the stage picture. That second call also
// stores the file name, scale and resting place which shakeEffect and backgroundScaleEffect work
// from, so both do nothing until it has been made.
constexpr int kShakeActionTag = 0x5348;
constexpr float kBackdropTopMargin = 53;
constexpr int kZBase = -1;
}  // namespace

bool BackgroundLayer::init() {
    if (!Layer::init()) return false;
    // The cast through int drops any fraction of the width, so positions are worked out from whole
    // units.
    w_ = float(int(engine::Director::getInstance()->getDesignResolutionSize().width));
    h_ = float(Global::designH);
    // The machine's dark inside shows wherever the stage picture and the machine leave a gap.
    if (engine::LayerColor* base = engine::LayerColor::create(engine::Color4B{40, 34, 62, 255}, w_, h_))
        addChild(base, kZBase);
    addDecoration();
    return true;
}

void BackgroundLayer::addDecoration() {
    engine::Sprite* streak = BattleSprites::picture("red.png");
    streak->setPosition(0, h_ - 1400);
    // The two moves are relative and cancel out, so each 6 s round ends where it began and the
    // streak does not drift.
    streak->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(3, engine::Vec2(w_, 0)), engine::MoveBy::create(3, engine::Vec2(-w_, 0)))));
    addChild(streak);

    engine::Sprite* clouds = BattleSprites::picture("bg_2.png");
    clouds->setPosition(w_ / 2, h_ - 920 - clouds->getContentSize().height / 2);
    addChild(clouds);

    auto* armatures = engine::ArmatureDataManager::getInstance();
    // The armature can only be created once its data is loaded; if either step fails the layer
    // goes without gears.
    if (armatures->addArmatureFileInfo("gear2.ExportJson")) {
        if (engine::Armature* gears = engine::Armature::create("gear2")) {
            gears->setPosition(w_ - 746, 32);
            gears->getAnimation()->playWithIndex(0, 1);
            addChild(gears);
        }
    }
}

void BackgroundLayer::setupBackgroundById(int id) {
    char name[32];
    std::snprintf(name, sizeof name, "bg_%02d.jpg", id);
    file_ = name;
    if (backdrop_) removeChild(backdrop_);
    backdrop_ = BattleSprites::picture(file_);
    const float height = backdrop_->getContentSize().height;
    // A picture that could not be loaded may have no height, and the check then keeps the scale at
    // 1 instead of dividing by zero.
    scale_ = height > 0 ? kShakeDistance / height + 1 : 1;
    rest_ = engine::Vec2(w_ / 2, h_ - height / 2 - kBackdropTopMargin);
    backdrop_->setPosition(rest_);
    backdrop_->setScale(scale_);
    addChild(backdrop_, kZBackdrop, kTagBackdrop);
}

void BackgroundLayer::shakeEffect() {
    if (!backdrop_) return;
    // A shake still running starts again from the resting place instead of adding to it.
    backdrop_->stopActionByTag(kShakeActionTag);
    backdrop_->setPosition(rest_);
    // The moves go to fixed points, and each round of 3 x 0.05 s ends on rest_, so ten rounds add
    // up to no offset.
    engine::Action* shake = engine::Repeat::create(
        engine::Sequence::create(engine::MoveTo::create(0.05, rest_ + engine::Vec2(0, kShakeDistance)),
                                 engine::MoveTo::create(0.05, rest_ - engine::Vec2(0, kShakeDistance)),
                                 engine::MoveTo::create(0.05, rest_)),
        10);
    shake->setTag(kShakeActionTag);
    backdrop_->runAction(shake);
}

void BackgroundLayer::backgroundScaleEffect() {
    if (!backdrop_) return;
    // The flash is a separate sprite with the backdrop's file, place and scale, so growing and
    // fading leave the backdrop untouched. RemoveSelf comes last, once both effects are over.
    engine::Sprite* flash = BattleSprites::picture(file_);
    flash->setPosition(rest_);
    flash->setScale(scale_);
    addChild(flash, kZBackdrop);
    flash->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::ScaleBy::create(1, 3), engine::FadeOut::create(1)),
                                 engine::RemoveSelf::create()));
}
