// LoginLayer2: layout, entrance, registering with a name.
#include "online/LoginLayer2.h"

#include "app/FrameBox.h"
#include "app/Global.h"
#include "app/Notifications.h"
#include "app/PictureWords.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Log.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Armature.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "online/LeaderboardHelper.h"
#include "online/LeaderboardScreens.h"
#include "profile/PlayerInfo.h"
#include "text/StaticData.h"

namespace {

// Hidden and raised by `lift`, then after 1.5 s it drops into place while fading in.
void dropIn(engine::Node* node, float lift, bool grow) {
    // The caller passes the result of a tag lookup, which is null when the child could not be
    // created; the rest of the entrance then goes on without it.
    if (!node) return;
    // The current position is taken as the landing place, so the layout must be finished before
    // this runs. The name box at y 700 with a lift of 150 starts at 850 and comes back to 700 in
    // 0.1 s.
    const engine::Vec2 place = node->getPosition();
    node->setPosition(engine::Vec2(place.x, place.y + lift));
    node->setVisible(false);
    node->setOpacity(0);
    // Growing ends at scale 1, so it suits only nodes laid out at that scale. The prompt may have
    // been shrunk to fit the screen and is therefore dropped in without growing.
    if (grow) node->setScale(0);
    engine::FiniteTimeAction* arrive =
        engine::Spawn::create(engine::MoveTo::create(0.1, place), engine::FadeIn::create(0.1));
    if (grow) arrive = engine::Spawn::create(arrive, engine::ScaleTo::create(0.1, 1.0f));
    // Show has to come between the delay and the arrival: the node was made invisible above, and
    // moving or fading it would not bring it back.
    node->runAction(engine::Sequence::create(engine::DelayTime::create(1.5), engine::Show::create(), arrive));
}

}  // namespace

LoginLayer2* LoginLayer2::create(int stageId, int score) {
    auto* layer = new LoginLayer2();
    return engine::createWithInit(layer, layer->initWithStage(stageId, score));
}

bool LoginLayer2::initWithStage(int stageId, int score) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, LeaderboardScreens::kOverlayOpacity))) return false;
    stageId_ = stageId;
    score_ = score;
    // Touches are taken and swallowed so that the screen under the overlay does not react to them.
    // The name box shares this priority, while the menu has its own.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // The back key closes it as its exit button does (the result below submits again if the
    // player registered meanwhile).
    setKeypadEnabled(true);
    setModal(true);
    Global::loadGameSprite(this);
    const engine::Size visible = Global::getVisibleSize();
    const float cx = visible.width / 2;

    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo("popup_dailydeal.ExportJson");
    // If the backdrop cannot be created the layer goes on without it; onEnter looks it up by tag
    // and copes with its absence. The order -1 keeps it behind the texts, the name box and the
    // buttons.
    if (engine::Armature* backdrop = engine::Armature::create("popup_dailydeal")) {
        PictureWords::dressTree(backdrop);
        backdrop->setPosition(engine::Vec2(cx, 580));
        addChild(backdrop, -1, kAnimationTag);
    }
    if (engine::Label* title = engine::Label::createWithTTF(
            StaticData::stringFromKey("login_title"), Global::kLabelFont, 90, engine::Size(visible.width - 100, 300),
            engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER)) {
        title->setPosition(engine::Vec2(cx, 1100));
        addChild(title, 50, kTitleTag);
    }
    if (engine::Label* prompt = Global::createLabel(StaticData::stringFromKey("login_entername"), 80)) {
        prompt->setPosition(engine::Vec2(cx, 850));
        // May change the label's scale, which the entrance has to preserve.
        Global::fitLabelToWidth(prompt, visible.width - 100);
        addChild(prompt, 50, kPromptTag);
    }
    engine::Scale9Sprite* field = FrameBox::create("box.png", engine::Rect(30, 30, 60, 60), engine::Size(800, 150));
    if (engine::EditBox* name = engine::EditBox::create(engine::Size(800, 150), field)) {
        name->setPosition(engine::Vec2(cx, 700));
        name->setMaxLength(kNameLength);
        name->setFontColor(engine::Color3B(0, 0, 0));
        name->setInputMode(engine::EditBox::InputMode::SINGLE_LINE);
        name->setReturnType(engine::EditBox::ReturnType::DONE);
        name->setTouchPriority(kTouchPriority);
        addChild(name, 50, kNameBoxTag);
    }
    engine::MenuItemSprite* registerButton =
        Global::createPictureButton("register.png", [this](engine::Ref* s) { onRegister(s); });
    engine::MenuItemSprite* exitButton =
        Global::createPictureButton("buttom_exit.png", [this](engine::Ref* s) { onCloseClicked(s); });
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2());
    menu->setTouchPriority(kMenuPriority);
    // Each button is placed only if it was created, so a missing picture costs that button and not
    // the whole layer.
    if (registerButton) {
        registerButton->setPosition(engine::Vec2(cx, 500));
        registerButton->setTag(kRegisterTag);
        menu->addChild(registerButton);
    }
    if (exitButton) {
        exitButton->setPosition(engine::Vec2(visible.width - 100, 100));
        exitButton->setTag(kExitTag);
        menu->addChild(exitButton);
    }
    addChild(menu, 60);
    // Listening starts here and ends in onExit. The notification covers every score submission,
    // not just the one made by this layer.
    engine::NotificationCenter::getInstance()->addObserver(this, &LoginLayer2::onScorePosted,
                                                           Notifications::kLeaderboardPostScore);
    return true;
}

