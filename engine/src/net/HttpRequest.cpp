// HttpRequest and HttpResponse: plain records of one exchange, main thread only.
#include "engine/net/HttpRequest.h"

#include "engine/net/HttpResponse.h"

namespace engine {

// Keeps where an answer goes, either a retained target with a selector or a callback with an
// unretained owner, each setter clearing the other pair, while a response retains its request for
// as long as it lives.
HttpRequest::~HttpRequest() {
    if (target_) target_->release();
}

void HttpRequest::setTimeouts(int connectSeconds, int readSeconds) {
    // Values below 1 become 1, so after this call HttpClient no longer falls back on its own
    // time-outs for this request.
    connectTimeout_ = connectSeconds < 1 ? 1 : connectSeconds;
    readTimeout_ = readSeconds < 1 ? 1 : readSeconds;
}

void HttpRequest::setResponseCallback(Ref* target, Selector selector) {
    assignRetained(target_, target);
    selector_ = selector;
    callback_ = nullptr;
    owner_ = nullptr;
}

void HttpRequest::setResponseCallback(Callback callback, const void* owner) {
    if (target_) target_->release();
    target_ = nullptr;
    selector_ = nullptr;
    callback_ = std::move(callback);
    owner_ = owner;
}

void HttpRequest::deliver(HttpClient* client, HttpResponse* response) {
    // With neither route complete, the response is dropped silently.
    if (target_ && selector_) {
        (target_->*selector_)(client, response);
    } else if (callback_) {
        callback_(client, response);
    }
}

HttpResponse* HttpResponse::create(HttpRequest* request) {
    auto* response = new HttpResponse(request);
    response->autorelease();
    return response;
}

HttpResponse::HttpResponse(HttpRequest* request) : request_(request) {
    if (request_) request_->retain();
}

HttpResponse::~HttpResponse() {
    if (request_) request_->release();
}

void HttpResponse::setResponseData(std::string body) {
    // The bytes are copied first, since the move below gives the string away.
    body_.assign(body.begin(), body.end());
    bodyText_ = std::move(body);
}

}  // namespace engine
