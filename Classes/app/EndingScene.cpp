// The exit confirmation's layout and its two answers.
#include "app/EndingScene.h"

#include <algorithm>

#include "app/FrameBox.h"
#include "app/Global.h"
#include "app/HostBridge.h"
#include "app/Layout.h"
#include "app/Screens.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/ControlButton.h"
#include "text/StaticData.h"

namespace {
// Lays out a question with two answers over a cover picture and ties the host's ads to the time
// the screen is up. `init` loads the sheets, builds the buttons and prepares the rectangle ad;
// `onEnter` shows an interstitial and `onExit` hides the rectangle ad. "Yes" ends the director,
// while "no" and the back key share `buttonNoPressed`.
const engine::Rect kButtonInsets(35, 35, 30, 302);

// Returns null when the box or the button cannot be made, which makes `init` fail. The title has
// 300 - 2 * 25 = 250 units of room, so one 400 wide is scaled to 0.625.
engine::ControlButton* answerButton(const char* key, engine::Control::Callback pressed) {
    engine::Scale9Sprite* look = FrameBox::create("purchase_button.png", kButtonInsets,
                                                  engine::Size(EndingScene::kButtonWidth, EndingScene::kButtonHeight));
    if (!look) return nullptr;
    engine::ControlButton* button = engine::ControlButton::create(
        Global::createLabel(StaticData::stringFromKey(key), EndingScene::kButtonLabelSize), look);
    if (!button) return nullptr;
    // "Không", "Tidak": a long answer shrinks to stay inside its button.
    Global::fitLabelToWidth(button->getTitleLabel(), EndingScene::kButtonWidth - 2 * EndingScene::kButtonLabelMargin);
    button->setPreferredSize(engine::Size(EndingScene::kButtonWidth, EndingScene::kButtonHeight));
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The answer counts on release inside the button, so a finger that slides off cancels it.
    button->addTargetWithActionForControlEvents(std::move(pressed), engine::Control::TOUCH_UP_INSIDE);
    return button;
}
}  // namespace

engine::Scene* EndingScene::scene() {
    // The layer is made first, so a failed `init` gives the caller null instead of an empty scene.
    EndingScene* layer = EndingScene::create();
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

bool EndingScene::init() {
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    Ovantis::logEvent("enterShop");
    Global::loadGameSprite(this);
    const engine::Size visible = Global::getVisibleSize();

    if (engine::Sprite* cover = engine::Sprite::create("cover_bg2.jpg")) {
        cover->setPosition(Global::getVisibleCenter());
        addChild(cover, 0);
    }
    engine::Node* holder = engine::Node::create();
    addChild(holder, kButtonsZ);

    const float buttonsY = visible.height * 0.3f;
    if (engine::Label* question = Global::createLabel(StaticData::stringFromKey("msg_confirmexit"), kQuestionSize)) {
        question->setFontFillColor(engine::Color3B(255, 255, 255));
        // A long translation wraps inside the screen instead of running off its sides.
        question->setDimensions(visible.width * 0.9f, 0);
        question->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        // Centred at 40 % of the height; a question wrapped to more lines rises to keep a gap over
        // the answers.
        const float lowest = buttonsY + kButtonHeight / 2 + kQuestionGap + question->getContentSize().height / 2;
        question->setPosition(visible.width / 2, std::max(visible.height * 0.4f, lowest));
        addChild(question, kQuestionZ);
    }

    yesButton_ = answerButton("yes", [this](engine::Ref*, engine::Control::EventType) { buttonOKPressed(); });
    noButton_ = answerButton("no", [this](engine::Ref*, engine::Control::EventType) { buttonNoPressed(); });
    if (!yesButton_ || !noButton_) return false;
    // A third and two thirds of the width, but never closer together than on a 9 : 16 phone: on a
    // tall phone the thirds left the answers a finger's width apart.
    const float apart = std::max(visible.width, Layout::kLayoutWidth) / 3;
    yesButton_->setPosition(visible.width / 2 - apart / 2, buttonsY);
    noButton_->setPosition(visible.width / 2 + apart / 2, buttonsY);
    holder->addChild(yesButton_);
    holder->addChild(noButton_);

    Ovantis::initAdmobRectAds();
    return true;
}

void EndingScene::onEnter() {
    engine::Layer::onEnter();
    Ovantis::showCBAds();
    engine::log("onenter");
}

void EndingScene::onExit() {
    // The ad is drawn by the host and not by this scene, so it has to be hidden explicitly when
    // the screen goes.
    Ovantis::hideAdmobRectAds();
    engine::Layer::onExit();
}

void EndingScene::buttonOKPressed() { engine::Director::getInstance()->end(); }

void EndingScene::buttonNoPressed() {
    // The check keeps a repeated press from starting the title screen again once it is running.
    if (!Screens::isRunning(ScreenId::Title)) Screens::show(ScreenId::Title);
}
