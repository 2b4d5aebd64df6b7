// The battle's touch capture: one swallowing handler at priority 0 that hands one finger's
// down, move and up to the play layer (the scene's child tagged 2001). The board's drag starts on
// touch down (the icon is picked up as the finger lands). A second finger, a cancelled touch (a
// layer coming on top, the program leaving) or switching it off ends the drag: the icon goes back
// to its queue slot, and the fingers down then are ignored until they lift. The battle switches it
// off while a turn resolves or an enemy dies. Leans on engine::Layer and GameLayer.
#pragma once

#include "engine/core/Layer.h"

class GameLayer;

class NewTouchLayer : public engine::Layer {
public:
    static constexpr int kTouchPriority = 0;

    ZV_CREATE_FUNC(NewTouchLayer)
    bool init() override;
    const char* getClassName() const override { return "NewTouchLayer"; }
    void describe(engine::NodeDump& dump) const override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

protected:
    NewTouchLayer() = default;

private:
    static constexpr int kNoFinger = -1;
    GameLayer* playLayer() const;
    void dropFinger(int id);
    void cancelDrag();

    int fingersDown_ = 0;
    int followed_ = kNoFinger;  // the finger the play layer hears, or none
};
