// The equipment screen's two layers.
#include "menus/InventoryScene.h"

#include "app/SettingsKeys.h"
#include "engine/storage/UserDefault.h"
#include "menus/InventoryLayer.h"
#include "tutorial/TutorialLayer.h"

// Puts the item grid over the base scene and, while the new-user setting is true or absent, the
// tutorial above it at step 18; without the grid the scene fails to start.
bool InventoryScene::init() {
    if (!BaseUIScene::init()) return false;
    InventoryLayer* inventory = InventoryLayer::create();
    if (!inventory) return false;
    addChild(inventory, kInventoryZ);

    isTutorial_ = engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true);
    if (isTutorial_) {
        tutorial_ = TutorialLayer::create();
        if (tutorial_) {
            addChild(tutorial_, kTutorialZ);
            tutorial_->setCurrentTutorialByIndex(18);
        }
    }
    return true;
}
