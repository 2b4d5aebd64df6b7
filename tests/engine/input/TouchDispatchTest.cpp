// Touch dispatch: priority order, claim and swallow, delivery only to claimers, and changes of
// the handler list while a touch is being dispatched.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/input/Touch.h"

using engine::Touch;
using engine::TouchDispatcher;
using engine::Vec2;

namespace {

// Drives a TouchDispatcher by hand, with touch ids and points, and has handlers write
// \"name:event\" entries to one shared journal, so order and delivery are read from a single
// vector. A Recorder answers each began with its `claims` value, and that answer decides whether
// it hears the rest of the touch. Its optional hook runs inside began, which lets a test alter the
// handler list in the middle of a dispatch. The closing test checks the back key in the same way
// through a KeypadDispatcher.
struct Recorder : engine::TouchHandler {
    Recorder(std::string n, bool claimsTouches, std::vector<std::string>& journal)
        : name(std::move(n)), claims(claimsTouches), log(journal) {}
    bool onTouchBegan(Touch*) override {
        log.push_back(name + ":began");
        // The hook runs after the entry is logged but before the answer is returned, so the
        // handler list changes while the dispatcher does not yet know whether this touch is
        // claimed.
        if (onBegan) onBegan();
        return claims;
    }
    void onTouchMoved(Touch*) override { log.push_back(name + ":moved"); }
    void onTouchEnded(Touch*) override { log.push_back(name + ":ended"); }
    std::string name;
    bool claims;
    // Held by reference so that several handlers share one journal; the vector must outlive them.
    std::vector<std::string>& log;
    std::function<void()> onBegan;
};

// A dispatcher and a journal for each test, so registrations do not carry over from one to the
// next.
class TouchDispatchTest : public ::testing::Test {
protected:
    TouchDispatcher dispatcher;
    std::vector<std::string> log;
};

TEST_F(TouchDispatchTest, LowerPriorityIsServedFirstAndSwallowStopsTheRest) {
    Recorder menu("menu", true, log), button("button", true, log), background("background", true, log);
    dispatcher.addTargetedHandler(&menu, -128, true);
    dispatcher.addTargetedHandler(&background, 0, true);
    // Registered last yet served first, since -129 < -128 < 0. Its swallowing claim ends the
    // search, so the other two do not even get a began.
    dispatcher.addTargetedHandler(&button, -129, true);
    dispatcher.touchBegan(0, Vec2(1, 1));
    dispatcher.touchMoved(0, Vec2(2, 2));
    dispatcher.touchEnded(0, Vec2(2, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"button:began", "button:moved", "button:ended"}));
}

TEST_F(TouchDispatchTest, HandlerThatDeclinesLetsTheTouchThroughAndHearsNothingMore) {
    Recorder top("top", false, log), below("below", true, log);
    // Swallowing depends on the claim: this handler is registered as swallowing, but because it
    // declines, the touch goes on to the next one.
    dispatcher.addTargetedHandler(&top, TouchDispatcher::kHighestPriority, true);
    dispatcher.addTargetedHandler(&below, 10, true);
    dispatcher.touchBegan(0, Vec2());
    dispatcher.touchEnded(0, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "below:began", "below:ended"}));
}

TEST_F(TouchDispatchTest, NonSwallowingClaimSharesTheTouch) {
    Recorder a("a", true, log), b("b", true, log);
    // a claims without swallowing, so b is asked as well, and both hear the end in priority order.
    dispatcher.addTargetedHandler(&a, 1, false);
    dispatcher.addTargetedHandler(&b, 2, true);
    dispatcher.touchBegan(0, Vec2());
    dispatcher.touchEnded(0, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"a:began", "b:began", "a:ended", "b:ended"}));
}

TEST_F(TouchDispatchTest, AmongEqualPrioritiesTheLatestRegistrationIsServedFirst) {
    Recorder layer("layer", true, log), button("button", true, log), other("other", false, log);
    dispatcher.addTargetedHandler(&layer, 0, true);  // a swallowing layer, then a control it holds
    dispatcher.addTargetedHandler(&button, 0, true);
    dispatcher.touchBegan(0, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"button:began"}));
    log.clear();
    dispatcher.addTargetedHandler(&other, 0, false);
    // Touch 0 has not ended; a new id starts a touch of its own. `other` declines and the button
    // behind it claims and swallows, so the layer still hears nothing.
    dispatcher.touchBegan(1, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"other:began", "button:began"}));
    log.clear();
    dispatcher.setPriority(&layer, 0);  // registered anew: now the latest
    dispatcher.touchBegan(2, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"layer:began"}));
}

