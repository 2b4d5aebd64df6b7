// The HTTP client in a page: every transfer runs on the browser's fetch, which works off the
// page's own event loop, so nothing blocks and no thread is needed. Completions are queued as
// they arrive and handed to their callbacks at the start of the next frame, exactly as the
// libcurl client does on the desktop and the phone (same public API, same response fields).
//
// One total time-out per request: connect time-out plus read time-out, the same backstop the
// desktop client puts over a whole exchange; when it runs out the fetch is aborted. The body cap
// is enforced while the answer streams in. Requests carry no cookies or credentials (the
// services don't use any), so the page's origin needs only plain CORS answers. Where the
// runtime has no fetch (Node's headless driver runs without it) every request fails at once
// with a clear error instead of hanging.
// Leans on emscripten (EM_JS) and Director.
#include <emscripten.h>

#include <cstdlib>
#include <deque>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

namespace {

struct Result {
    uint64_t id = 0;
    bool answered = false;  // an HTTP status came back
    long status = -1;
    std::string body;
    std::vector<std::string> headers;
    std::string error;
};

// Completions waiting for the next frame start, of every client instance there has been (a
// destroyed client's late completions find no pending request and are dropped).
std::deque<Result>& arrived() {
    static std::deque<Result> results;
    return results;
}

const char* methodName(HttpRequest::Type type) {
    switch (type) {
        case HttpRequest::Type::GET: return "GET";
        case HttpRequest::Type::POST: return "POST";
        case HttpRequest::Type::PUT: return "PUT";
        case HttpRequest::Type::DELETE: return "DELETE";
    }
    return "GET";
}

}  // namespace

}  // namespace engine

// Called by the page's script when a fetch ends. `headers` holds "Name: value" lines joined by
// "\n"; every buffer is the caller's and freed by it after the call.
extern "C" EMSCRIPTEN_KEEPALIVE void zv_fetch_done(double id, int status, const char* body, int bodyLength,
                                                   const char* headers, const char* error) {
    engine::Result result;
    result.id = static_cast<uint64_t>(id);
    result.answered = status > 0;
    result.status = status > 0 ? status : -1;
    if (body && bodyLength > 0) result.body.assign(body, size_t(bodyLength));
    std::string lines = headers ? headers : "";
    for (size_t start = 0; start < lines.size();) {
        size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        if (end > start) result.headers.push_back(lines.substr(start, end - start));
        start = end + 1;
    }
    result.error = error ? error : "";
    engine::arrived().push_back(std::move(result));
}

// Starts one fetch; `headers` are the request's header lines joined by "\n".
EM_JS(void, zv_fetch_start,
      (double id, const char* method, const char* url, const char* headers, const char* body, int bodyLength,
       int timeoutMs, double cap),
      {
          const done = (status, bytes, headerText, error) => {
              const bodyPtr = bytes && bytes.length ? _malloc(bytes.length) : 0;
              if (bodyPtr) HEAPU8.set(bytes, bodyPtr);
              const toC = (text) => {
                  if (text === null) return 0;
                  const size = lengthBytesUTF8(text) + 1;
                  const ptr = _malloc(size);
                  stringToUTF8(text, ptr, size);
                  return ptr;
              };
              const headersPtr = toC(headerText);
              const errorPtr = toC(error);
              _zv_fetch_done(id, status, bodyPtr, bodyPtr ? bytes.length : 0, headersPtr, errorPtr);
              [ bodyPtr, headersPtr, errorPtr ].forEach((p) => { if (p) _free(p); });
          };
          if (typeof fetch !== "function" || typeof AbortController !== "function") {
              done(0, null, null, "no fetch in this runtime");
              return;
          }
          const init = {method : UTF8ToString(method), headers : [], credentials : "omit", redirect : "follow"};
          for (const line of UTF8ToString(headers).split("\n")) {
              const colon = line.indexOf(":");
              if (colon > 0) init.headers.push([ line.slice(0, colon).trim(), line.slice(colon + 1).trim() ]);
          }
          if (init.method !== "GET" && init.method !== "DELETE") init.body = HEAPU8.slice(body, body + bodyLength);
          const controller = new AbortController();
          init.signal = controller.signal;
          let timedOut = false;
          const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
          fetch(UTF8ToString(url), init)
              .then(async (response) => {
                  const chunks = [];
                  let length = 0;
                  if (response.body) {
                      const reader = response.body.getReader();
                      for (;;) {
                          const part = await reader.read();
                          if (part.done) break;
                          length += part.value.length;
                          if (length > cap) {
                              controller.abort();
                              throw new Error("answer body larger than " + cap + " bytes");
                          }
                          chunks.push(part.value);
                      }
                  }
                  const bytes = new Uint8Array(length);
                  let at = 0;
                  for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
                  const lines = [];
                  response.headers.forEach((value, name) => lines.push(name + ": " + value));
                  clearTimeout(timer);
                  done(response.status, bytes, lines.join("\n"), null);
              })
              .catch((failure) => {
                  clearTimeout(timer);
                  const why = timedOut ? "time-out after " + Math.round(timeoutMs / 1000) + " s"
                                       : (failure && failure.message) || String(failure);
                  done(0, null, null, why);
              });
      })

