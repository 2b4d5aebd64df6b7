// The battle HUD: pause button and back key.
#include "battle/PanelLayer.h"

#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "battle/PausePopup.h"
#include "battle/BattleSprites.h"
#include "battle/GameSceneTTT.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/input/ModalStack.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"

// Guards the ways into and out of the pause: the button and the back key share pauseBattle(),
// which pauses the scene first and then opens the popup as a child of this layer. The popup's tag
// later tells the back key that the menu is already open.
bool PanelLayer::init() {
    if (!Layer::init()) return false;
    pauseButton_ = engine::MenuItemSprite::create(BattleSprites::frame("buttom_pause.png"),
                                                  BattleSprites::frame("buttom_pause_on.png"),
                                                  [this](engine::Ref*) { pauseBattle(); });
    const engine::Size size = pauseButton_->getContentSize();
    // Keeps the button's left edge 40 units from the side and its upper edge 50 below a height of
    // 2048.
    pauseButton_->setPosition(size.width / 2 + 40, 2048 - size.height / 2 - 50);
    engine::Menu* menu = engine::Menu::createWithItems({pauseButton_});
    menu->setPosition(0, 0);
    addChild(menu);
    setKeypadEnabled(true);
    return true;
}

GameSceneTTT* PanelLayer::scene() const { return dynamic_cast<GameSceneTTT*>(getParent()); }

void PanelLayer::pauseBattle() {
    if (engine::UserDefault::getInstance()->getBoolForKey(SettingsKeys::kIsNewUser, true)) {
        engine::log("PanelLayer: no pause while the player is still new");
        return;
    }
    GameSceneTTT* battle = scene();
    if (!battle || battle->isPaused()) return;
    // The pause menu is always the top of what it pauses: it never opens under another layer.
    if (engine::Layer* top = engine::Director::getInstance()->getModalStack().top();
        top && !top->letsBackKeyThrough()) {
        engine::log("PanelLayer: no pause under the %s", top->getClassName());
        return;
    }
    battle->pauseBattle();
    if (PausePopup* popup = PausePopup::create())
        battle->addChild(popup, GameSceneTTT::kZPausePopup, GameSceneTTT::kTagPausePopup);
}

void PanelLayer::keyBackClicked() {
    GameSceneTTT* battle = scene();
    if (!battle) return;
    if (battle->getIsTutorial()) {
        if (!Screens::isRunning(ScreenId::Title)) Screens::show(ScreenId::Title);
        return;
    }
    // The pause menu takes the back key itself (it continues the battle): the key reaches this
    // layer only when no layer stands on top.
    if (battle->isPaused()) {
        battle->resumeBattle();
        return;
    }
    pauseBattle();
}
