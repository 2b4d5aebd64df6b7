// The turn's countdown gauge: a tube whose glowing fill is cut by a stencil that shrinks while
// the turn runs, full when the first icon is dropped and empty when the turn fires. Extra time
// from an item makes the next countdown run longer, the gauge emptying more slowly. Leans on the
// engine's sprites, clipping node and actions.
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
    // Where the battle puts the gauge (its plate's lower left corner), at the left edge of the
    // enemy's view where every screen shape shows it, and the room it takes there: the plate and
    // the clock badge standing half above its top edge.
    static constexpr float kHomeX = 24, kHomeY = 1230;
    static constexpr float kWidth = 140, kHeight = 510;

    ZV_CREATE_FUNC(CountdownBar)
    bool init() override;
    const char* getClassName() const override { return "CountdownBar"; }
    void describe(engine::NodeDump& dump) const override;

    // The gauge empties over 5 s plus the pending extra seconds, which are used up by this.
    void startCounting();
    // Stops the gauge and fills it back up.
    void reset();
    // Extra seconds for the next countdown.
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
