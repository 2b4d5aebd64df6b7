// PausePopup: the three buttons and what they do.
#include "battle/PausePopup.h"

#include "app/Global.h"
#include "app/Screens.h"
#include "app/Sound.h"
#include "battle/GameSceneTTT.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Scale9Sprite.h"
#include "profile/PlayerInfo.h"
#include "text/StaticData.h"

namespace {
// Builds the pause box with its three buttons and carries out their actions on the battle, which
// is found as the director's running scene. Continue and exit both end the popup's use and share
// the leaving_ flag, so whichever comes first wins; the sound button can be pressed repeatedly and
// leaves the box open.
GameSceneTTT* runningBattle() {
    return dynamic_cast<GameSceneTTT*>(engine::Director::getInstance()->getRunningScene());
}
const char* soundKey() { return Global::isSoundOn() ? "sound_on_text" : "sound_off_text"; }
}  // namespace

bool PausePopup::init() {
    if (!BasePopupLayer::init()) return false;
    // The battle stays in sight but dimmed, and the box says what it is.
    addDimmer(kDimOpacity);
    addTitle(StaticData::stringFromKey("title_pause"));
    const engine::Vec2 origin = getBoxOrigin();
    const float centreX = origin.x + kBoxWidth / 2;
    // The three buttons stand in the middle of the box below the title.
    const float stack = 3 * kButtonHeight + 2 * kButtonGap;
    const float below = kBoxHeight - kTitleDrop - kTitleSize / 2;
    // Centres the stack in the space under the title. With 1000 units below it, buttons 200 high
    // and gaps of 50, the stack is 700, its top edge lies at 850 and the first centre at 750,
    // which leaves 150 free above and below.
    float y = origin.y + (below + stack) / 2 - kButtonHeight / 2;
    struct Entry {
        int tag;
        const char* key;
        void (PausePopup::*action)();
    };
    const Entry entries[] = {{kContinueTag, "continue_text", &PausePopup::continueGame},
                             {kSoundTag, soundKey(), &PausePopup::shwoAttackTable},
                             {kExitTag, "exit_text", &PausePopup::exitGame}};
    for (const Entry& entry : entries) {
        // A copy for the lambda, which is called long after the entries table is gone.
        auto action = entry.action;
        engine::ControlButton* button =
            createButton(StaticData::stringFromKey(entry.key),
                         [this, action](engine::Ref*, engine::Control::EventType) { (this->*action)(); });
        // A button that could not be made takes no space: y stays, and the next one moves up.
        if (!button) continue;
        button->setPosition(engine::Vec2(centreX, y));
        if (entry.tag == kSoundTag && button->getTitleLabel()) button->getTitleLabel()->setTag(kSoundLabelTag);
        Global::fitLabelToWidth(button->getTitleLabel(), kButtonWidth - 2 * kButtonLabelMargin);
        addChild(button, entry.tag == kExitTag ? kExitZ : 1, entry.tag);
        y -= kButtonHeight + kButtonGap;
    }
    return true;
}

void PausePopup::continueGame() {
    if (leaving_) return;
    leaving_ = true;
    // Resumes first, because removal may destroy this popup.
    if (GameSceneTTT* battle = runningBattle()) battle->resumeBattle();
    removeFromParentAndCleanup(true);
}

// Switches the sound on or off and relabels its button.
void PausePopup::shwoAttackTable() {
    auto* button = dynamic_cast<engine::ControlButton*>(getChildByTag(kSoundTag));
    if (Global::isSoundOn()) {
        Global::setSoundOn(false);
    } else {
        Sound::changeTo(Sound::STAGE_BATTLE);
        Global::setSoundOn(true);
    }
    if (button) {
        // The key is read after the switch, so the text shows the new state; it is fitted again
        // because its width may differ.
        button->setTitleForState(StaticData::stringFromKey(soundKey()), engine::ControlButton::State::NORMAL);
        Global::fitLabelToWidth(button->getTitleLabel(), kButtonWidth - 2 * kButtonLabelMargin);
    }
}

void PausePopup::exitGame() {
    if (leaving_) return;
    leaving_ = true;
    Global::showVungleVideoAd();
    // A failed save is only logged and does not keep the player from leaving.
    if (!PlayerInfo::sharedPlayerInfo()->save()) engine::log("pause: the profile could not be saved");
    Screens::show(ScreenId::StageSelect, ScreenTransition::MoveInFromBottom);
}

// Closing the pause menu with the back key goes back to the battle.
void PausePopup::keyBackClicked() { continueGame(); }
