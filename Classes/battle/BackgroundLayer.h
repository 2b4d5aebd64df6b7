// The stage backdrop behind the battle: the stage's picture "bg_%02d.jpg" with its hit shake
// and the flash that announces the next enemy, over a sliding red streak, a cloud band and the
// turning gears of the machine. Leans on Global's design height, the engine's sprites, actions
// and armatures.
#pragma once

#include <string>

#include "engine/core/Layer.h"

namespace engine {
class Sprite;
}

class BackgroundLayer : public engine::Layer {
public:
    static constexpr int kTagBackdrop = 1000;
    static constexpr int kZBackdrop = 0;
    static constexpr float kShakeDistance = 20;  // the backdrop is scaled so this never shows an edge

    ZV_CREATE_FUNC(BackgroundLayer)
    bool init() override;
    const char* getClassName() const override { return "BackgroundLayer"; }

    // Shows the stage's backdrop number `id`; a second call replaces the first picture.
    void setupBackgroundById(int id);
    // The backdrop jumps 20 units up and down ten times (1.5 s) and rests where it was.
    void shakeEffect();
    // A copy of the backdrop grows threefold while fading out over 1 s (a new enemy arrives).
    void backgroundScaleEffect();

    engine::Sprite* getBackdrop() const { return backdrop_; }
    const std::string& getBackdropFile() const { return file_; }

protected:
    BackgroundLayer() = default;

private:
    void addDecoration();

    float w_ = 0, h_ = 0;
    std::string file_;
    engine::Sprite* backdrop_ = nullptr;  // child, tag 1000
    float scale_ = 1;
    engine::Vec2 rest_;
};
