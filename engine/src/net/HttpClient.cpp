// The HTTP client: the main-thread half (pending requests, delivery at frame start) and the
// worker half (one thread driving libcurl's multi interface). The two halves share only plain
// copies (Job, Result) under one mutex: the worker never touches a Ref, whose counts are not
// thread-safe.
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "net/ContentDecoder.h"
#include "net/ResponseHeaders.h"

namespace engine {

namespace {

struct Job {
    uint64_t id = 0;
    std::string url;
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string body;
    std::vector<std::string> headers;
    long connectMs = 0;
    long readMs = 0;
    size_t cap = 0;
    std::string caBundle;
};

struct Result {
    uint64_t id = 0;
    bool answered = false;  // an HTTP status came back
    long status = -1;
    std::string body;
    std::vector<std::string> headers;
    std::string error;
};

using SteadyClock = std::chrono::steady_clock;

// One transfer in flight on the worker.
struct Transfer {
    Job job;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string body;
    net::ResponseHeaders headers;
    std::unique_ptr<net::ContentDecoder> decoder;  // made with the body's first bytes
    bool overCap = false;
    bool badEncoding = false;
    bool readTimedOut = false;
    SteadyClock::time_point started;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    // Decoded here rather than by libcurl, which takes a compressed stream cut short by a closing
    // connection for a whole answer.
    if (!transfer->decoder)
        transfer->decoder = std::make_unique<net::ContentDecoder>(transfer->headers.value("Content-Encoding"));
    if (!transfer->decoder->decode(data, bytes, transfer->body, transfer->job.cap)) {
        transfer->overCap = transfer->decoder->overCap();
        transfer->badEncoding = !transfer->overCap;
        return 0;  // makes libcurl fail the transfer with a write error
    }
    return bytes;
}

size_t writeHeader(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->headers.addLine(data, size * count);
    return size * count;
}

// Enforces the read time-out: once the connection is ready (TLS included), the whole answer must
// arrive within the limit, however slowly the server dribbles it. libcurl calls this at least
// about once a second even when nothing moves.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    curl_off_t readyMicros = 0;
    if (curl_easy_getinfo(transfer->easy, CURLINFO_PRETRANSFER_TIME_T, &readyMicros) != CURLE_OK || readyMicros <= 0) {
        return 0;
    }
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - transfer->started);
    if (elapsed.count() > readyMicros + static_cast<curl_off_t>(transfer->job.readMs) * 1000) {
        transfer->readTimedOut = true;
        return 1;
    }
    return 0;
}

}  // namespace

class HttpClient::Worker {
public:
    Worker() {
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { run(); });
    }

    ~Worker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        curl_multi_cleanup(multi_);
    }

    void submit(Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            incoming_.push_back(std::move(job));
        }
        curl_multi_wakeup(multi_);
    }

    void cancel(uint64_t id) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            cancelled_.push_back(id);
        }
        curl_multi_wakeup(multi_);
    }

    bool hasResults() {
        std::lock_guard<std::mutex> lock(mutex_);
        return !results_.empty();
    }

    std::deque<Result> takeResults() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::deque<Result> out;
        out.swap(results_);
        return out;
    }

private:
    void run() {
        for (;;) {
            std::deque<Job> jobs;
            std::vector<uint64_t> cancelled;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stop_) break;
                jobs.swap(incoming_);
                cancelled.swap(cancelled_);
            }
            for (uint64_t id : cancelled) drop(id);
            for (auto& job : jobs) {
                // Cancelled before it ever started: it must not go out at all.
                if (std::find(cancelled.begin(), cancelled.end(), job.id) == cancelled.end()) start(std::move(job));
            }

            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
                if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
            }
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
        // Shutdown: every transfer still in flight is abandoned; nobody hears of it.
        for (auto& entry : transfers_) {
            curl_multi_remove_handle(multi_, entry.second->easy);
            release(entry.second.get());
        }
        transfers_.clear();
    }

    void start(Job job) {
        auto transfer = std::make_unique<Transfer>();
        transfer->job = std::move(job);
        Transfer* t = transfer.get();
        CURL* easy = curl_easy_init();
        if (!easy) {
            publish(Result{t->job.id, false, -1, {}, {}, "could not create a transfer"});
            return;
        }
        t->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, t->job.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, t->job.connectMs);
        // A backstop over the whole exchange; the progress callback enforces the read limit itself.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, t->job.connectMs + t->job.readMs);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!t->job.caBundle.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, t->job.caBundle.c_str());
        // Compressed answers are welcome; ContentDecoder undoes them and checks that they are whole.
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
        curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, t);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, writeHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, t);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, t);

        bool hasContentType = false;
        for (const auto& line : t->job.headers) {
            t->headerList = curl_slist_append(t->headerList, line.c_str());
            if (line.size() >= 13 && strncasecmp(line.c_str(), "Content-Type:", 13) == 0) hasContentType = true;
        }
        switch (t->job.type) {
            case HttpRequest::Type::GET: curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L); break;
            case HttpRequest::Type::POST:
            case HttpRequest::Type::PUT:
                // libcurl sends a request again by itself when a reused connection dies before any
                // answer; a request that changes the server's state must reach it at most once
                // (the caller decides about sending it again), so it gets a connection of its own.
                curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(t->job.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->job.body.c_str());
                if (t->job.type == HttpRequest::Type::PUT) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
                // Only the header lines the request names go out: no implied form type, no 100-continue.
                if (!hasContentType) t->headerList = curl_slist_append(t->headerList, "Content-Type:");
                t->headerList = curl_slist_append(t->headerList, "Expect:");
                break;
            case HttpRequest::Type::DELETE:
                curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
                break;
        }
        if (t->headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList);

        t->started = SteadyClock::now();
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            publish(Result{t->job.id, false, -1, {}, {}, "could not start the transfer"});
            release(t);
            return;
        }
        transfers_.emplace(t->job.id, std::move(transfer));
    }

    void finish(CURL* easy, CURLcode code) {
        Transfer* t = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &t);
        if (!t) return;
        Result result;
        result.id = t->job.id;
        if (code == CURLE_OK && !t->headers.ended()) {
            // libcurl takes a connection closed in the middle of the headers for a whole answer.
            result.error = "answer cut off in its headers";
        } else if (code == CURLE_OK && t->decoder && !t->decoder->complete()) {
            result.error = "answer cut off in its compressed body";
        } else if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            result.answered = true;
            result.status = status;
            result.body = std::move(t->body);
            result.headers = t->headers.take();
        } else if (t->overCap) {
            result.error = "answer body larger than " + std::to_string(t->job.cap) + " bytes";
        } else if (t->badEncoding) {
            result.error = "answer body damaged or in an encoding not asked for";
        } else if (t->readTimedOut) {
            result.error = "read time-out after " + std::to_string(t->job.readMs / 1000) + " s";
        } else {
            result.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
        }
        curl_multi_remove_handle(multi_, easy);
        uint64_t id = t->job.id;
        release(t);
        transfers_.erase(id);
        publish(std::move(result));
    }

    void drop(uint64_t id) {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        curl_multi_remove_handle(multi_, it->second->easy);
        release(it->second.get());
        transfers_.erase(it);
    }

    static void release(Transfer* t) {
        if (t->easy) curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        if (t->headerList) curl_slist_free_all(t->headerList);
        t->headerList = nullptr;
    }

    void publish(Result result) {
        std::lock_guard<std::mutex> lock(mutex_);
        results_.push_back(std::move(result));
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::deque<Job> incoming_;
    std::vector<uint64_t> cancelled_;
    std::deque<Result> results_;
    bool stop_ = false;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;  // worker thread only
};

