// What the actions do to a node: values half way and at the end for every property action,
// "by" actions adding up, reversals and clones, the instant actions, and the easing curves.
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "ActionTestSupport.h"
#include "engine/core/ActionEase.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"

using namespace engine;

namespace {

// Fixture for tests that read a node's properties after a known number of frames. Two tables run
// on it: one samples a property at the middle and end of a 1 s action, the other samples an easing
// curve directly and then through a move. The single tests cover what a table row cannot show,
// such as actions that overlap, get stopped early or are reversed.
class ActionValuesTest : public zvtest::SceneFixture {};

// One property action of 1 s: the property after 30 frames (half way) and after 60 (the end).
struct ValueCase {
    const char* name;
    // May be null, which leaves the std::function empty and the node as the fixture made it.
    std::function<void(Node*)> setUp;
    // Called inside the test, so each run builds its own action.
    std::function<Action*()> make;
    std::function<float(const Node*)> read;
    // The half-way value is compared loosely and the end value as an exact float, since an action
    // must land on its target whatever rounding happened on the way.
    float half, end;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ValueTable : public ActionValuesTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTable, HalfWayAndAtTheEnd) {
    const ValueCase& c = GetParam();
    // Calling an empty std::function throws, so rows without a set-up are skipped here. The set-up
    // has to come before runAction, as the actions start from the values it leaves.
    if (c.setUp) c.setUp(node);
    node->runAction(c.make());
    frames(30);
    // The tolerance is just over a half because opacity and colour are whole numbers: a fade from
    // 255 to 0 is at 127.5 half way, and both 127 and 128 must pass.
    EXPECT_NEAR(c.read(node), c.half, 0.51f) << "half way";
    frames(30);
    EXPECT_FLOAT_EQ(c.read(node), c.end) << "at the end";
    // The action is removed in the very frame that completes it, not one frame later.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Extra frames show that nothing goes on changing the property once the action has ended.
    frames(10);
    EXPECT_FLOAT_EQ(c.read(node), c.end) << "after the end";
}

auto posX = [](const Node* n) { return n->getPositionX(); };
auto posY = [](const Node* n) { return n->getPositionY(); };
auto scaleX = [](const Node* n) { return n->getScaleX(); };
auto scaleY = [](const Node* n) { return n->getScaleY(); };
auto rotation = [](const Node* n) { return n->getRotation(); };
// Opacity and colour are cast to float so that one read signature serves every row.
auto opacity = [](const Node* n) { return static_cast<float>(n->getOpacity()); };
auto green = [](const Node* n) { return static_cast<float>(n->getColor().g); };

// Half-way values follow from start and end. The single jump of height 50 is at its top, so y is
// -110 + 50 = -60; with two jumps the node is between them, on the straight line at 40. Scaling by
// 0.25 takes 4 to 1 and passes 2.5. Turning from 350 to 10 goes forward by 20, reads 360 in the
// middle and 10 at the end. The turn of 0.5 s inside a spawn of 1 s is already complete at half
// time and holds its 90.
INSTANTIATE_TEST_SUITE_P(
    Properties, ValueTable,
    ::testing::Values(
        ValueCase{"MoveTo", [](Node* n) { n->setPosition(100, 0); }, [] { return MoveTo::create(1, Vec2(300, 50)); },
                  posX, 200, 300},
        ValueCase{"MoveBy", [](Node* n) { n->setPosition(100, 10); }, [] { return MoveBy::create(1, Vec2(0, -40)); },
                  posY, -10, -30},
        ValueCase{"JumpByArcs", nullptr, [] { return JumpBy::create(1, Vec2(200, -220), 50, 1); }, posY, -60, -220},
        ValueCase{"JumpByAlongX", nullptr, [] { return JumpBy::create(1, Vec2(200, -220), 50, 3); }, posX, 100, 200},
        ValueCase{"JumpToLandsOnThePoint", [](Node* n) { n->setPosition(10, 10); },
                  [] { return JumpTo::create(1, Vec2(50, 70), 30, 2); }, posY, 40, 70},
        ValueCase{"ScaleToBoth", [](Node* n) { n->setScale(2); }, [] { return ScaleTo::create(1, 0.5f); }, scaleX,
                  1.25f, 0.5f},
        ValueCase{"ScaleToY", nullptr, [] { return ScaleTo::create(1, 1.0f, 3.0f); }, scaleY, 2, 3},
        ValueCase{"ScaleByMultiplies", [](Node* n) { n->setScale(2, 4); },
                  [] { return ScaleBy::create(1, 0.5f, 0.25f); }, scaleY, 2.5f, 1},
        ValueCase{"RotateBy", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(1, 3000); }, rotation,
                  1530, 3030},
        ValueCase{"RotateToTheShortWay", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(1, 10); },
                  rotation, 360, 10},
        ValueCase{"FadeInFromCurrent", [](Node* n) { n->setOpacity(55); }, [] { return FadeIn::create(1); }, opacity,
                  155, 255},
        ValueCase{"FadeOut", nullptr, [] { return FadeOut::create(1); }, opacity, 127.5f, 0},
        ValueCase{"FadeTo", [](Node* n) { n->setOpacity(0); }, [] { return FadeTo::create(1, 200); }, opacity, 100,
                  200},
        ValueCase{"TintTo", nullptr, [] { return TintTo::create(1, 152, 255, 48); }, green, 255, 255},
        ValueCase{"TintToDarker", nullptr,
                  [] {
                      // Green goes from 255 down to 55, so it passes 155 half way.
                      return TintTo::create(1, Color3B{0, 55, 0});
                  },
                  green, 155, 55},
        ValueCase{"EasedMoveEndsExactly", nullptr,
                  [] { return EaseBackOut::create(MoveTo::create(1, Vec2(123.456f, 0))); }, posX, 134.2f, 123.456f},
        ValueCase{"SequenceOfMoves", nullptr,
                  [] { return Sequence::create(MoveBy::create(0.5, Vec2(10, 0)), MoveBy::create(0.5, Vec2(-30, 0))); },
                  posX, 10, -20},
        ValueCase{"SpawnMoveAndTurn", nullptr,
                  [] { return Spawn::create(MoveBy::create(1, Vec2(1000, 1000)), RotateBy::create(0.5, 90)); },
                  rotation, 90, 90},
        ValueCase{"RepeatedMoveAddsUp", nullptr, [] { return Repeat::create(MoveBy::create(0.25, Vec2(5, 0)), 4); },
                  posX, 10, 20}),
    [](const ::testing::TestParamInfo<ValueCase>& tested) { return std::string(tested.param.name); });

