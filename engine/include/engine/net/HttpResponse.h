// The answer to one HttpRequest, handed to its callback on the main thread.
// Response code: the HTTP status when the server answered, -1 when no answer came (refused,
// reset, time-out, TLS refused, body over the cap). Succeeded: an answer with a 2xx status.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpRequest;

class HttpResponse : public Ref {
public:
    // Retains the request for as long as the response lives.
    static HttpResponse* create(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_; }
    bool isSucceed() const { return succeeded_; }
    long getResponseCode() const { return responseCode_; }
    const std::vector<char>* getResponseData() const { return &body_; }
    const std::string& getResponseDataString() const { return bodyText_; }
    const std::vector<std::string>& getResponseHeaders() const { return headers_; }
    // Why a transfer failed ("" when it did not).
    const std::string& getErrorBuffer() const { return error_; }

    void setSucceed(bool value) { succeeded_ = value; }
    void setResponseCode(long code) { responseCode_ = code; }
    void setResponseData(std::string body);
    void setResponseHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }

private:
    explicit HttpResponse(HttpRequest* request);
    HttpRequest* request_;
    bool succeeded_ = false;
    long responseCode_ = -1;
    std::vector<char> body_;
    std::string bodyText_;
    std::vector<std::string> headers_;
    std::string error_;
};

}  // namespace engine
