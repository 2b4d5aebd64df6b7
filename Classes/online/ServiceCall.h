// The request and answer pattern every service client follows: build a request (URL, method,
// body, the form header where the protocol names it, the client as completion target), hand it
// to the shared HTTP client, and on the answer split transport failures (code 1), statuses
// other than 200 (code 2) and 200 answers, whose body the client then parses itself.
#pragma once

#include <string>

#include "engine/net/HttpRequest.h"
#include "online/OVCSResponse.h"

namespace engine {
class HttpResponse;
}

namespace Ovantis {

enum class FormHeader { kNone, kUrlEncoded };

// Sends at once and returns; the request is owned by the HTTP client until it is answered.
// `timeoutSeconds`, when above 0, is the request's own connect and read time-out; otherwise
// the shared client's limits apply.
void sendServiceRequest(const std::string& url, engine::HttpRequest::Type type, const std::string& body,
                        FormHeader header, engine::Ref* target, engine::HttpRequest::Selector selector,
                        const std::string& tag = "", int timeoutSeconds = 0);

template <class T> void sendServiceRequest(const std::string& url, engine::HttpRequest::Type type,
                                           const std::string& body, FormHeader header, T* target,
                                           void (T::*method)(engine::HttpClient*, engine::HttpResponse*),
                                           const std::string& tag = "", int timeoutSeconds = 0) {
    sendServiceRequest(url, type, body, header, static_cast<engine::Ref*>(target),
                       static_cast<engine::HttpRequest::Selector>(method), tag, timeoutSeconds);
}

// The three-way split of an answer. For a transport failure or a status other than 200 it logs
// and posts `notification` with code 1 or 2 and returns false; for 200 it logs the body, puts it
// in `body` and returns true.
bool takeAnswer(engine::HttpResponse* response, const char* notification, std::string& body);

// The body of any answer as text (for the handlers that only test the succeeded flag).
std::string answerText(engine::HttpResponse* response);
// An answer's body for the log: cut at `limit` bytes, the identifiers a service sends back
// (device names and ids, tokens, e-mail addresses) masked.
std::string answerForLog(const std::string& body, size_t limit);

}  // namespace Ovantis
