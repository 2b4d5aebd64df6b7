// The battle's touch capture: one swallowing handler at priority 0 that hands every touch
// down, move and up to the play layer (the scene's child tagged 2001). The battle switches it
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

protected:
    NewTouchLayer() = default;

private:
    GameLayer* playLayer() const;
};
