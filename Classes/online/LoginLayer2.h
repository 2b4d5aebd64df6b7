// The leaderboard log-in over the stage result: an unregistered player types a display name
// (up to 9 letters, digits and spaces) and the stage's score goes to the leaderboard under it.
// When the layer goes, "zol_vara_login_done" tells the result to submit again. Leans on the
// leaderboard client, the game's sheets and the engine's edit box.
#pragma once

#include "engine/nodes/LayerColor.h"

namespace engine {
class Ref;
}

class LoginLayer2 : public engine::LayerColor {
public:
    static constexpr int kAnimationTag = 100;
    static constexpr int kExitTag = 200;
    static constexpr int kTitleTag = 210;
    static constexpr int kPromptTag = 250;
    static constexpr int kNameBoxTag = 260;
    static constexpr int kRegisterTag = 270;
    static constexpr int kTouchPriority = -130;
    static constexpr int kMenuPriority = -200;
    static constexpr int kNameLength = 9;

    static LoginLayer2* create(int stageId, int score);
    bool initWithStage(int stageId, int score);
    const char* getClassName() const override { return "LoginLayer2"; }

    void onRegister(engine::Ref* sender);
    void onCloseClicked(engine::Ref* sender);
    void onScorePosted(engine::Ref* object);

    bool onTouchBegan(engine::Touch*) override { return true; }
    void keyBackClicked() override { onCloseClicked(nullptr); }
    void onEnter() override;
    void onExit() override;

protected:
    LoginLayer2() = default;

private:
    int stageId_ = 0;
    int score_ = 0;
};
