// One web request of the game: address, method, body, header lines, a tag, and who hears the
// answer. The request keeps a reference to its target object until the request itself is
// destroyed, so a target that is a Ref cannot disappear while its answer is on the way.
// Built and read on the main thread only; the HTTP client copies what the worker needs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE };
    // A member function of the target that takes the answer.
    using Selector = void (Ref::*)(HttpClient* client, HttpResponse* response);
    using Callback = std::function<void(HttpClient* client, HttpResponse* response)>;

    ZV_CREATE_FUNC(HttpRequest)
    bool init() { return true; }
    ~HttpRequest() override;

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    // The body is sent exactly as given (no terminating zero); POST and PUT only.
    void setRequestData(const char* data, size_t length) { data_.assign(data, length); }
    const std::string& getRequestData() const { return data_; }
    // Whole header lines, e.g. "Content-Type: application/x-www-form-urlencoded".
    void setHeaders(const std::vector<std::string>& headers) { headers_ = headers; }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    // Time-outs of this request alone, in seconds (values below 1 are raised to 1); unset, the
    // client's limits at the time of sending apply.
    void setTimeouts(int connectSeconds, int readSeconds);
    int getConnectTimeout() const { return connectTimeout_; }  // 0: the client's
    int getReadTimeout() const { return readTimeout_; }        // 0: the client's

    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }

    // The answer goes to `selector` on `target` (retained until this request is destroyed).
    void setResponseCallback(Ref* target, Selector selector);
    template <class T> void setResponseCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
        setResponseCallback(static_cast<Ref*>(target), static_cast<Selector>(method));
    }
    // A plain function instead; whoever captures raw pointers in it must cancel by `owner`
    // (HttpClient::cancelRequestsFor) before those pointers die.
    void setResponseCallback(Callback callback, const void* owner = nullptr);
    Ref* getTarget() const { return target_; }
    const void* getOwner() const { return owner_ ? owner_ : target_; }

    // Calls whichever callback is set (main thread).
    void deliver(HttpClient* client, HttpResponse* response);

private:
    HttpRequest() = default;
    std::string url_;
    Type type_ = Type::GET;
    std::string data_;
    std::vector<std::string> headers_;
    std::string tag_;
    int connectTimeout_ = 0;
    int readTimeout_ = 0;
    Ref* target_ = nullptr;
    Selector selector_ = nullptr;
    Callback callback_;
    const void* owner_ = nullptr;
};

}  // namespace engine