namespace engine {

namespace {
HttpClient* instance = nullptr;
bool dispatching = false;
bool destroyAfterDispatch = false;
HttpClient* doomed = nullptr;
}  // namespace

// The page has no worker: the class's worker slot stays empty.
class HttpClient::Worker {};

HttpClient* HttpClient::getInstance() {
    if (!instance) instance = new HttpClient();
    return instance;
}

void HttpClient::destroyInstance() {
    if (!instance) return;
    HttpClient* client = instance;
    instance = nullptr;
    client->cancelAll();
    if (dispatching) {
        destroyAfterDispatch = true;
        doomed = client;
        return;
    }
    delete client;
}

HttpClient::HttpClient() {
    hookId_ = Director::getInstance()->addFrameStartHook([this] { dispatchCompletions(); });
}

HttpClient::~HttpClient() {
    Director::getInstance()->removeFrameStartHook(hookId_);
    cancelAll();
}

void HttpClient::setTimeoutForConnect(int seconds) { connectTimeout_ = seconds < 1 ? 1 : seconds; }
void HttpClient::setTimeoutForRead(int seconds) { readTimeout_ = seconds < 1 ? 1 : seconds; }

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    if (request->getUrl().empty()) log("HttpClient: request without an address dropped");
    request->retain();
    const uint64_t id = nextId_++;
    pending_[id] = request;
    std::string headers;
    for (const auto& line : request->getHeaders()) headers += line + "\n";
    const int connect = request->getConnectTimeout() > 0 ? request->getConnectTimeout() : connectTimeout_;
    const int read = request->getReadTimeout() > 0 ? request->getReadTimeout() : readTimeout_;
    const std::string& body = request->getRequestData();
    // Ids stay far below 2^53, so a JavaScript number carries them exactly.
    zv_fetch_start(static_cast<double>(id), methodName(request->getRequestType()), request->getUrl().c_str(),
                   headers.c_str(), body.data(), static_cast<int>(body.size()), (connect + read) * 1000,
                   static_cast<double>(maxBodySize_));
}

int HttpClient::cancelRequestsFor(const void* owner) {
    std::vector<HttpRequest*> dropped;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (owner && it->second->getOwner() == owner) {
            dropped.push_back(it->second);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // A cancelled fetch runs to its end in the browser; its completion finds nothing pending.
    for (auto* request : dropped) request->release();
    return static_cast<int>(dropped.size());
}

void HttpClient::cancelAll() {
    std::vector<HttpRequest*> dropped;
    for (auto& entry : pending_) dropped.push_back(entry.second);
    pending_.clear();
    for (auto* request : dropped) request->release();
}

void HttpClient::dispatchCompletions() {
    if (dispatching || arrived().empty()) return;
    std::deque<Result> results;
    results.swap(arrived());
    dispatching = true;
    for (auto& result : results) {
        if (destroyAfterDispatch) break;
        auto it = pending_.find(result.id);
        if (it == pending_.end()) continue;  // cancelled meanwhile
        HttpRequest* request = it->second;
        pending_.erase(it);
        HttpResponse* response = HttpResponse::create(request);
        response->setResponseCode(result.answered ? result.status : -1);
        response->setSucceed(result.answered && result.status >= 200 && result.status < 300);
        response->setResponseData(std::move(result.body));
        response->setResponseHeaders(std::move(result.headers));
        response->setErrorBuffer(std::move(result.error));
        if (!result.answered) {
            // The query may carry player data: the log names the address up to it.
            std::string where = request->getUrl().substr(0, request->getUrl().find('?'));
            log("HttpClient: %s failed: %s", where.c_str(), response->getErrorBuffer().c_str());
        }
        request->deliver(this, response);
        request->release();  // the response still holds it until the frame ends
    }
    dispatching = false;
    if (destroyAfterDispatch) {
        destroyAfterDispatch = false;
        HttpClient* client = doomed;
        doomed = nullptr;
        delete client;
    }
}

}  // namespace engine
