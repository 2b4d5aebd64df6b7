// The title screen: a 5-second intro animation over the cover picture (a touch during it jumps to
// the still picture), then a touch starts the game: a brand-new player goes straight into the
// first stage, everybody else to the mission lists. Each time it is shown it asks the
// leaderboard service for the newest published version and offers the store listing when this
// installation is older. The back key leads to the exit confirmation. Leans on Global (sheets,
// visible area), the engine's widget files, the leaderboard client, the host bridge (installed
// version, store link), the popup family, PlayerInfo and the screen registry.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

class TitleLayer : public engine::Layer {
public:
    static constexpr const char* kIntroFile = "BG_preview.json";
    static constexpr const char* kIntroAction = "Animation0";
    static constexpr float kIntroSeconds = 5;
    static constexpr float kCoverFadeSeconds = 3;
    static constexpr int kIntroTag = 100;
    static constexpr int kIntroZ = 128;
    static constexpr float kIntroWidth = 1600;  // the widget file's width; centred on the screen
    static constexpr int kStillTag = 101;
    static constexpr int kUpdatePopupZ = 100001;
    // The game as the leaderboard service knows it.
    static constexpr const char* kGameCode = "morvax";
    static constexpr const char* kAppId = "com.quorvel.morvax";

    ZV_CREATE_FUNC(TitleLayer)
    bool init() override;
    ~TitleLayer() override;
    const char* getClassName() const override { return "TitleLayer"; }

    // Starts the intro and the version check.
    void onEnter() override;
    void onExit() override;

    // Touch down is always taken; the decision waits for the finger to lift.
    bool onTouchBegan(engine::Touch* touch) override { return true; }
    void onTouchEnded(engine::Touch* touch) override;
    void keyBackClicked() override;

    // Observer of "LeaderboardHelper_getappversion": offers the update when the installed
    // version is below the published one.
    void onGetVersion(engine::Ref* response);
    // Opens the game's store listing.
    void OpenAppstore();

    bool isIntroPlaying() const { return introPlaying_; }

protected:
    TitleLayer() = default;

private:
    // The first touch while the intro plays: the still picture instead of the animation.
    void skipIntro();
    void startGame();

    engine::RefPtr<engine::WidgetAction> introAction_;
    bool introPlaying_ = false;
};

class TitleScene : public engine::Scene {
public:
    static TitleScene* scene();
    ZV_CREATE_FUNC(TitleScene)
    bool init() override;
    const char* getClassName() const override { return "TitleScene"; }

protected:
    TitleScene() = default;
};
