// sendServiceRequest / takeAnswer: the common halves of every service request.
#include "online/ServiceCall.h"

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpResponse.h"
#include "online/Utils.h"

namespace Ovantis {

// Both halves of a service exchange meet here: one function fills in a request and hands it to the
// shared client, and later the client's handler passes the response to takeAnswer. That function
// reports failures itself through the notification, so a handler that gets false just returns. The
// template overload in the header ends up in this function after casting its target and method.
void sendServiceRequest(const std::string& url, engine::HttpRequest::Type type, const std::string& body,
                        FormHeader header, engine::Ref* target, engine::HttpRequest::Selector selector,
                        const std::string& tag, int timeoutSeconds) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(type);
    // The body goes out with POST alone; for other request types the argument is ignored.
    if (type == engine::HttpRequest::Type::POST) request->setRequestData(body.data(), body.size());
    if (header == FormHeader::kUrlEncoded) request->setHeaders({"Content-Type: application/x-www-form-urlencoded"});
    if (!tag.empty()) request->setTag(tag);
    if (timeoutSeconds > 0) request->setTimeouts(timeoutSeconds, timeoutSeconds);
    request->setResponseCallback(target, selector);
    engine::HttpClient::getInstance()->send(request);
}

std::string answerText(engine::HttpResponse* response) {
    return response ? response->getResponseDataString() : std::string();
}

std::string answerForLog(const std::string& body, size_t limit) {
    return Utils::maskJsonMembers(body.substr(0, limit),
                                  {"devicename", "deviceid", "deviceID", "device", "userID", "token", "gtoken",
                                   "gtokenID", "email", "facebookid"});
}

bool takeAnswer(engine::HttpResponse* response, const char* notification, std::string& body) {
    long code = response ? response->getResponseCode() : -1;
    if (code < 0) {
        engine::log("%s: no answer (response code %ld): %s", notification, code,
                    response ? response->getErrorBuffer().c_str() : "");
        postResponse(notification, OVCSResponse::kNoAnswer);
        return false;
    }
    body = answerText(response);
    if (code != 200) {
        engine::log("%s: status %ld: %s", notification, code, answerForLog(body, 300).c_str());
        postResponse(notification, OVCSResponse::kRefused);
        return false;
    }
    engine::log("%s: %s", notification, answerForLog(body, 1000).c_str());
    return true;
}

}  // namespace Ovantis