TEST_F(ActionValuesTest, MovesByAddUpWhenRunTogether) {
    // A shake while the node slides: both moves count.
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    // At 0.5 s the slide has given 50 and the shake 20, which makes 70; at 1 s the shake has
    // cancelled itself and 100 is left. This works only if each move adds its own change every
    // frame. If each wrote its start plus its own progress, the one updated last would wipe out
    // the other.
    node->runAction(Sequence::create(MoveBy::create(0.5, Vec2(20, 0)), MoveBy::create(0.5, Vec2(-20, 0))));
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 70, 1e-3);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
}

TEST_F(ActionValuesTest, BlinkTogglesAndPutsVisibilityBack) {
    node->runAction(Blink::create(0.6, 3));  // 0.2 s a blink: hidden 0.1 s, shown 0.1 s
    std::string seen;
    // One character per frame, taken after the frame has run.
    for (int i = 0; i < 36; ++i) {
        frames(1);
        seen += node->isVisible() ? '#' : '.';
    }
    // A phase changes in the frame that reaches its boundary: frame 6 is at 0.1 s and already
    // shown, which leaves five hidden frames at the start, and frame 12 is hidden again. Frame 36
    // ends the action and the node stays visible, so the last run of shown frames is seven long.
    EXPECT_EQ(seen, ".....######......######......#######");
    EXPECT_TRUE(node->isVisible());
    // Stopped half way through a hidden phase, it comes back as it was.
    node->runAction(Blink::create(1, 1));
    // The single blink of 1 s hides the node for 0.5 s, or 30 frames, so frame 10 is well inside
    // the hidden phase.
    frames(10);
    EXPECT_FALSE(node->isVisible());
    // Stopping has to restore the visibility that the blink found, or a node stopped at this
    // moment would stay invisible.
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
    // A hidden node blinks and is hidden again at the end.
    node->setVisible(false);
    node->runAction(Blink::create(0.2, 1));
    // Frame 9 is at 0.15 s, in the shown half of the 0.2 s blink. The action ends in frame 12, and
    // the node must then return to hidden, not simply be left visible.
    frames(9);
    EXPECT_TRUE(node->isVisible());
    frames(3);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionValuesTest, InstantActionsInASequence) {
    // Instant actions take no time, so each group runs in the frame in which the delay before it
    // ends: Hide in frame 1, then Show, Place and the first toggle in frame 6, and the last toggle
    // in frame 12.
    node->runAction(Sequence::create(Hide::create(), DelayTime::create(0.1), Show::create(), Place::create(Vec2(5, 6)),
                                     ToggleVisibility::create(), DelayTime::create(0.1), ToggleVisibility::create()));
    frames(1);
    EXPECT_FALSE(node->isVisible());
    frames(5);
    EXPECT_FALSE(node->isVisible());  // shown, then toggled off, in the same frame
    EXPECT_EQ(node->getPosition(), Vec2(5, 6));
    frames(6);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionValuesTest, CallFuncNGetsTheNode) {
    Node* seen = nullptr;
    // seen starts as null, so the check below also fails if the callback never runs.
    node->runAction(CallFuncN::create([&seen](Node* n) { seen = n; }));
    frames(1);
    EXPECT_EQ(seen, node);
}

