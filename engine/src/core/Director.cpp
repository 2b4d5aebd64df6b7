// The director: scenes, display metrics and the frame loop.
#include "engine/core/Director.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/input/ModalStack.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/core/Transition.h"

namespace engine {

// Runs the frame loop and owns the running scene together with the scheduler, action manager,
// input dispatchers and modal stack that nodes reach through it. Requests made while a frame runs
// are parked: a new scene waits in nextScene_ and end() sets a flag, and mainLoop acts on them at
// fixed points. A frame goes hooks, schedules, actions, scene swap, drawing, pool drain, shutdown,
// in that order. The director holds one reference on the running scene and one on the pending one.
Director* Director::getInstance() {
    static Director* director = new Director();  // lives as long as the process
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keypadDispatcher_(std::make_unique<KeypadDispatcher>()),
      textInputDispatcher_(std::make_unique<TextInputDispatcher>()),
      modalStack_(std::make_unique<ModalStack>()) {
    // The dispatcher's clock is totalTime_, which mainLoop advances even while the director is
    // paused.
    touchDispatcher_->setModalStack(modalStack_.get(), [this] { return totalTime_; });
    keypadDispatcher_->setModalStack(modalStack_.get());
    modalStack_->setOnChange([this] { touchDispatcher_->reviewClaims(); });
}

// Only the first scene starts at once; with one already running the call turns into a swap at the
// next frame's swap point.
void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    assignRetained(nextScene_, scene);
}

void Director::setNextScene() {
    Scene* incoming = nextScene_;
    // Cleared before the incoming scene is entered, so a replaceScene made from its onEnter stays
    // pending and is served in the next frame.
    nextScene_ = nullptr;
    enteringScene_ = incoming;
    if (runningScene_) {
        Scene* outgoing = runningScene_;
        runningScene_ = nullptr;
        // A transition takes the outgoing scene over and lets it exit when it ends.
        if (!dynamic_cast<TransitionScene*>(incoming)) {
            if (outgoing->isRunning()) {
                outgoing->onExitTransitionDidStart();
                outgoing->onExit();
            }
            // Cleanup runs even for a scene that was not running, since it may still own schedules
            // and actions.
            outgoing->cleanup();
        }
        outgoing->release();
    }
    enteringScene_ = nullptr;
    runningScene_ = incoming;  // keeps the reference nextScene_ held
    if (!incoming->isRunning()) {
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
}

void Director::end() { ended_ = true; }

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::setFrameSize(Size pixels) {
    if (designHeight_ > 0) {
        metrics_ = DisplayMetrics::forFixedHeight(pixels, designHeight_);
    } else {
        // Without a design height, one design unit is one pixel.
        metrics_ = DisplayMetrics{};
        metrics_.frameSize = metrics_.designSize = metrics_.visibleSize = pixels;
    }
}

void Director::setDesignResolutionFixedHeight(float designHeight) {
    designHeight_ = designHeight;
    // Recomputes from the frame size already held, so a new height takes effect at once; zero or
    // less goes back to pixel units.
    setFrameSize(metrics_.frameSize);
}

float Director::getContentScaleFactor() const { return Texture2D::getContentScaleFactor(); }
void Director::setContentScaleFactor(float factor) { Texture2D::setContentScaleFactor(factor); }
int Director::getMaxTextureSize() const { return Texture2D::getMaxTextureSize(); }
void Director::setMaxTextureSize(int pixels) { Texture2D::setMaxTextureSize(pixels); }

// Frame pixels count y downwards and design units upwards, hence the flip. With a frame 1280 high
// and a scale of 2, pixel (100, 200) becomes (50, 540).
Vec2 Director::convertToDesign(Vec2 framePixel) const {
    float scale = metrics_.scale > 0 ? metrics_.scale : 1;
    return Vec2(framePixel.x / scale, (metrics_.frameSize.height - framePixel.y) / scale);
}

int Director::addFrameStartHook(std::function<void()> hook) {
    int id = nextHookId_++;
    // Shared ownership lets the list and the frame's copy see the same removed flag, and keeps a
    // hook's function alive while it runs, even if it removes itself.
    frameStartHooks_.push_back(std::make_shared<Hook>(Hook{id, std::move(hook)}));
    return id;
}

void Director::removeFrameStartHook(int id) {
    std::erase_if(frameStartHooks_, [id](const std::shared_ptr<Hook>& h) {
        if (h->id != id) return false;
        h->removed = true;  // a frame running it now skips it
        return true;
    });
}

void Director::mainLoop(double dt) {
    deltaTime_ = dt;
    totalTime_ += dt;
    // Hooks may add or remove hooks: run those present at the start of the frame and not
    // removed since.
    runningHooks_ = frameStartHooks_;
    for (const auto& hook : runningHooks_)
        if (!hook->removed) hook->run();
    runningHooks_.clear();

    // Pausing stops schedules and actions only; hooks, scene swaps and drawing carry on.
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
    }
    // After the updates, so no scheduled callback of the outgoing scene is still on the stack, and
    // before drawing, so the new scene shows in this same frame.
    if (nextScene_) setNextScene();

    if (renderer_ && animating_ && runningScene_) {
        renderer_->beginFrame(metrics_);
        runningScene_->visit(*renderer_, AffineTransform::identity(), false);
        renderer_->endFrame();
    }
    ++totalFrames_;
    // Objects autoreleased during the frame stay valid through drawing and go here.
    AutoreleasePool::current().drain();

    if (ended_ && runningScene_) {
        Scene* last = runningScene_;
        // Cleared first, so the shutdown happens once and later frames find nothing to draw.
        runningScene_ = nullptr;
        if (last->isRunning()) {
            last->onExitTransitionDidStart();
            last->onExit();
        }
        last->cleanup();
        last->release();
        AutoreleasePool::current().drain();
    }
}

// Drops the scenes at once instead of waiting for a frame. Total time, frame hooks and display
// metrics are kept.
void Director::reset() {
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    if (runningScene_) {
        Scene* last = runningScene_;
        runningScene_ = nullptr;
        if (last->isRunning()) last->onExit();
        last->cleanup();
        last->release();
    }
    AutoreleasePool::current().drain();
    touchDispatcher_->removeAllHandlers();
    touchDispatcher_->setDispatchEvents(true);
    modalStack_->clear();
    touchDispatcher_->setModalStack(modalStack_.get(), [this] { return totalTime_; });
    paused_ = false;
    animating_ = true;
    ended_ = false;
    totalFrames_ = 0;
}

}  // namespace engine
