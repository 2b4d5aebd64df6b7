// The countdown gauge.
#include "battle/CountdownBar.h"

#include "battle/BattleSprites.h"
#include "engine/core/ActionInterval.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"

bool CountdownBar::init() {
    if (!Node::init()) return false;
    // The plate stands on the node's origin; the tube and its parts are centred on the plate,
    // the clock badge sits on the plate's top edge.
    engine::Sprite* base = BattleSprites::frame("machine2d.png");
    base->setAnchorPoint(engine::Vec2(0, 0));
    addChild(base);
    const engine::Size plate = base->getContentSize();
    const engine::Vec2 centre(plate.width / 2, plate.height / 2);

    engine::Sprite* back = BattleSprites::frame("timebar01.png");
    back->setPosition(centre);
    addChild(back);
    const float tube = back->getContentSize().height;
    engine::Sprite* foot = BattleSprites::frame("timebar05.png");
    foot->setPosition(centre.x, centre.y - tube / 2);
    addChild(foot, 2);
    engine::Sprite* cap = BattleSprites::frame("timebar02.png");
    cap->setPosition(centre.x, centre.y + tube / 2);
    addChild(cap, 2);
    engine::Sprite* warning = BattleSprites::frame("timebar03.png");
    warning->setPosition(centre);
    warning->setVisible(false);
    addChild(warning, 1);

    engine::Sprite* fill = BattleSprites::frame("timebar04.png");
    stencil_ = BattleSprites::frame("black.png");
    const engine::Size fillSize = fill->getContentSize();
    const engine::Size stencilSize = stencil_->getContentSize();
    const float d = stencilSize.height / 2;
    e_ = d > 0 ? int(fillSize.height / d) : 0;
    // The stencil's scale counts its half-heights: e_ / 2 covers the whole fill. The gauge is full
    // while no turn runs and empty the moment the turn fires, so it always shows the time left.
    restScaleY_ = float(e_) / 2;
    endScaleY_ = 0;
    stencil_->setAnchorPoint(engine::Vec2(0.5f, 0));
    stencil_->setPosition(0, -fillSize.height / 2);
    stencil_->setScaleX(stencilSize.width > 0 ? float(int(fillSize.width / stencilSize.width)) : 1);
    stencil_->setScaleY(restScaleY_);
    engine::ClippingNode* clipping = engine::ClippingNode::create(stencil_);
    clipping->setPosition(centre);
    clipping->addChild(fill);
    addChild(clipping, 0, kTagClipping);

    engine::Sprite* glass = BattleSprites::frame("timebar06.png");
    glass->setPosition(centre);
    addChild(glass, 1);
    engine::Sprite* clock = BattleSprites::frame("countera01.png");
    clock->setPosition(centre.x, plate.height);
    addChild(clock, 3);
    return true;
}

void CountdownBar::startCounting() {
    stencil_->stopAllActions();
    // ScaleTo starts from the present height, so the fuller start left by setExtraTime carries
    // over; 2 extra seconds make a 7 s run.
    stencil_->runAction(engine::ScaleTo::create(kTurnSeconds + float(extraTime_), stencil_->getScaleX(), endScaleY_));
    extraTime_ = 0;
}

void CountdownBar::reset() {
    // A running ScaleTo would overwrite the restored height on its next step. Pending extra
    // seconds are kept.
    stencil_->stopAllActions();
    stencil_->setScaleY(restScaleY_);
}

void CountdownBar::setExtraTime(int seconds) { extraTime_ = seconds; }

void CountdownBar::describe(engine::NodeDump& dump) const {
    Node::describe(dump);
    dump.field("extraTime", extraTime_);
    dump.field("stencilScaleY", double(stencil_->getScaleY()));
}
