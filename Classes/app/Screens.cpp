// The screen table: one row per screen with its name, how to build it and how to recognise it.
// A screen whose scene is not part of the game yet has a row without a builder, so asking for
// it is logged and changes nothing.
#include "app/Screens.h"

#include "app/EndingScene.h"
#include "app/Global.h"
#include "app/SplashMenu.h"
#include "app/TitleScene.h"
#include "battle/GameSceneTTT.h"
#include "engine/backend/DriverFlags.h"
#include "engine/backend/ScriptSteps.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Transition.h"
#include "menus/InventoryScene.h"
#include "menus/PlayerInfoScene2.h"
#include "menus/StageSelectScene.h"
#include "online/InternalBannerScene.h"
#include "online/OvantisEvent.h"
#include "online/ReferralScene.h"
#include "shop/GizmekScene2.h"
#include "text/LanguageScene.h"

namespace {

// One row of the table, made afresh by `entryFor` at each lookup. Both functions are plain
// pointers, so the lambdas in the rows can't capture anything. `build` may be null and is tested
// before a call; `recognises` is set in every row and is called untested.
struct ScreenEntry {
    const char* name;
    engine::Scene* (*build)();  // none while the screen is not part of the game
    bool (*recognises)(const engine::Scene* scene);
};

// For screens that are a scene class of their own. A class derived from `SceneClass` matches too.
template <class SceneClass> bool isA(const engine::Scene* scene) {
    return dynamic_cast<const SceneClass*>(scene) != nullptr;
}

// A screen whose scene is a plain scene holding the screen's layer.
template <class LayerClass> bool holdsA(const engine::Scene* scene) {
    // Only the first child is looked at, so a scene with the layer further back isn't recognised.
    // The emptiness test comes first because `front()` needs a child.
    const auto& children = scene->getChildren();
    return !children.empty() && dynamic_cast<const LayerClass*>(children.front()) != nullptr;
}

// Fills `recognises` in the fallback row, which matches no scene.
bool nothing(const engine::Scene*) { return false; }

// The battle of the stage the caller chose (Global::nextLevel) in the mode being played.
engine::Scene* buildBattle() {
    // `Global::nextLevel` is read here, at build time, so it must be set before `build` or `show`:
    // `--stage 12` stores 12 first, then asks for the battle. A stage that doesn't load gives
    // null, which `build` logs and `show` turns into false.
    GameSceneTTT* battle = GameSceneTTT::create();
    if (!battle || !battle->loadStageDataWithId(Global::nextLevel)) return nullptr;
    return battle;
}

ScreenEntry entryFor(ScreenId id) {
    switch (id) {
        case ScreenId::Splash: return {"Splash", [] { return SplashMenu::scene(); }, holdsA<SplashMenu>};
        case ScreenId::PromotionEvent:
            return {"PromotionEvent", [] { return Ovantis::OvantisEvent::scene(); }, holdsA<Ovantis::OvantisEvent>};
        case ScreenId::InternalBanner:
            return {"InternalBanner", [] { return Ovantis::InternalBannerScene::scene(); },
                    holdsA<Ovantis::InternalBannerScene>};
        case ScreenId::Language:
            // The cast makes the lambda return `engine::Scene*`; one returning a pointer to a
            // derived class would not convert to the type of `build`.
            return {"Language", [] { return static_cast<engine::Scene*>(LanguageScene::scene()); }, isA<LanguageScene>};
        case ScreenId::Title:
            return {"Title", [] { return static_cast<engine::Scene*>(TitleScene::scene()); }, isA<TitleScene>};
        case ScreenId::Ending: return {"Ending", [] { return EndingScene::scene(); }, holdsA<EndingScene>};
        case ScreenId::StageSelect:
            return {"StageSelect", [] { return static_cast<engine::Scene*>(StageSelectScene::create()); },
                    isA<StageSelectScene>};
        case ScreenId::Battle: return {"Battle", buildBattle, isA<GameSceneTTT>};
        case ScreenId::Inventory:
            return {"Inventory", [] { return static_cast<engine::Scene*>(InventoryScene::create()); },
                    isA<InventoryScene>};
        case ScreenId::PlayerStatus:
            return {"PlayerStatus", [] { return static_cast<engine::Scene*>(PlayerInfoScene2::create()); },
                    isA<PlayerInfoScene2>};
        case ScreenId::Shop:
            return {"Shop", [] { return static_cast<engine::Scene*>(GizmekScene2::create()); }, isA<GizmekScene2>};
        case ScreenId::Settings:
            return {"Settings", [] { return static_cast<engine::Scene*>(ReferralScene::create()); },
                    isA<ReferralScene>};
    }
    // Reached only by a value outside the enumerators handled above. The null builder makes
    // `build` log it and return null.
    return {"unknown", nullptr, nothing};
}

// Except for `None`, the result is a new scene wrapped around the given one, and it may be null,
// which `present` checks.
engine::Scene* withTransition(engine::Scene* scene, ScreenTransition transition) {
    switch (transition) {
        case ScreenTransition::None: return scene;
        case ScreenTransition::MoveInFromTop: return engine::TransitionMoveInT::create(0.5f, scene);
        case ScreenTransition::MoveInFromBottom: return engine::TransitionMoveInB::create(0.5f, scene);
        case ScreenTransition::JumpZoom: return engine::TransitionJumpZoom::create(0.2f, scene);
        case ScreenTransition::FlipX: return engine::TransitionFlipX::create(0.5f, scene);
    }
    return scene;
}

}  // namespace

