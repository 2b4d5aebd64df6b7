// The equipment screen: the owned items nine to a page (InventoryLayer) over the menu scene's
// background and player bar, and for a new player the tutorial overlay. Leans on BaseUIScene,
// InventoryLayer and the tutorial overlay.
#pragma once

#include "app/BaseUIScene.h"

class TutorialLayer;

class InventoryScene : public BaseUIScene {
public:
    static constexpr int kInventoryZ = 500;
    static constexpr int kTutorialZ = 1500;

    ZV_CREATE_FUNC(InventoryScene)
    bool init() override;
    const char* getClassName() const override { return "InventoryScene"; }

    // The tutorial overlay, none once the tutorial is over.
    virtual TutorialLayer* getTutorialLayer() const { return tutorial_; }
    bool getIsTutorial() const { return isTutorial_; }

protected:
    InventoryScene() = default;

private:
    TutorialLayer* tutorial_ = nullptr;  // a child
    bool isTutorial_ = false;
};