TEST_F(ActionValuesTest, ReverseUndoesAndCloneRepeats) {
    node->setPosition(10, 10);
    node->setScale(2);
    // All four branches last 1 s. The first has two steps, so its reverse must undo the jump
    // before the move.
    auto* there =
        Spawn::create(Sequence::create(MoveBy::create(0.5, Vec2(100, -50)), JumpBy::create(0.5, Vec2(10, 0), 40, 2)),
                      ScaleBy::create(1, 4), RotateBy::create(1, 45), FadeOut::create(1));
    ASSERT_NE(there, nullptr);
    // The reverse is made before the original has run, so it cannot depend on values recorded
    // while running.
    auto* back = there->reverse();
    ASSERT_NE(back, nullptr);
    node->runAction(Sequence::create(there, back));
    // Frame 60 completes the first half: x is 10 + 100 + 10 = 120, the scale is 2 * 4 = 8 and the
    // opacity is 0. Frames 61 to 120 then play the reverse.
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 120, 1e-3);
    EXPECT_FLOAT_EQ(node->getScale(), 8);
    EXPECT_EQ(node->getOpacity(), 0);
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3);
    // Multiplying by 4 is undone by a quarter, 8 back to 2, and not by subtracting.
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    EXPECT_NEAR(node->getRotation(), 0, 1e-4);
    EXPECT_EQ(node->getOpacity(), 255);

    // A clone is a fresh action: it runs on another node alongside the original.
    auto* slide = Sequence::create(MoveBy::create(0.5, Vec2(10, 0)), MoveBy::create(0.5, Vec2(0, 10)));
    Node* twin = Node::create();
    scene->addChild(twin);
    node->setPosition(0, 0);
    node->runAction(slide);
    // The clone is taken after the original was started but before any frame has run. Both nodes
    // start from the origin and take the same steps, so they must end in the same place.
    twin->runAction(slide->clone());
    frames(60);
    EXPECT_EQ(node->getPosition(), twin->getPosition());
    EXPECT_NEAR(twin->getPositionY(), 10, 1e-4);

    // Something that cannot be undone makes the whole sequence irreversible.
    EXPECT_EQ(Sequence::create(MoveTo::create(1, Vec2(1, 1)), DelayTime::create(1))->reverse(), nullptr);
}

TEST_F(ActionValuesTest, BadArgumentsGiveNoAction) {
    // The cast gives the null pointer an action type for the argument list. One null child refuses
    // the whole sequence, so a failed create nested inside a larger one makes the outer create
    // return null as well.
    EXPECT_EQ(Sequence::create(DelayTime::create(1), static_cast<FiniteTimeAction*>(nullptr)), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(CallFunc::create(nullptr), nullptr);
    // A count of zero is refused here and for jumps below, although the duration itself is valid.
    EXPECT_EQ(Blink::create(1, 0), nullptr);
    EXPECT_EQ(JumpBy::create(1, Vec2(1, 1), 10, 0), nullptr);
    // A negative duration is no duration.
    DelayTime* delay = DelayTime::create(-3);
    // A fatal check, because the next line dereferences the pointer.
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->getDuration(), 0);
    // Passing null is harmless and returns null, so the result of a failed create can be handed
    // straight to runAction.
    EXPECT_EQ(node->runAction(nullptr), nullptr);
}

// --- Easing curves ---------------------------------------------------------------------------

