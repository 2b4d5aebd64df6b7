// The instant actions. Leans on Node's setters and tree operations.
#include "engine/core/ActionInstant.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"

namespace engine {
namespace {
// Every create in this file ends here. The new action goes into the autorelease pool, so a caller
// who wants to keep it must retain it or hand it to something that does, as
// ActionManager::addAction does.
template <class T> T* made(T* action) {
    action->autorelease();
    return action;
}
}  // namespace

Show* Show::create() { return made(new Show()); }
Show* Show::clone() const { return create(); }
// The reverse hides outright and restores nothing: a node that was already visible before Show
// still ends up hidden after the reverse.
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return made(new Hide()); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return made(new ToggleVisibility()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
// A toggle undoes itself, since two flips give back the visibility the node had before the first.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->position_ = position;
    return made(action);
}
Place* Place::clone() const { return create(position_); }
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return made(action);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    // Turned away here because update() calls function_ without testing it, and calling an empty
    // std::function throws. The nullptr returned also makes a Sequence or Spawn built from it
    // fail.
    if (!function) {
        log("CallFunc: no function to call");
        return nullptr;
    }
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    return made(action);
}
// The std::function is copied, so values captured by copy are separate in the clone, while
// captured pointers and references still lead to the same objects.
CallFunc* CallFunc::clone() const { return create(function_); }
// A call has no direction in time: reversed, it is the same call.
CallFunc* CallFunc::reverse() const { return create(function_); }
void CallFunc::update(float) {
    // Held for the call: the function may stop this action (and drop the last other reference).
    RefPtr<CallFunc> self(this);
    function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    if (!function) {
        log("CallFuncN: no function to call");
        return nullptr;
    }
    auto* action = new CallFuncN();
    action->function_ = std::move(function);
    return made(action);
}
CallFuncN* CallFuncN::clone() const { return create(function_); }
CallFuncN* CallFuncN::reverse() const { return create(function_); }
void CallFuncN::update(float) {
    // Held for the same reason as in CallFunc::update(): function_ lives inside this action and
    // must outlast its own call.
    RefPtr<CallFuncN> self(this);
    function_(target_);
}

}  // namespace engine