namespace {
HttpClient* instance = nullptr;
bool dispatching = false;
bool destroyAfterDispatch = false;
HttpClient* doomed = nullptr;
}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!instance) {
        instance = new HttpClient();
        // At exit the worker is stopped before the libraries it uses are torn down. Registered
        // after the director exists (the constructor asks for it), so this runs before the
        // director goes.
        static bool registered = false;
        if (!registered) {
            registered = true;
            std::atexit([] { HttpClient::destroyInstance(); });
        }
    }
    return instance;
}

void HttpClient::destroyInstance() {
    if (!instance) return;
    HttpClient* client = instance;
    instance = nullptr;
    client->cancelAll();
    if (dispatching) {
        // A callback asked for it: finish the delivery loop first, then go.
        destroyAfterDispatch = true;
        doomed = client;
        return;
    }
    delete client;
}

HttpClient::HttpClient() {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_ = std::make_unique<Worker>();
    hookId_ = Director::getInstance()->addFrameStartHook([this] { dispatchCompletions(); });
}

HttpClient::~HttpClient() {
    Director::getInstance()->removeFrameStartHook(hookId_);
    worker_.reset();  // joins the worker, abandoning its transfers
    cancelAll();
}

void HttpClient::setTimeoutForConnect(int seconds) { connectTimeout_ = seconds < 1 ? 1 : seconds; }
void HttpClient::setTimeoutForRead(int seconds) { readTimeout_ = seconds < 1 ? 1 : seconds; }

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    if (request->getUrl().empty()) {
        log("HttpClient: request without an address dropped");
    }
    request->retain();
    uint64_t id = nextId_++;
    pending_[id] = request;
    Job job;
    job.id = id;
    job.url = request->getUrl();
    job.type = request->getRequestType();
    job.body = request->getRequestData();
    job.headers = request->getHeaders();
    job.connectMs = (request->getConnectTimeout() > 0 ? request->getConnectTimeout() : connectTimeout_) * 1000L;
    job.readMs = (request->getReadTimeout() > 0 ? request->getReadTimeout() : readTimeout_) * 1000L;
    job.cap = maxBodySize_;
    job.caBundle = caBundle_;
    worker_->submit(std::move(job));
}

int HttpClient::cancelRequestsFor(const void* owner) {
    std::vector<HttpRequest*> dropped;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (owner && it->second->getOwner() == owner) {
            if (worker_) worker_->cancel(it->first);
            dropped.push_back(it->second);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Releasing may destroy targets, whose destructors may cancel again: the map is settled first.
    for (auto* request : dropped) request->release();
    return static_cast<int>(dropped.size());
}

void HttpClient::cancelAll() {
    std::vector<HttpRequest*> dropped;
    for (auto& entry : pending_) {
        if (worker_) worker_->cancel(entry.first);
        dropped.push_back(entry.second);
    }
    pending_.clear();
    for (auto* request : dropped) request->release();
}

void HttpClient::dispatchCompletions() {
    // Most frames have nothing to hand back: they ask first, as even an empty queue costs memory.
    if (!worker_ || dispatching || !worker_->hasResults()) return;
    std::deque<Result> results = worker_->takeResults();
    if (results.empty()) return;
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
