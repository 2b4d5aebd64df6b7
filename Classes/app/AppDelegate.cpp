// Launch configures the display and starts the first scene; the lifecycle handlers pause and
// resume the loop.
#include "app/AppDelegate.h"

#include "app/DisplaySetup.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

bool AppDelegate::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    DisplaySetup::apply(director->getMaxTextureSize());
    // The game's first screen takes this place once it exists; until then an empty scene runs.
    director->runWithScene(engine::Scene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::getInstance()->stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }
