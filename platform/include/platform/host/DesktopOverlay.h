// The desktop host's full-screen overlays: what stands in for an ad the phone would show (a dark
// layer with a line of text, for a few seconds) and for the market's purchase sheet (a question
// with a yes and a no button). An overlay sits above everything in the running scene and takes
// every touch, so the game below can't be used while it shows. A question that disappears
// unanswered (its scene replaced) counts as a no, so a purchase never hangs.
// Leans on engine::LayerColor, engine::Label, engine::Menu and engine::Director.
#pragma once

#include <functional>
#include <string>

#include "engine/nodes/LayerColor.h"

namespace engine {
class MenuItem;
}

namespace platform::host {

class DesktopOverlay : public engine::LayerColor {
public:
    static constexpr int kZOrder = 1000000;
    // Served before every menu and popup of the game (their priorities are -128 and above).
    static constexpr int kTouchPriority = -100000;
    static constexpr int kYesTag = 1;
    static constexpr int kNoTag = 2;

    // A message overlay. Autoreleased.
    static DesktopOverlay* createMessage(const std::string& text);
    // A question with two buttons; `answer` runs once, with true for yes.
    static DesktopOverlay* createQuestion(const std::string& text, const std::string& yes, const std::string& no,
                                          std::function<void(bool yes)> answer);
    const char* getClassName() const override { return "DesktopOverlay"; }

    // Adds the overlay to the running scene; false when no scene runs.
    bool present();
    // Takes the overlay off the scene (a question left unanswered answers no).
    void dismiss();
    // Answers the question as its button would, and takes the overlay away.
    void answer(bool yes);
    const std::string& getText() const { return text_; }
    bool isQuestion() const { return question_; }

    bool onTouchBegan(engine::Touch* touch) override { return true; }
    void onExit() override;

private:
    DesktopOverlay() = default;
    bool initWithText(const std::string& text);
    void addButtons(const std::string& yes, const std::string& no);
    void finish(bool yes, bool detach);

    std::string text_;
    std::function<void(bool)> answer_;
    bool answered_ = false;
    bool question_ = false;
};

}  // namespace platform::host
