// A layer that takes touches from the moment it is built: its targeted handler is registered
// while it is on the stage and removed when it leaves. Subclasses pick their priority.
#pragma once

#include "engine/core/Layer.h"

class TouchLayer : public engine::Layer {
public:
    ZV_CREATE_FUNC(TouchLayer)
    bool init() override;
    const char* getClassName() const override { return "TouchLayer"; }

    // Lower is served first; takes effect at once, keeping the touches already claimed.
    void setHandlerPriority(int priority) { setTouchPriority(priority); }

protected:
    TouchLayer() = default;
};