// The entrance starts from the finished layout: the helpers called here read each node's present
// position as its target. The title has settled after 0.7 s, the exit button after 0.8 s, and the
// prompt, name box and register button arrive together between 1.5 and 1.6 s.
void LoginLayer2::onEnter() {
    engine::LayerColor::onEnter();
    if (auto* backdrop = dynamic_cast<engine::Armature*>(getChildByTag(kAnimationTag)))
        backdrop->getAnimation()->play("Animation1");
    LeaderboardScreens::slideTitleIn(getChildByTag(kTitleTag), 0.3f);
    engine::Menu* menu = nullptr;
    // The menu was added without a tag, so it is found by its type. A second menu added directly
    // to this layer would be picked instead if it came later among the children.
    for (engine::Node* child : getChildren())
        if (auto* found = dynamic_cast<engine::Menu*>(child)) menu = found;
    if (engine::Node* exit = menu ? menu->getChildByTag(kExitTag) : nullptr) {
        exit->setScale(0);
        exit->runAction(engine::Sequence::create(engine::DelayTime::create(0.5), engine::ScaleTo::create(0.2, 1.2f),
                                                 engine::ScaleTo::create(0.1, 1.0f)));
    }
    dropIn(getChildByTag(kPromptTag), 100, false);
    dropIn(getChildByTag(kNameBoxTag), 150, true);
    dropIn(menu ? menu->getChildByTag(kRegisterTag) : nullptr, 100, false);
}

// Runs however the layer is closed, so the end of the login is announced after a registration and
// after a plain exit alike. The observer goes first, so nothing posted from here on reaches this
// layer, and the announcement comes last, after the base class has finished leaving.
void LoginLayer2::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    engine::LayerColor::onExit();
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kZolVaraLoginDone);
}

void LoginLayer2::onRegister(engine::Ref* sender) {
    auto* name = dynamic_cast<engine::EditBox*>(getChildByTag(kNameBoxTag));
    // An empty name ends here with the button still enabled, so the player can type one and try
    // again.
    if (!name || name->getText().empty()) {
        engine::log("edit box is empty");
        return;
    }
    // Disabled before the submission so that a second tap cannot send the score twice.
    if (auto* button = dynamic_cast<engine::MenuItem*>(sender)) button->setEnabled(false);
    // A name the service refuses at once is answered during the submission, and that answer
    // already removes the layer: it must outlive the call.
    const engine::RefPtr<LoginLayer2> keepAlive(this);
    // The game code passed here counts only if this call creates the shared helper. The null email
    // is sent as an empty field, `true` asks for high-to-low order, and the empty text means no
    // event. submitScore builds its request during the call, so it needs the name's characters
    // only until it returns.
    Ovantis::LeaderboardHelper::sharedHelper(LeaderboardScreens::kGameCode)
        ->submitScore(LeaderboardScreens::leaderboardName(stageId_, PlayerInfo::hardMode), score_,
                      name->getText().c_str(), nullptr, true, "");
    // The layer does not wait for the server: with an accepted name it closes now, and the later
    // answer is handled by LeaderboardHelper alone. With a refused name onScorePosted has already
    // removed it, and `keepAlive` is what keeps `this` valid here.
    removeFromParentAndCleanup(true);
}

void LoginLayer2::onCloseClicked(engine::Ref*) { removeFromParentAndCleanup(true); }

// The payload is not examined, so a refused name closes the layer just as a stored score does.
void LoginLayer2::onScorePosted(engine::Ref*) {
    engine::log("login: the score is posted");
    removeFromParentAndCleanup(true);
}