namespace Screens {

// The row is a temporary, but the name is a string literal, so the returned pointer stays valid.
const char* name(ScreenId id) { return entryFor(id).name; }

engine::Scene* build(ScreenId id) {
    const ScreenEntry entry = entryFor(id);
    if (!entry.build) {
        engine::log("screens: no %s screen to show", entry.name);
        return nullptr;
    }
    engine::Scene* scene = entry.build();
    if (!scene) engine::log("screens: the %s screen could not be built", entry.name);
    return scene;
}

// The new scene is built while the old one still runs; a null from `build` makes `present` return
// false before it touches the director.
bool show(ScreenId id, ScreenTransition transition) { return present(build(id), transition); }

bool present(engine::Scene* scene, ScreenTransition transition) {
    if (!scene) return false;
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) {
        // The first scene of a run has nothing to move in over.
        director->runWithScene(scene);
        return true;
    }
    engine::Scene* next = withTransition(scene, transition);
    if (!next) {
        engine::log("screens: the transition could not be built; showing the screen at once");
        next = scene;
    }
    director->replaceScene(next);
    return true;
}

// The match is exact, so "title" doesn't find "Title". `id` is written only on success.
bool idForName(const std::string& name, ScreenId& id) {
    for (ScreenId candidate : kAllScreens) {
        if (name == entryFor(candidate).name) {
            id = candidate;
            return true;
        }
    }
    return false;
}

void registerScriptStep() {
    engine::registerScriptStep("show-screen", [](const std::vector<std::string>& args, std::string& error) {
        ScreenId id;
        long long stage = 0;
        // The argument count is checked before `args[0]` is read, and past this test `id` is set.
        if (args.empty() || args.size() > 2 || !idForName(args[0], id)) {
            error = "show-screen needs the name of a screen (and, for a battle, its stage id)";
            return false;
        }
        // Without a second argument a battle uses whatever `Global::nextLevel` already holds. With
        // one, the value is stored whichever screen is named.
        if (args.size() == 2) {
            if (!engine::arguments::parseWholeNumber(args[1], 1, 100000, stage)) {
                error = "show-screen: the stage id must be a whole number from 1";
                return false;
            }
            // The battle plays the stage the mission lists would have chosen.
            Global::nextLevel = static_cast<int>(stage);
        }
        // A screen that can't be shown is only logged and the step still succeeds; just wrong
        // arguments fail it.
        if (!show(id)) engine::log("show-screen: %s is not available", args[0].c_str());
        return true;
    });
}

// The null test must come first, since `holdsA` dereferences the scene.
bool isScreen(const engine::Scene* scene, ScreenId id) { return scene && entryFor(id).recognises(scene); }

bool isRunning(ScreenId id) {
    const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // During a transition the running scene is the wrapper, which is no screen itself. In the 0.5
    // s of `MoveInFromBottom` from Title to StageSelect, StageSelect therefore already counts as
    // running and Title no longer does. With no running scene the cast gives null and the answer
    // is false.
    if (const auto* transition = dynamic_cast<const engine::TransitionScene*>(running))
        running = transition->getInScene();
    return isScreen(running, id);
}

}  // namespace Screens
