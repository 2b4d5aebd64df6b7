// The exit confirmation: the question over the cover picture with a "yes" that ends the game and
// a "no" (or the back key) that returns to the title screen. Leans on Global, the localised
// texts, the host bridge (rectangle ad, interstitial, analytics) and the screen registry.
#pragma once

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

namespace engine {
class ControlButton;
}

class EndingScene : public engine::Layer {
public:
    static constexpr float kQuestionSize = 70;
    static constexpr float kButtonLabelSize = 120;
    static constexpr float kButtonWidth = 300;
    static constexpr float kButtonLabelMargin = 25;  // kept free at each end of an answer
    static constexpr float kButtonHeight = 180;
    static constexpr float kQuestionGap = 60;  // at least this between the question and the answers
    static constexpr int kButtonsZ = 10;
    static constexpr int kQuestionZ = 20;

    // A new scene holding one exit confirmation.
    static engine::Scene* scene();
    ZV_CREATE_FUNC(EndingScene)
    bool init() override;
    const char* getClassName() const override { return "EndingScene"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override { buttonNoPressed(); }

    // Ends the program.
    void buttonOKPressed();
    // Back to the title screen.
    void buttonNoPressed();

    engine::ControlButton* getYesButton() const { return yesButton_; }
    engine::ControlButton* getNoButton() const { return noButton_; }

protected:
    EndingScene() = default;

private:
    engine::ControlButton* yesButton_ = nullptr;  // children of the button holder
    engine::ControlButton* noButton_ = nullptr;
};
