// The director: runs one scene at a time, owns the frame loop, the scheduler, the action
// manager and the input dispatchers, and knows the display: the frame size in pixels, the
// design resolution (fixed height: one uniform scale = frame height / design height) and the
// content scale factor of the chosen resource set.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/DisplayMetrics.h"

namespace engine {

class ActionManager;
class KeypadDispatcher;
class ModalStack;
class Renderer;
class Scene;
class Scheduler;
class TextInputDispatcher;
class TouchDispatcher;

class Director {
public:
    static Director* getInstance();

    // --- Scenes ----------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    // The new scene becomes the running one at the start of the next frame (old one exits first).
    void replaceScene(Scene* scene);
    // A replacement waits for the next frame.
    bool hasNextScene() const { return nextScene_ != nullptr; }
    Scene* getRunningScene() const { return runningScene_; }
    // While the outgoing scene exits in a switch, the scene that comes next; none otherwise.
    // A transition keeps its incoming scene running only when it is the one handed over.
    Scene* getEnteringScene() const { return enteringScene_; }
    // Ends the program's loop after this frame; the running scene exits and is released.
    void end();
    bool hasEnded() const { return ended_; }
    // Pauses the whole game loop's schedules and actions (not drawing).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // --- Display ---------------------------------------------------------------------------
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return metrics_.frameSize; }
    // Fixed-height policy: recomputes the metrics now and whenever the frame size changes.
    void setDesignResolutionFixedHeight(float designHeight);
    const DisplayMetrics& getDisplayMetrics() const { return metrics_; }
    Size getDesignResolutionSize() const { return metrics_.designSize; }
    Size getWinSize() const { return metrics_.visibleSize; }
    Size getVisibleSize() const { return metrics_.visibleSize; }
    Vec2 getVisibleOrigin() const { return metrics_.visibleOrigin; }
    // A point in frame pixels (top left origin, as windows report them) to design units (bottom left).
    Vec2 convertToDesign(Vec2 framePixel) const;
    // Pixels per design unit of the picture set in use; textures and frames made from now on take it.
    float getContentScaleFactor() const;
    void setContentScaleFactor(float factor);
    double getAnimationInterval() const { return animationInterval_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    // The largest texture side the GPU takes ("gl.max_texture_size"); 0 when unknown. Set by the backend.
    int getMaxTextureSize() const;
    void setMaxTextureSize(int pixels);
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // --- Loop ------------------------------------------------------------------------------
    // One frame: frame-start hooks (network completions), schedules and actions (unless
    // paused), the scene switch, drawing (when a renderer is set), then the autorelease pool.
    void mainLoop(double dt);
    uint64_t getTotalFrames() const { return totalFrames_; }
    double getDeltaTime() const { return deltaTime_; }
    // Seconds of frames run so far (the sum of every frame's delta).
    double getTotalTime() const { return totalTime_; }
    // Runs at the start of every frame, before the schedules; returns an id for removal.
    int addFrameStartHook(std::function<void()> hook);
    void removeFrameStartHook(int id);
    // Drawing goes to this renderer (none: nothing is drawn). Not owned.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    Scheduler& getScheduler() { return *scheduler_; }
    ActionManager& getActionManager() { return *actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return *touchDispatcher_; }
    KeypadDispatcher& getKeypadDispatcher() { return *keypadDispatcher_; }
    TextInputDispatcher& getTextInputDispatcher() { return *textInputDispatcher_; }
    // The layers on top (popups, overlays); both input dispatchers follow it.
    ModalStack& getModalStack() { return *modalStack_; }

    // Drops the running scene, schedules, actions and handlers: a clean director for the next test.
    void reset();

private:
    Director();
    void setNextScene();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeypadDispatcher> keypadDispatcher_;
    std::unique_ptr<TextInputDispatcher> textInputDispatcher_;
    std::unique_ptr<ModalStack> modalStack_;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    Scene* enteringScene_ = nullptr;
    Renderer* renderer_ = nullptr;
    DisplayMetrics metrics_;
    float designHeight_ = 0;
    double animationInterval_ = 1.0 / 60;
    double deltaTime_ = 0;
    double totalTime_ = 0;
    uint64_t totalFrames_ = 0;
    bool displayStats_ = false;
    bool paused_ = false;
    bool animating_ = true;
    bool ended_ = false;
    struct Hook {
        int id;
        std::function<void()> run;
        bool removed = false;
    };
    // Shared, so a frame runs the hooks present at its start even when one adds or removes
    // hooks; `runningHooks_` keeps its room between frames, so an idle frame allocates nothing.
    std::vector<std::shared_ptr<Hook>> frameStartHooks_, runningHooks_;
    int nextHookId_ = 1;
};

}  // namespace engine
