// The desktop host's ad and question overlays.
#include "platform/host/DesktopOverlay.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Label.h"
#include "engine/ui/Menu.h"

namespace platform::host {
namespace {

// Draws a dimmed layer over the running scene, either with a message alone or with a question and
// two buttons. A creation method builds the overlay, present() puts it into the scene, and a tap,
// dismiss() or the scene's exit takes it away. Every way out of a question leads to finish(),
// which delivers the answer at most once and reports false unless yes was tapped.
constexpr const char* kFont = "Arial";

}  // namespace

DesktopOverlay* DesktopOverlay::createMessage(const std::string& text) {
    auto* overlay = new DesktopOverlay();
    return engine::createWithInit(overlay, overlay->initWithText(text));
}

// Initialised by hand because the answer and buttons must be added after initWithText. Until
// autorelease() the object has no other owner, so a failed init deletes it directly.
DesktopOverlay* DesktopOverlay::createQuestion(const std::string& text, const std::string& yes, const std::string& no,
                                               std::function<void(bool)> answer) {
    auto* overlay = new DesktopOverlay();
    if (!overlay->initWithText(text)) {
        delete overlay;
        return nullptr;
    }
    overlay->answer_ = std::move(answer);
    overlay->question_ = true;
    overlay->addButtons(yes, no);
    overlay->autorelease();
    return overlay;
}

bool DesktopOverlay::initWithText(const std::string& text) {
    if (!initWithColor(engine::Color4B{0, 0, 0, 210})) return false;
    text_ = text;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // The phone's own dialog stands over every layer of the game until it is answered.
    setModal(true);
    const engine::Size size = getContentSize();
    // A label needs a font; without one the overlay still blocks and times out, just unlabelled.
    if (auto* label = engine::Label::createWithTTF(text, kFont, 90, engine::Size(size.width * 0.8f, 0),
                                                   engine::TextHAlignment::CENTER)) {
        label->setPosition(size.width / 2, size.height * 0.6f);
        addChild(label, 1);
    }
    return true;
}

void DesktopOverlay::addButtons(const std::string& yes, const std::string& no) {
    const engine::Size size = getContentSize();
    auto* menu = engine::Menu::create();
    // One step apart from the overlay's own priority: the layer swallows touches, so the buttons
    // must not compete with it on equal terms.
    menu->setTouchPriority(kTouchPriority - 1);
    menu->setPosition(0, 0);
    const struct {
        const std::string& text;
        int tag;
        float x;
        // With a width of 1920 the buttons sit at x = 660 and x = 1260.
        bool yes;
    } buttons[] = {{yes, kYesTag, size.width / 2 - 300, true}, {no, kNoTag, size.width / 2 + 300, false}};
    for (const auto& button : buttons) {
        auto* label = engine::Label::createWithTTF(button.text, kFont, 100);
        // Without a font an empty node of fixed size takes the label's place, so the question can
        // still be answered.
        engine::Node* look = label ? static_cast<engine::Node*>(label) : engine::Node::create();
        if (!label) look->setContentSize(engine::Size(300, 150));
        const bool answer = button.yes;
        auto* item = engine::MenuItemLabel::create(look, [this, answer](engine::Ref*) { this->answer(answer); });
        item->setTag(button.tag);
        item->setPosition(button.x, size.height * 0.35f);
        menu->addChild(item, 0, button.tag);
    }
    addChild(menu, 2);
}

// Returns false without a running scene; the overlay then has no parent, and the caller decides
// what to do with it.
bool DesktopOverlay::present() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    scene->addChild(this, kZOrder);
    return true;
}

void DesktopOverlay::dismiss() {
    if (getParent()) {
        // Leaving a running scene triggers onExit, which answers false. Nothing may follow this
        // call, as the parent may have held the last reference.
        getParent()->removeChild(this, true);
    } else {
        finish(false, false);
    }
}

void DesktopOverlay::answer(bool yes) { finish(yes, true); }

void DesktopOverlay::finish(bool yes, bool detach) {
    // Message overlays have no answer_ and stop here, as does a second answer.
    if (answered_ || !answer_) return;
    // Set before detaching: removeChild leads to onExit and back into finish(false, false), which
    // would otherwise report false for a tap on yes.
    answered_ = true;
    // Held so the answer can run after the overlay has left its parent.
    retain();
    if (detach && getParent()) getParent()->removeChild(this, true);
    // Moved into a local first, so the callback no longer depends on the overlay's member while it
    // runs.
    auto callback = std::move(answer_);
    answer_ = nullptr;
    callback(yes);
    release();
}

void DesktopOverlay::onExit() {
    engine::LayerColor::onExit();
    // Leaving the stage unanswered (the scene was replaced): no purchase. The parent is removing
    // us already, so only the answer runs here.
    finish(false, false);
}

}  // namespace platform::host
