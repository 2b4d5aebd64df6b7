// The menu scenes' common layout: background widget centred, border on top, player bar below.
#include "app/BaseUIScene.h"

#include "app/Global.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Transition.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "menus/PlayerBarLayer.h"

bool BaseUIScene::init() { return initWithParam(kParamPlain); }

bool BaseUIScene::initWithParam(int param) {
    if (!engine::Scene::init()) return false;
    param_ = param;

    const engine::Size visible = Global::getVisibleSize();
    Global::loadGameSprite(this);

    // The widget holder keeps the background's actions running every frame.
    engine::TouchGroup* holder = engine::TouchGroup::create();
    if (engine::Widget* background = engine::WidgetReader::widgetFromFile(kBackgroundFile)) {
        background->setPosition((visible.width - kBackgroundWidth) * 0.5f, 0);
        holder->addWidget(background);
        background_ = background;
    }
    addChild(holder);

    if (engine::Sprite* border = engine::Sprite::createWithSpriteFrameName("border.png")) {
        border->setAnchorPoint(engine::Vec2(0.5f, 1));
        border->setPosition(visible.width * 0.5f, Global::designH);
        addChild(border, kBorderZ);
        border_ = border;
    }

    const auto mode = param == kParamCocoaBar ? PlayerBarLayer::kModeCocoaBar : PlayerBarLayer::kModePlain;
    playerBar_ = PlayerBarLayer::create(mode);
    if (!playerBar_) return false;
    playerBar_->setPosition(0, 0);
    addChild(playerBar_, kPlayerBarZ);
    return true;
}

void BaseUIScene::onEnter() {
    engine::Scene::onEnter();
    // The scene's own tree, not the newest one built from the file: during a transition the
    // scene going out has its own.
    if (engine::WidgetAction* animation = background_ ? background_->getAction(kBackgroundAction) : nullptr) {
        animation->setLoop(true);
        animation->play();
    }
}

void BaseUIScene::refreshItemData() { playerBar_->refreshItemData(); }
void BaseUIScene::displayCocoaBar() { playerBar_->displayCocoaBar(); }
void BaseUIScene::dismissCocoaBar() { playerBar_->dismissCocoaBar(); }

PlayerBarLayer* BaseUIScene::runningPlayerBar() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(running)) running = transition->getInScene();
    auto* menuScene = dynamic_cast<BaseUIScene*>(running);
    return menuScene ? menuScene->getPlayerBar() : nullptr;
}
