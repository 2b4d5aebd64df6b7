#include "app/SaveFailureNotice.h"

#include "app/MessagePopupLayer.h"
#include "app/Notifications.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/events/NotificationCenter.h"
#include "text/StaticData.h"

namespace {

struct State {
    bool installed = false;
    bool shown = false;
};

State& state() {
    static State instance;
    return instance;
}

// Identifies the observation (the notice has no object of its own).
const int kObserver = 0;

void onCannotSave(engine::Ref*) {
    State& s = state();
    if (s.shown) return;
    // Before the first screen there is nowhere to show it; the next failed save tries again.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    MessagePopupLayer* popup = MessagePopupLayer::create(StaticData::stringFromKey("msg_cannotsave"), "OK");
    if (!popup) return;
    scene->addChild(popup, SaveFailureNotice::kZOrder);
    s.shown = true;
    engine::log("the player is told that progress can't be saved for now");
}

}  // namespace

void SaveFailureNotice::install() {
    State& s = state();
    if (s.installed) return;
    s.installed = true;
    engine::NotificationCenter::getInstance()->addObserver(&kObserver, Notifications::kCannotSave, &onCannotSave);
}

bool SaveFailureNotice::wasShown() { return state().shown; }

void SaveFailureNotice::uninstall() {
    engine::NotificationCenter::getInstance()->removeObserver(&kObserver, Notifications::kCannotSave);
    state() = State{};
}
