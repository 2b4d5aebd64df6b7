// OVCSResponse: the outcome record of the service clients.
#include "online/OVCSResponse.h"

#include "engine/events/NotificationCenter.h"

namespace Ovantis {

OVCSResponse* OVCSResponse::create(eErrorCode code, engine::Ref* data, const std::string& message) {
    auto* response = new OVCSResponse(code, message);
    response->setData(data);
    response->autorelease();
    return response;
}

// A message of 250 characters keeps its first 200; a shorter one is kept whole.
OVCSResponse::OVCSResponse(eErrorCode code, const std::string& message)
    : code_(code), message_(message.substr(0, kMessageSize)) {}

void OVCSResponse::setData(engine::Ref* data) { data_ = data; }

// The message stays empty on this path. The response is autoreleased, so an observer that needs it
// later has to hold its own reference.
void postResponse(const std::string& name, OVCSResponse::eErrorCode code, engine::Ref* data) {
    engine::NotificationCenter::getInstance()->postNotification(name, OVCSResponse::create(code, data));
}

}  // namespace Ovantis
