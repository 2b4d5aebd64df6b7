// The turn's countdown gauge beside the board: a tube whose glowing fill is cut by a stencil
// that shrinks while the turn runs. Extra time from an item makes the next countdown start
// fuller and run longer. Leans on the engine's sprites, clipping node and actions.
#pragma once

#include "engine/core/Node.h"

namespace engine {
class ClippingNode;
class Sprite;
}  // namespace engine

class CountdownBar : public engine::Node {
public:
    static constexpr int kTagClipping = 2000;
    static constexpr float kTurnSeconds = 5;

    ZV_CREATE_FUNC(CountdownBar)
    bool init() override;
    const char* getClassName() const override { return "CountdownBar"; }
    void describe(engine::NodeDump& dump) const override;

    // The stencil shrinks to its end height over 5 s plus the pending extra seconds, which are
    // used up by this.
    void startCounting();
    // Stops the gauge and fills it back to its resting height.
    void reset();
    // Extra seconds for the next countdown; the gauge starts fuller (1 s and 2 s have their
    // own heights, any other amount a third one).
    void setExtraTime(int seconds);
    int getExtraTime() const { return extraTime_; }

    engine::Sprite* getStencil() const { return stencil_; }
    float getRestScaleY() const { return restScaleY_; }
    float getEndScaleY() const { return endScaleY_; }

protected:
    CountdownBar() = default;

private:
    engine::Sprite* stencil_ = nullptr;  // retained by the clipping node
    int e_ = 0;                          // fill height in stencil half-heights
    float restScaleY_ = 0, endScaleY_ = 0;
    int extraTime_ = 0;
};
