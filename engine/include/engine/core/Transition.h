// Scene transitions: a scene that plays the way from the running scene to the next one,
// frame by frame, and then hands over. Pass one to Director::replaceScene:
//
//   director->replaceScene(TransitionMoveInT::create(0.5f, battle));
//
// While it runs both scenes are live (actions and schedules tick), touches are not dispatched
// and the director's running scene is the transition. When it ends, the outgoing scene exits
// and is cleaned up, the incoming scene gets onEnterTransitionDidFinish and becomes the running
// scene (at the start of the next frame). A transition replaced by a newer one (before or after
// it ended) hands its scenes to nobody: when the newer one ends, both exit, the older first.
#pragma once

#include "engine/core/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    // `duration` in seconds (0 finishes at the first frame). None when `scene` is none or
    // already the running scene.
    bool initWithDuration(float duration, Scene* scene);
    ~TransitionScene() override;
    const char* getClassName() const override { return "TransitionScene"; }

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    // 0 at the start, 1 at the end.
    float getProgress() const;
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    // Replaced by a newer transition: the scene it was bringing in is on its way out too.
    void onExitTransitionDidStart() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;

protected:
    TransitionScene() = default;
    // Places the two scenes for progress `t` (0-1).
    virtual void apply(float t) = 0;
    // Whether the incoming scene is drawn over the outgoing one.
    virtual bool inSceneOnTop() const { return true; }

private:
    void finish();
    void restore(Scene* scene);

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0;
    float elapsed_ = 0;
    bool finished_ = false;
    bool outExited_ = false;
};

// The incoming scene slides in from above (T) or below (B) over the outgoing one.
class TransitionMoveInT : public TransitionScene {
public:
    static TransitionMoveInT* create(float duration, Scene* scene);
    const char* getClassName() const override { return "TransitionMoveInT"; }

protected:
    void apply(float t) override;
};

class TransitionMoveInB : public TransitionScene {
public:
    static TransitionMoveInB* create(float duration, Scene* scene);
    const char* getClassName() const override { return "TransitionMoveInB"; }

protected:
    void apply(float t) override;
};

// The outgoing scene shrinks to half and jumps out to the left; the incoming one jumps in from
// the right at half size and grows back (each step a quarter of the time).
class TransitionJumpZoom : public TransitionScene {
public:
    static TransitionJumpZoom* create(float duration, Scene* scene);
    const char* getClassName() const override { return "TransitionJumpZoom"; }

protected:
    void apply(float t) override;
};

// The outgoing scene turns edge-on about the vertical axis in the first half, the incoming one
// turns back from edge-on in the second half (a card flipped horizontally).
class TransitionFlipX : public TransitionScene {
public:
    static TransitionFlipX* create(float duration, Scene* scene);
    const char* getClassName() const override { return "TransitionFlipX"; }

protected:
    void apply(float t) override;
};

}  // namespace engine