struct EaseCase {
    const char* name;
    // Takes the inner action as an argument, so the test can put the same curve on a MoveTo and on
    // a MoveBy.
    std::function<ActionEase*(ActionInterval*)> wrap;
    // Curve output at 0.25, 0.5 and 0.75. It may leave the range 0 to 1: the back curves go down
    // to about -0.088 and up to about 1.088.
    double quarter, half, threeQuarters;
};
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseTable : public ActionValuesTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTable, CurveValuesAndTheEasedMove) {
    const EaseCase& c = GetParam();
    // A move from 0 to 1000 makes the position 1000 times the curve value, which is what the frame
    // checks below rely on.
    ActionEase* ease = c.wrap(MoveTo::create(1, Vec2(1000, 0)));
    ASSERT_NE(ease, nullptr);
    EXPECT_NEAR(ease->ease(0.25), c.quarter, 1e-6);
    EXPECT_NEAR(ease->ease(0.5), c.half, 1e-6);
    EXPECT_NEAR(ease->ease(0.75), c.threeQuarters, 1e-6);
    // Looser than the other checks because an exponential curve need not start at exactly zero: 2
    // to the power -10 is about 0.00098. The end has to be exact, or the eased action would miss
    // its target.
    EXPECT_NEAR(ease->ease(0.0), 0.0, 1e-3);
    EXPECT_NEAR(ease->ease(1.0), 1.0, 1e-9);
    EXPECT_EQ(ease->getDuration(), 1);

    node->runAction(ease);
    frames(30);
    // Shows that the curve is really applied to the running action: an overshooting curve carries
    // the node past 1000 here, and the next 30 frames bring it back.
    EXPECT_NEAR(node->getPositionX(), 1000 * c.half, 0.05);
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1000);

    // The reverse runs the mirrored curve backwards in time: at a quarter of the way it is
    // where the forward curve was at three quarters.
    auto* back = static_cast<ActionEase*>(c.wrap(MoveBy::create(1, Vec2(1000, 0)))->reverse());
    // The reverse is built from a MoveBy because a MoveTo has none, and a null result must end the
    // test before ease() is called on it.
    ASSERT_NE(back, nullptr);
    // With f as the forward curve, the reversed one is 1 - f(1 - t). For EaseIn with rate 2,
    // f(0.75) is 0.5625, so the reverse gives 0.4375 at 0.25, the same as EaseOut at that point.
    EXPECT_NEAR(1.0 - back->ease(0.25), c.threeQuarters, 1e-6);
}

// 1 - bounceOut(0.5) = 0.234375 and bounceOut(0.5) = 0.765625, the usual bounce curve's values.
INSTANTIATE_TEST_SUITE_P(
    Curves, EaseTable,
    ::testing::Values(
        EaseCase{"EaseIn2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.0625, 0.25, 0.5625},
        EaseCase{"EaseIn3", [](ActionInterval* a) { return EaseIn::create(a, 3); }, 0.015625, 0.125, 0.421875},
        EaseCase{"EaseOut2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.4375, 0.75, 0.9375},
        EaseCase{"EaseInOut2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.125, 0.5, 0.875},
        EaseCase{"ExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, std::pow(2.0, -7.5),
                 0.03125, std::pow(2.0, -2.5)},
        EaseCase{"ExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); },
                 1 - std::pow(2.0, -2.5), 0.96875, 1 - std::pow(2.0, -7.5)},
        EaseCase{"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -0.0641365625, -0.0876975,
                 0.1825903125},
        EaseCase{"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.8174096875, 1.0876975,
                 1.0641365625},
        EaseCase{"BounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.02734375, 0.234375,
                 0.52734375},
        EaseCase{"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.47265625, 0.765625,
                 0.97265625},
        EaseCase{"BounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, 0.1171875, 0.5,
                 0.8828125}),
    [](const ::testing::TestParamInfo<EaseCase>& tested) { return std::string(tested.param.name); });

TEST_F(ActionValuesTest, EasedSequenceKeepsItsCallsInOrder) {
    std::string order;
    // The bounce curve makes progress fall back at times, so the sequence is sometimes sent
    // backwards in time. Even then each call has to run once and in order, and the second scaling
    // must finish at its target.
    node->runAction(EaseBounceInOut::create(
        Sequence::create(ScaleTo::create(0.2, 0.9f), CallFunc::create([&order] { order += "a"; }),
                         ScaleTo::create(0.2, 1.0f), CallFunc::create([&order] { order += "b"; }))));
    // 24 frames are 0.4 s, the length of both scalings together.
    frames(24);
    EXPECT_EQ(order, "ab");
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
}

}  // namespace
