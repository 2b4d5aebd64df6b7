// Transitions between scenes: how long they take, what the scenes go through, that touches are
// held back meanwhile, and where the incoming scene is on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "engine/input/Touch.h"
#include "engine/render/NullRenderer.h"

using namespace engine;

namespace {

// A scene that writes down its lifecycle calls.
class LoggedScene : public Scene {
public:
    // Both members are filled in before init() runs. The journal is borrowed and written to
    // without a null check, so it must be non-null and must outlive the scene, up to and including
    // its destructor.
    static LoggedScene* create(std::string name, std::vector<std::string>* journal) {
        auto* scene = new LoggedScene();
        scene->name_ = std::move(name);
        scene->journal_ = journal;
        return createWithInit(scene, scene->init());
    }
    void onEnter() override {
        // Each override notes the call before it passes it to Scene, so whatever the base call
        // sets off is journalled after it.
        note("enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("entered");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        note("leaving");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    // Written when the last reference is dropped, so a "gone" entry proves that nobody holds the
    // scene any more. Its absence means something still does.
    ~LoggedScene() override { note("gone"); }

private:
    // Entries read like "A enter". The tests compare these strings whole, so a change of wording
    // here must be repeated in the expected lists.
    void note(const char* what) { journal_->push_back(name_ + " " + what); }
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

class Transitions : public ::testing::Test {
protected:
    void SetUp() override {
        director_->setFrameSize(Size(1280, 720));
        director_->setDesignResolutionFixedHeight(2048);
        director_->setRenderer(&renderer_);
    }
    // The scenes still on stage note their exit in this fixture's journal: they go while it lives.
    void TearDown() override {
        director_->reset();
        // The director is a singleton that outlives the fixture, while the renderer is a member of
        // it. The pointer is withdrawn here so that it does not dangle in the next test.
        director_->setRenderer(nullptr);
    }
    // Every frame is a sixtieth of a second, which is how the tests turn durations into counts:
    // 0.5 s is 30 frames, 0.2 s is 12.
    void frame() { director_->mainLoop(1.0 / 60); }
    // Frames until the running scene is `scene` (at most `limit`).
    int framesUntilRunning(Scene* scene, int limit = 200) {
        // A frame runs before the first look, so the result is at least 1 even if the scene is
        // already running. -1 means the limit ran out, hence the callers' check for more than 0.
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (director_->getRunningScene() == scene) return n;
        }
        return -1;
    }

    Director* director_ = Director::getInstance();
    NullRenderer renderer_;
    std::vector<std::string> journal_;
};

TEST_F(Transitions, EachKindTakesItsTimeAndHandsOver) {
    struct Case {
        const char* name;
        std::function<TransitionScene*(float, Scene*)> make;
        float seconds;
    } cases[] = {
        {"move in from top", [](float d, Scene* s) -> TransitionScene* { return TransitionMoveInT::create(d, s); },
         0.5f},
        {"move in from bottom", [](float d, Scene* s) -> TransitionScene* { return TransitionMoveInB::create(d, s); },
         0.5f},
        {"jump zoom", [](float d, Scene* s) -> TransitionScene* { return TransitionJumpZoom::create(d, s); }, 0.2f},
        {"flip x", [](float d, Scene* s) -> TransitionScene* { return TransitionFlipX::create(d, s); }, 0.5f},
    };
    for (const auto& c : cases) {
        // Reset comes before the clearing: it lets go of the previous round's scenes, whose exit
        // and end are still written to the journal. The other way round those entries would head
        // this round's list.
        director_->reset();
        journal_.clear();
        auto* from = LoggedScene::create("A", &journal_);
        from->retain();  // looked at after the director let it go
        director_->runWithScene(from);
        auto* to = LoggedScene::create("B", &journal_);
        TransitionScene* transition = c.make(c.seconds, to);
        ASSERT_NE(transition, nullptr) << c.name;
        director_->replaceScene(transition);
        frame();
        EXPECT_EQ(director_->getRunningScene(), transition) << c.name;
        EXPECT_FALSE(director_->getTouchDispatcher().isDispatchEvents()) << c.name;
        EXPECT_TRUE(from->isRunning() && to->isRunning()) << c.name;
        // Both scenes are drawn while it runs.
        int frames = framesUntilRunning(to);
        // The frame that put the transition on stage is already spent. For 0.5 s this gives 30, so
        // 29 to 32 frames pass; for 0.2 s it gives 12, so 11 to 14.
        int expected = int(c.seconds * 60);
        EXPECT_GE(frames, expected - 1) << c.name;
        EXPECT_LE(frames, expected + 2) << c.name;
        EXPECT_TRUE(director_->getTouchDispatcher().isDispatchEvents()) << c.name;
        EXPECT_FALSE(from->isRunning()) << c.name;
        EXPECT_TRUE(to->isRunning()) << c.name;
        EXPECT_EQ(to->getPosition(), Vec2(0, 0)) << c.name;
        EXPECT_EQ(to->getScaleX(), 1) << c.name;
        EXPECT_TRUE(to->isVisible()) << c.name;
        // The outgoing scene hears that it is leaving before the new one enters, and has exited
        // before the new one is told the transition is over. "A gone" is not listed because the
        // extra reference keeps A alive until the release below.
        std::vector<std::string> expectedJournal = {"A enter", "A entered", "A leaving",
                                                    "B enter", "A exit",    "B entered"};
        EXPECT_EQ(journal_, expectedJournal) << c.name;
        from->release();
    }
}

TEST_F(Transitions, TouchesAreDroppedWhileOneRuns) {
    struct Catcher : TouchHandler {
        int began = 0;
        bool onTouchBegan(Touch*) override { return ++began, true; }
    } catcher;
    director_->runWithScene(Scene::create());
    director_->getTouchDispatcher().addTargetedHandler(&catcher, 0, true);
    director_->replaceScene(TransitionMoveInT::create(0.5f, Scene::create()));
    frame();
    director_->getTouchDispatcher().touchBegan(1, Vec2(10, 10));
    director_->getTouchDispatcher().touchEnded(1, Vec2(10, 10));
    EXPECT_EQ(catcher.began, 0);
    // Ten frames more than the 30 the transition needs.
    for (int i = 0; i < 40; ++i) frame();
    director_->getTouchDispatcher().touchBegan(2, Vec2(10, 10));
    director_->getTouchDispatcher().touchEnded(2, Vec2(10, 10));
    // One and not two: the touch made during the transition was discarded, not kept for later
    // delivery.
    EXPECT_EQ(catcher.began, 1);
    // The handler lives on this function's stack, so it has to be taken off the dispatcher before
    // the test returns.
    director_->getTouchDispatcher().removeHandler(&catcher);
}

TEST_F(Transitions, MoveInSlidesFromTheEdgeToItsPlace) {
    director_->runWithScene(Scene::create());
    float height = director_->getWinSize().height;
    Scene* top = Scene::create();
    director_->replaceScene(TransitionMoveInT::create(0.5f, top));
    frame();
    // The first frame only places the scene, a full screen height away; the movement is counted
    // from the next one.
    EXPECT_FLOAT_EQ(top->getPositionY(), height);
    for (int i = 0; i < 15; ++i) frame();  // a quarter of a second
    // 15 of 30 frames is half the way. The tolerance, height / 30, is one frame's share of an even
    // slide.
    EXPECT_NEAR(top->getPositionY(), height / 2, height / 30);
    ASSERT_GT(framesUntilRunning(top), 0);

    Scene* bottom = Scene::create();
    director_->replaceScene(TransitionMoveInB::create(0.5f, bottom));
    frame();
    EXPECT_FLOAT_EQ(bottom->getPositionY(), -height);
    EXPECT_EQ(director_->getRunningScene()->getClassName(), std::string("TransitionMoveInB"));
}

TEST_F(Transitions, RefusesNothingOrTheRunningScene) {
    Scene* running = Scene::create();
    director_->runWithScene(running);
    // The refusal is a null result from create() itself, before any scene is replaced.
    EXPECT_EQ(TransitionFlipX::create(0.5f, nullptr), nullptr);
    EXPECT_EQ(TransitionFlipX::create(0.5f, running), nullptr);
}

TEST_F(Transitions, ResetDuringATransitionLeavesNoSceneRunning) {
    auto* from = LoggedScene::create("A", &journal_);
    auto* to = LoggedScene::create("B", &journal_);
    // Held so that both can still be asked about their state after the reset has dropped the
    // director's references.
    from->retain();
    to->retain();
    director_->runWithScene(from);
    director_->replaceScene(TransitionJumpZoom::create(0.2f, to));
    frame();
    director_->reset();
    EXPECT_FALSE(from->isRunning());
    EXPECT_FALSE(to->isRunning());
    from->release();
    to->release();
}

TEST_F(Transitions, ANewerTransitionWinsOverTheOneItInterrupts) {
    director_->runWithScene(Scene::create());
    Scene* first = Scene::create();
    director_->replaceScene(TransitionMoveInT::create(0.5f, first));
    frame();
    Scene* second = Scene::create();
    second->retain();
    director_->replaceScene(TransitionFlipX::create(0.5f, second));
    int frames = framesUntilRunning(second);
    // Counted from the second request, so the interrupted transition must add nothing to the newer
    // one's 30 frames.
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 32);
    // Longer than the first transition had left. Were it still able to hand over, `first` would
    // become the running scene in this time.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(director_->getRunningScene(), second);
    EXPECT_TRUE(director_->getTouchDispatcher().isDispatchEvents());
    second->release();
}

// A transition replaced by a newer one, still running or already ended, hands its scene to
// nobody: when the newer one ends, the scenes it held exit in order (the oldest first) and go.
TEST_F(Transitions, AReplacedTransitionLetsItsScenesExitAndGo) {
    struct Case {
        const char* name;
        float firstSeconds;
        // 5 of 30 frames leaves the first transition in mid-run. With 0.1 s, 2 of 6 frames are
        // spent, so it would end about 4 frames into the newer one's 30.
        int framesBeforeSecond;
    } cases[] = {
        {"replaced while it runs", 0.5f, 5},
        {"ended while the newer one runs", 0.1f, 2},
    };
    for (const auto& c : cases) {
        director_->reset();
        journal_.clear();
        director_->runWithScene(LoggedScene::create("A", &journal_));
        director_->replaceScene(TransitionFlipX::create(c.firstSeconds, LoggedScene::create("B", &journal_)));
        for (int i = 0; i < c.framesBeforeSecond; ++i) frame();
        auto* last = LoggedScene::create("C", &journal_);
        director_->replaceScene(TransitionFlipX::create(0.5f, last));
        ASSERT_GT(framesUntilRunning(last), 0) << c.name;
        frame();
        // One list serves both cases, as it must not matter when the first transition ends. B is
        // told to leave without ever having "entered", since its transition never handed over to
        // it. No scene is retained here, so A and B are also seen to go.
        std::vector<std::string> expected = {"A enter", "A entered", "A leaving", "B enter", "B leaving", "C enter",
                                             "A exit",  "B exit",    "C entered", "A gone",  "B gone"};
        EXPECT_EQ(journal_, expected) << c.name;
        EXPECT_TRUE(last->isRunning()) << c.name;
    }
}

// A scene replaced in the same frame a transition ends wins; the transition's scene exits.
TEST_F(Transitions, ASceneAskedForAsATransitionEndsWins) {
    director_->runWithScene(LoggedScene::create("A", &journal_));
    auto* brought = LoggedScene::create("B", &journal_);
    director_->replaceScene(TransitionMoveInT::create(0.5f, brought));
    // One frame short of the 30 the transition takes, so its end and the new request fall
    // together.
    for (int i = 0; i < 29; ++i) frame();
    auto* asked = LoggedScene::create("C", &journal_);
    director_->replaceScene(asked);  // while the transition still runs, before its last frame
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(director_->getRunningScene(), asked);
    // Exactly once: B is neither left on stage nor made to exit by both the ending transition and
    // the replacement. Only the journal is consulted, as `brought` points to a destroyed scene by
    // now.
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "B exit"), 1);
    EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "B gone"), 1);
}

}  // namespace
