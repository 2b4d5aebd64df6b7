// Transitions: the two scenes are held (not children) and drawn by the transition with the
// placement of the moment; progress comes from the transition's own per-frame update, so it
// follows the game clock (and pauses with the director).
#include "engine/core/Transition.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"

namespace engine {

TransitionScene::~TransitionScene() {
    if (outScene_) outScene_->release();
    if (inScene_) inScene_->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    if (!scene) {
        log("Transition: no scene to go to");
        return false;
    }
    Director* director = Director::getInstance();
    if (scene == director->getRunningScene()) {
        log("Transition: the scene to go to is already running");
        return false;
    }
    if (!Scene::init()) return false;
    // A negative duration becomes 0, which getProgress reports as complete, so the first update
    // finishes the transition.
    duration_ = std::max(0.0f, duration);
    assignRetained(inScene_, scene);
    // Null when no scene is running yet, which is why outScene_ is checked before use while
    // inScene_ is not.
    assignRetained(outScene_, director->getRunningScene());
    return true;
}

float TransitionScene::getProgress() const {
    if (finished_) return 1;
    return duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getTouchDispatcher().setDispatchEvents(false);
    if (outScene_ && outScene_->isRunning()) outScene_->onExitTransitionDidStart();
    if (!inScene_->isRunning()) inScene_->onEnter();
    // Places the scenes at their starting point before the first update, so the incoming one is
    // not drawn at its final place for a frame.
    apply(0);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    float t = getProgress();
    apply(t);
    if (t >= 1) finish();
}

// Resets only position, scale and visibility. An effect that changes anything else on a scene has
// to undo it itself.
void TransitionScene::restore(Scene* scene) {
    if (!scene) return;
    scene->setPosition(Vec2(0, 0));
    scene->setScale(1);
    scene->setVisible(true);
}

void TransitionScene::finish() {
    finished_ = true;
    unscheduleUpdate();
    restore(inScene_);
    if (outScene_) {
        restore(outScene_);
        outScene_->setVisible(false);
    }
    // Only the running transition hands over, and only when nothing newer is on its way: one
    // that became the outgoing scene of a newer transition must not replace that one.
    Director* director = Director::getInstance();
    if (director->getRunningScene() == this && !director->hasNextScene()) director->replaceScene(inScene_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getTouchDispatcher().setDispatchEvents(true);
    if (outScene_ && outScene_->isRunning()) {
        outScene_->onExit();
        outScene_->cleanup();
    }
    outExited_ = true;
    if (finished_ && Director::getInstance()->getEnteringScene() == inScene_) {
        inScene_->onEnterTransitionDidFinish();
    } else if (inScene_->isRunning()) {
        // Nobody takes the new scene over (a newer transition or scene replaced this one, or the
        // director reset or ended): it exits after the old one, as if it had been shown.
        inScene_->onExit();
        inScene_->cleanup();
    }
}

void TransitionScene::onExitTransitionDidStart() {
    Scene::onExitTransitionDidStart();
    if (inScene_->isRunning() && Director::getInstance()->getEnteringScene() != inScene_)
        inScene_->onExitTransitionDidStart();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    // Covers a transition that is cleaned up without onExit having run; after onExit this is
    // skipped, so the outgoing scene is not cleaned twice.
    if (outScene_ && !outExited_) outScene_->cleanup();
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) {
    if (!isVisible()) return;
    AffineTransform nodeToWorld = getNodeToParentTransform().then(parentToWorld);
    // The scene visited first lies beneath the second.
    Scene* first = inSceneOnTop() ? outScene_ : inScene_;
    Scene* second = inSceneOnTop() ? inScene_ : outScene_;
    if (first) first->visit(renderer, nodeToWorld, parentDirty);
    if (second) second->visit(renderer, nodeToWorld, parentDirty);
    // The transition's own children come last, above both scenes. This call gets the plain parent
    // transform, whereas the held scenes need the combined one because they are not children.
    Scene::visit(renderer, parentToWorld, parentDirty);
}

// --- Move in -------------------------------------------------------------------------------

TransitionMoveInT* TransitionMoveInT::create(float duration, Scene* scene) {
    auto* t = new TransitionMoveInT();
    return createWithInit(t, t->initWithDuration(duration, scene));
}

void TransitionMoveInT::apply(float t) {
    float h = Director::getInstance()->getWinSize().height;
    // With a height of 640, y goes from 640 through 320 at half time to 0; the outgoing scene
    // stays where it is.
    getInScene()->setPosition(Vec2(0, h * (1 - t)));
}

TransitionMoveInB* TransitionMoveInB::create(float duration, Scene* scene) {
    auto* t = new TransitionMoveInB();
    return createWithInit(t, t->initWithDuration(duration, scene));
}

void TransitionMoveInB::apply(float t) {
    float h = Director::getInstance()->getWinSize().height;
    getInScene()->setPosition(Vec2(0, -h * (1 - t)));
}

// --- Jump zoom -----------------------------------------------------------------------------

TransitionJumpZoom* TransitionJumpZoom::create(float duration, Scene* scene) {
    auto* t = new TransitionJumpZoom();
    return createWithInit(t, t->initWithDuration(duration, scene));
}

void TransitionJumpZoom::apply(float t) {
    Size win = Director::getInstance()->getWinSize();
    // Two hops of a quarter screen's height while moving one screen width.
    auto hop = [&](float s) { return std::fabs(std::sin(s * 2 * std::numbers::pi_v<float>)) * win.width / 4; };
    // Maps one slice of the progress to 0..1 and clamps outside it: at t = 0.3, phase(0.25, 0.5)
    // gives 0.2.
    auto phase = [t](float from, float to) { return std::clamp((t - from) / (to - from), 0.0f, 1.0f); };
    if (Scene* out = getOutScene()) {
        // The outgoing scene shrinks to half size in the first quarter and leaves to the left in
        // the second. At t = 0.375 it is half a width out and touching down between its hops.
        float shrink = phase(0, 0.25f), jump = phase(0.25f, 0.5f);
        out->setScale(1 - 0.5f * shrink);
        // The ends are set to exactly 0, since the float sine of a full turn is not quite 0.
        out->setPosition(Vec2(-win.width * jump, jump > 0 && jump < 1 ? hop(jump) : 0));
        out->setVisible(t < 0.5f);
    }
    Scene* in = getInScene();
    // Mirrors the first half: the incoming scene arrives from the right at half size, then grows
    // to full size in the last quarter.
    float jump = phase(0.5f, 0.75f), grow = phase(0.75f, 1);
    in->setScale(0.5f + 0.5f * grow);
    in->setPosition(Vec2(win.width * (1 - jump), jump > 0 && jump < 1 ? hop(jump) : 0));
    in->setVisible(t >= 0.5f);
}

// --- Flip ----------------------------------------------------------------------------------

TransitionFlipX* TransitionFlipX::create(float duration, Scene* scene) {
    auto* t = new TransitionFlipX();
    return createWithInit(t, t->initWithDuration(duration, scene));
}

void TransitionFlipX::apply(float t) {
    // A quarter turn each half, seen edge-on at the middle: the width follows the cosine.
    float halfPi = std::numbers::pi_v<float> / 2;
    if (Scene* out = getOutScene()) {
        out->setVisible(t < 0.5f);
        // At t = 0.25 the width is cos(45°), about 0.71; from the middle on it stays near 0.
        out->setScaleX(std::cos(std::min(t * 2, 1.0f) * halfPi));
    }
    Scene* in = getInScene();
    in->setVisible(t >= 0.5f);
    // The angle runs backwards here, so the width grows from about 0 at t = 0.5 to 1 at the end.
    in->setScaleX(std::cos((1 - std::clamp(t * 2 - 1, 0.0f, 1.0f)) * halfPi));
}

}  // namespace engine
