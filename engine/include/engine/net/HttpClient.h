// The engine's HTTP client on libcurl: one worker thread runs every transfer through the multi
// interface (many at once, name lookups included, so the main thread never waits on the
// network), and each completion is handed back to the main thread at the start of the next
// frame (a director frame-start hook), where the request's callback runs.
//
// Limits, read when a request is sent (changing them affects later requests):
//   connect time-out  seconds to establish the connection, TLS included (default 30);
//   read time-out     seconds from an established connection to the end of the answer; a server
//                     that sends nothing or trickles is cut off when it runs out (default 60);
//   body cap          bytes of answer body accepted; more fails the transfer (default 8 MiB).
// TLS always verifies the peer certificate and the host name; the CA bundle is a setting so a
// local test server's own authority can be trusted.
//
// Lifetime: `destroyInstance` (or `cancelAll`) stops the transfers in flight and drops their
// completions without calling anyone. Requests retain their target; plain-function callbacks
// that capture raw pointers are cancelled with `cancelRequestsFor(owner)`.
// Leans on libcurl (worker thread only, except curl_global_init) and Director.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace engine {

class HttpRequest;

class HttpClient {
public:
    static HttpClient* getInstance();
    // Cancels everything in flight, stops the worker and forgets the instance.
    static void destroyInstance();

    // Seconds, taken by requests sent after the call; values below 1 are raised to 1.
    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return readTimeout_; }
    // Answer bodies larger than this fail as transport failures.
    void setMaxBodySize(size_t bytes) { maxBodySize_ = bytes; }
    size_t getMaxBodySize() const { return maxBodySize_; }
    // A PEM file of the authorities to trust; "" means the system's store.
    void setCABundle(const std::string& path) { caBundle_ = path; }
    const std::string& getCABundle() const { return caBundle_; }

    // Queues the request (retained until its callback has run or it is cancelled). Returns at once.
    void send(HttpRequest* request);
    // Drops every pending request whose target or owner is `owner`; their callbacks never run.
    int cancelRequestsFor(const void* owner);
    void cancelAll();
    // Requests sent and not yet delivered.
    size_t pendingCount() const { return pending_.size(); }

    // Runs the callbacks of the transfers finished so far; the frame-start hook calls it (main thread).
    void dispatchCompletions();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();

    class Worker;
    std::unique_ptr<Worker> worker_;
    std::map<uint64_t, HttpRequest*> pending_;
    uint64_t nextId_ = 1;
    int hookId_ = 0;
    int connectTimeout_ = 30;
    int readTimeout_ = 60;
    size_t maxBodySize_ = 8u * 1024 * 1024;
    std::string caBundle_;
};

}  // namespace engine
