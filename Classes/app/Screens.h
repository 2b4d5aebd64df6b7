// The one place that knows every scene of the game and how to build it. Screens move between
// each other only through here:
//
//   Screens::show(ScreenId::StageSelect, ScreenTransition::MoveInFromBottom);
//   if (!Screens::isRunning(ScreenId::Title)) Screens::show(ScreenId::Title);
//
// A scene that needs setting up before it is shown (a battle's stage, a settings mode) is built
// with `build`, set up, and handed to `present`. Leans on the engine's director and transitions
// and on every scene class of the game.
#pragma once

#include <string>

namespace engine {
class Scene;
}

enum class ScreenId {
    Splash,          // the two logos, then the promotion event scene
    PromotionEvent,  // the server's promotion banners over an empty scene
    InternalBanner,  // the banner shown before the first battle of a run
    Language,        // the language choice
    Title,           // the title screen
    Ending,          // the exit confirmation
    StageSelect,     // the mission lists: the hub
    Battle,          // the board battle of the stage in Global::nextLevel
    Inventory,       // owned items and equipment
    PlayerStatus,    // the status screen
    Shop,            // the shop menu
    Settings,        // the settings menu (main menu mode)
};

// Every screen, in the order above.
inline constexpr ScreenId kAllScreens[] = {
    ScreenId::Splash,    ScreenId::PromotionEvent, ScreenId::InternalBanner, ScreenId::Language,
    ScreenId::Title,     ScreenId::Ending,         ScreenId::StageSelect,    ScreenId::Battle,
    ScreenId::Inventory, ScreenId::PlayerStatus,   ScreenId::Shop,           ScreenId::Settings,
};

// The ways one scene hands over to the next; the durations are the game's own.
enum class ScreenTransition {
    None,
    MoveInFromTop,     // 0.5 s
    MoveInFromBottom,  // 0.5 s
    JumpZoom,          // 0.2 s
    FlipX,             // 0.5 s
};

namespace Screens {

// A readable name of the screen, for logs and tests.
const char* name(ScreenId id);

// A new scene of the screen, autoreleased; none (logged) when it cannot be built.
engine::Scene* build(ScreenId id);

// Builds the screen and makes it the running scene (the first scene of the run when none runs
// yet). False, logged, when the scene cannot be built; the running scene then stays.
bool show(ScreenId id, ScreenTransition transition = ScreenTransition::None);

// Makes an already built scene the running one. False for none.
bool present(engine::Scene* scene, ScreenTransition transition = ScreenTransition::None);

// The screen named `name` (as `name` gives it); false when no screen has that name.
bool idForName(const std::string& name, ScreenId& id);

// The headless step `show-screen NAME [STAGE]`: shows the named screen at once (a battle of
// stage STAGE), so testers and the
// picture tool can reach any screen directly. Registered once by the program.
void registerScriptStep();

// Whether `scene` is a scene of the screen `id`.
bool isScreen(const engine::Scene* scene, ScreenId id);

// Whether the running scene (or the one a transition is bringing in) is a scene of `id`.
bool isRunning(ScreenId id);

}  // namespace Screens
