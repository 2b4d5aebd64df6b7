// The store's event dispatcher.
#include "platform/iap/StoreEvents.h"

#include <algorithm>

namespace platform::iap {

// Keeps the shared list of store event handlers. It holds plain pointers it does not own, so a
// handler must be removed before it is destroyed. Null and repeated adds are ignored, so one
// removal is enough.
StoreEventDispatcher* StoreEventDispatcher::getInstance() {
    static StoreEventDispatcher dispatcher;
    return &dispatcher;
}

void StoreEventDispatcher::addEventHandler(StoreEventHandler* handler) {
    if (handler && !isRegistered(handler)) handlers_.push_back(handler);
}

void StoreEventDispatcher::removeEventHandler(StoreEventHandler* handler) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
}

bool StoreEventDispatcher::isRegistered(StoreEventHandler* handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

}  // namespace platform::iap