TEST_F(TouchDispatchTest, RegistrationDuringDispatchTakesEffectFromTheNextTouch) {
    Recorder adder("adder", false, log), late("late", true, log), victim("victim", true, log);
    // At -1000 `late` would rank ahead of the adder, and the victim at 5 is still to come. The
    // removal must count at once, whereas the addition must not disturb the pass under way.
    adder.onBegan = [&] {
        dispatcher.addTargetedHandler(&late, -1000, true);
        dispatcher.removeHandler(&victim);
    };
    dispatcher.addTargetedHandler(&adder, 0, true);
    dispatcher.addTargetedHandler(&victim, 5, true);
    dispatcher.touchBegan(0, Vec2());
    dispatcher.touchEnded(0, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"adder:began"}));  // the removed handler got nothing
    log.clear();
    adder.onBegan = nullptr;
    dispatcher.touchBegan(1, Vec2());
    // `late` now comes first and swallows, so the adder is not asked.
    EXPECT_EQ(log, (std::vector<std::string>{"late:began"}));
}

TEST_F(TouchDispatchTest, HandlerRemovedMidTouchGetsNoEnd) {
    Recorder a("a", true, log);
    dispatcher.addTargetedHandler(&a, 0, true);
    dispatcher.touchBegan(0, Vec2());
    // The claim goes with the registration, so the coming end has no receiver.
    dispatcher.removeHandler(&a);
    dispatcher.touchEnded(0, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"a:began"}));
}

// A popup that opens on a press raises the priority of the menu under the finger; the menu
// must still hear the end of that press, or it waits for it forever.
TEST_F(TouchDispatchTest, APriorityChangeMidTouchKeepsTheTouch) {
    // The two rounds change the priority at different moments: once after began has returned and
    // the claim is recorded, once from inside began while the answer is still pending. Both must
    // give the same journal.
    for (bool duringBegan : {false, true}) {
        log.clear();
        TouchDispatcher touches;
        Recorder menu("menu", true, log), other("other", true, log);
        touches.addTargetedHandler(&menu, 0, true);
        touches.addTargetedHandler(&other, 5, true);
        if (duringBegan) menu.onBegan = [&] { touches.setPriority(&menu, -200); };
        touches.touchBegan(0, Vec2());
        if (!duringBegan) touches.setPriority(&menu, -200);
        touches.touchMoved(0, Vec2(1, 1));
        touches.touchEnded(0, Vec2(1, 1));
        EXPECT_EQ(log, (std::vector<std::string>{"menu:began", "menu:moved", "menu:ended"})) << duringBegan;
        // The new priority holds from the next touch on: it is still served first, once.
        menu.onBegan = nullptr;
        log.clear();
        touches.touchBegan(1, Vec2());
        // A single entry shows that the move left no second registration behind, and at -200 the
        // menu still swallows the touch ahead of `other`.
        EXPECT_EQ(log, (std::vector<std::string>{"menu:began"})) << duringBegan;
    }
}

TEST_F(TouchDispatchTest, ASwallowChangeMidTouchKeepsTheTouchAndHoldsFromTheNext) {
    Recorder top("top", true, log), below("below", true, log);
    dispatcher.addTargetedHandler(&top, 0, true);
    dispatcher.addTargetedHandler(&below, 5, true);
    dispatcher.touchBegan(0, Vec2());
    // The touch in progress keeps the terms it began with: `below` was not asked at its start, so
    // it gets no end either.
    dispatcher.setSwallowsTouches(&top, false);
    dispatcher.touchEnded(0, Vec2());
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "top:ended"}));
    log.clear();
    dispatcher.touchBegan(1, Vec2());  // no longer swallowing: the handler below hears it too
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "below:began"}));
}

TEST_F(TouchDispatchTest, DisabledDispatchDropsTouches) {
    Recorder a("a", true, log);
    dispatcher.addTargetedHandler(&a, 0, true);
    dispatcher.setDispatchEvents(false);
    dispatcher.touchBegan(0, Vec2());
    // Dispatch is on again before the finger lifts, yet the end has no claimer because the began
    // was dropped.
    dispatcher.setDispatchEvents(true);
    dispatcher.touchEnded(0, Vec2());
    EXPECT_TRUE(log.empty());
}

struct BackCounter : engine::KeypadHandler {
    BackCounter(int number, std::vector<int>& journal) : id(number), order(journal) {}
    void keyBackClicked() override { order.push_back(id); }
    int id;
    std::vector<int>& order;
};

// There is no claiming here: the first press reaches popup (2) and then screen (1). After the
// popup is removed, the second press adds another 1.
TEST(KeypadDispatchTest, BackGoesToEveryHandlerNewestFirst) {
    engine::KeypadDispatcher keypad;
    std::vector<int> order;
    BackCounter screen(1, order), popup(2, order);
    keypad.addHandler(&screen);
    keypad.addHandler(&popup);
    keypad.dispatchBack();
    keypad.removeHandler(&popup);
    keypad.dispatchBack();
    EXPECT_EQ(order, (std::vector<int>{2, 1, 1}));
}

}  // namespace
