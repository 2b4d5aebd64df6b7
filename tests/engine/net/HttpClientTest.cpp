// The HTTP client over real loopback HTTP: what goes on the wire, when answers are delivered,
// every way a transfer fails (refused, 500, silent or trickling server, oversized or truncated
// body, untrusted certificate or one for another name), a request that changes the server's state
// sent at most once, and shutting down with transfers in flight.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "ServicesEmulator.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "fixtures/RawHttpServer.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using onlinetest::ServicesEmulator;

namespace {

std::string gzip(const std::string& text) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// A completion target that records what it heard.
class Probe : public engine::Ref {
public:
    // Hands out an autoreleased object, so a caller that needs it beyond the next drain of the
    // pool must retain it.
    static Probe* create() {
        auto* probe = new Probe();
        probe->autorelease();
        return probe;
    }
    ~Probe() override { --alive; }
    // Copies out everything a test checks, so that nothing is read from the response after the
    // callback has returned. The tag is fetched through the request the response belongs to, and
    // the frame number records when delivery took place.
    void onDone(HttpClient*, HttpResponse* response) {
        ++calls;
        code = response->getResponseCode();
        succeeded = response->isSucceed();
        body = response->getResponseDataString();
        error = response->getErrorBuffer();
        tag = response->getHttpRequest()->getTag();
        frame = engine::Director::getInstance()->getTotalFrames();
    }
    // Counts the living probes. The shutdown test uses it to see whether the requests hold on to
    // their target and let it go.
    static int alive;
    int calls = 0;
    long code = 0;
    bool succeeded = false;
    std::string body, error, tag;
    uint64_t frame = 0;

private:
    // Private, so probes are made through create and live on the heap, as reference counting
    // needs.
    Probe() { ++alive; }
};
int Probe::alive = 0;

// Each test gets a retained probe as the target of its requests. request() builds a request that
// reports to it, the test hands that to the client, and wait() pumps until the probe has been
// called.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        emulator().useForGame();
        probe_ = Probe::create();
        probe_->retain();
    }
    void TearDown() override {
        HttpClient::destroyInstance();  // before the probe its requests report to goes
        probe_->release();
    }
    ServicesEmulator& emulator() { return ServicesEmulator::get(); }

    HttpRequest* request(const std::string& url, HttpRequest::Type type = HttpRequest::Type::GET,
                         const std::string& body = "") {
        HttpRequest* r = HttpRequest::create();
        r->setUrl(url);
        r->setRequestType(type);
        // The length is passed along with the data, and a request without a body sets no data at
        // all.
        if (!body.empty()) r->setRequestData(body.data(), body.size());
        r->setResponseCallback(probe_, &Probe::onDone);
        return r;
    }
    // Returns as soon as the call count is above zero. A test that sends again must first reset
    // `calls`, or it would go on at once with the previous answer's values.
    bool wait(double seconds = 15) {
        return onlinetest::pumpUntil([&] { return probe_->calls > 0; }, seconds);
    }
    Probe* probe_ = nullptr;
};

TEST_F(HttpClientTest, PostSendsExactlyTheBodyAndTheNamedHeaders) {
    std::string base = emulator().base();
    // The body holds an escape sequence that must arrive as written, neither decoded nor encoded
    // again.
    HttpRequest* plain = request(base + "/analytics", HttpRequest::Type::POST, "a=1&b=%20");
    HttpClient::getInstance()->send(plain);
    ASSERT_TRUE(wait());
    EXPECT_EQ(probe_->code, 200);
    EXPECT_TRUE(probe_->succeeded);

    probe_->calls = 0;
    HttpRequest* form = request(base + "/analytics", HttpRequest::Type::POST, "x=2");
    form->setHeaders({"Content-Type: application/x-www-form-urlencoded", "X-Game: zolvara"});
    HttpClient::getInstance()->send(form);
    ASSERT_TRUE(wait());

    auto logged = emulator().requestsTo("/analytics");
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].method, "POST");
    EXPECT_EQ(logged[0].body, "a=1&b=%20");
    // libcurl gives a POST a Content-Type of its own by default, so this check fails if that
    // default is let through.
    EXPECT_FALSE(logged[0].hasHeader("content-type")) << "no header the request did not name";
    EXPECT_FALSE(logged[0].hasHeader("expect"));
    // The log is looked up with header names in lower case, whatever case the request used.
    EXPECT_EQ(logged[1].headers["content-type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(logged[1].headers["x-game"], "zolvara");
}

TEST_F(HttpClientTest, AnswersArriveAtTheStartOfALaterFrameWithTheirTag) {
    HttpRequest* r = request(emulator().base() + "/geoip/json?x=1");
    r->setTag("banenrrequest:1");
    HttpClient::getInstance()->send(r);
    // No frame has run since send, so even an answer that arrived instantly must still be waiting.
    EXPECT_EQ(probe_->calls, 0) << "sending never calls back at once";
    uint64_t sentAt = engine::Director::getInstance()->getTotalFrames();
    ASSERT_TRUE(wait());
    EXPECT_GE(probe_->frame, sentAt) << "delivered from a frame";
    EXPECT_EQ(probe_->tag, "banenrrequest:1");
    EXPECT_NE(probe_->body.find("countryCode"), std::string::npos);
    // The log is searched by path alone; the part after the question mark is kept apart in
    // `query`.
    auto logged = emulator().requestsTo("/geoip/json");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].method, "GET");
    EXPECT_EQ(logged[0].query, "x=1");
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

// A loopback server that answers the first request of every connection, keeping the connection
// alive, and closes it without a word once the next request on it has arrived whole: a server that
// drops idle kept-alive connections just as a client reuses one. It counts every request it read.
class KeepAliveDroppingServer {
public:
    KeepAliveDroppingServer() {
        listener_ = fixtures::listenOnLoopback(16, port_);
        acceptor_ = std::thread([this] {
            for (;;) {
                const int client = ::accept(listener_, nullptr, nullptr);
                if (client < 0) return;
                std::lock_guard<std::mutex> lock(mutex_);
                clients_.push_back(client);
                connections_.emplace_back([this, client] { serve(client); });
            }
        });
    }
    ~KeepAliveDroppingServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        std::lock_guard<std::mutex> lock(mutex_);
        for (int client : clients_) ::shutdown(client, SHUT_RDWR);
        for (auto& connection : connections_) connection.join();
        for (int client : clients_) ::close(client);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    // How many times a request whose body is `body` arrived.
    int received(const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        int count = 0;
        for (const auto& seen : bodies_) count += seen == body;
        return count;
    }

private:
    // One request, its body included (by its Content-Length); false when the connection ends first.
    bool readRequest(int client, std::string& pending) {
        size_t end;
        char buffer[2048];
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            pending.append(buffer, static_cast<size_t>(got));
        }
        size_t bodyLength = 0;
        const size_t field = pending.find("Content-Length: ");
        if (field != std::string::npos && field < end) bodyLength = std::stoul(pending.substr(field + 16));
        while (pending.size() < end + 4 + bodyLength) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) return false;
            pending.append(buffer, static_cast<size_t>(got));
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            bodies_.push_back(pending.substr(end + 4, bodyLength));
        }
        pending.erase(0, end + 4 + bodyLength);
        return true;
    }
    void serve(int client) {
        std::string pending;
        if (!readRequest(client, pending)) return;
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
        (void)::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
        if (!readRequest(client, pending)) return;
        ::shutdown(client, SHUT_RDWR);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<int> clients_;
    std::vector<std::thread> connections_;
    std::vector<std::string> bodies_;
};

// libcurl resends a request by itself when a reused connection dies before any answer: for a
// redeem or a score that would reach the server twice. Requests that change the server's state
// reach it once, each on a connection of its own; reading one again (a GET) may still reuse one.
TEST_F(HttpClientTest, AStateChangingRequestReachesTheServerOnceWhenAKeptAliveConnectionDies) {
    KeepAliveDroppingServer server;
    const struct {
        HttpRequest::Type type;
        const char* body;
    } sequence[] = {
        {HttpRequest::Type::GET, ""},          {HttpRequest::Type::POST, "redeem=1"},
        {HttpRequest::Type::POST, "score=2"},  {HttpRequest::Type::PUT, "profile=3"},
        {HttpRequest::Type::POST, "score=4"},
    };
    for (const auto& step : sequence) {
        SCOPED_TRACE(step.body);
        probe_->calls = 0;
        HttpClient::getInstance()->send(request(server.url() + "qvgames/apis/redeem.php", step.type, step.body));
        ASSERT_TRUE(wait());
        if (*step.body) {
            EXPECT_EQ(server.received(step.body), 1);
        }
        EXPECT_EQ(probe_->code, 200) << probe_->error;
    }
}

// A row with a mode makes the emulator misbehave and ignores `url`; with an empty mode `url` is
// called directly. The code -1 means that no complete HTTP answer came, whereas 500 is a real
// answer that still counts as a failure. An empty `errorHas` skips the check of the message.
struct FailureCase {
    const char* name;
    const char* mode;  // fault of the emulator, or "" for the address below
    const char* url;   // used when there is no fault
    long code;         // expected response code
    const char* errorHas;
};

// GoogleTest finds this overload by argument type and prints the case's name where it would
// otherwise dump the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// Joins the probe and helpers of the base fixture with a parameter, so each row runs as a test
// with its own setup and teardown.
class HttpFailureTest : public HttpClientTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpFailureTest, FailsCleanlyWithinTheTimeouts) {
    const FailureCase& c = GetParam();
    auto* client = HttpClient::getInstance();
    client->setTimeoutForConnect(2);
    client->setTimeoutForRead(2);
    std::string url = emulator().base() + "/price/getItemData.php";
    if (*c.mode) {
        // The fault lasts 20 s, far longer than the two limits of 2 s together, so a stalled
        // transfer can finish in time only if the client gives up by itself.
        emulator().setFault("/price/getItemData.php", c.mode, "\"seconds\": 20");
    } else {
        url = c.url;
    }
    // A steady clock is not moved by changes to the system time, so the difference is real elapsed
    // time.
    auto started = std::chrono::steady_clock::now();
    client->send(request(url, HttpRequest::Type::POST, "gamecode=morvax"));
    // Waits much longer than the 6 s allowed below, so a failure that comes late is still caught
    // and reported with its duration.
    ASSERT_TRUE(wait(20)) << c.name;
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(probe_->code, c.code) << c.name;
    EXPECT_FALSE(probe_->succeeded) << c.name;
    if (*c.errorHas) {
        EXPECT_NE(probe_->error.find(c.errorHas), std::string::npos) << c.name << ": " << probe_->error;
    }
    // connect (2 s) + read (2 s) and a second of slack for the progress check.
    EXPECT_LT(waited, 6.0) << c.name;
}

// The `notHttp` row shows that a file URL is refused instead of being read from disk. `silent` and
// `trickle` expect the same message: bytes that keep dribbling in must not hold a transfer open.
// The last argument turns each name into a test name suffix, which has to be unique and free of
// blanks.
INSTANTIATE_TEST_SUITE_P(Faults, HttpFailureTest,
                         ::testing::Values(FailureCase{"refused", "", "http://127.0.0.1:1/x", -1, ""},
                                           FailureCase{"unresolvable", "", "http://no-such-host.invalid/x", -1, ""},
                                           FailureCase{"notHttp", "", "file:///etc/hostname", -1, ""},
                                           FailureCase{"reset", "refuse", "", -1, ""},
                                           FailureCase{"status500", "500", "", 500, ""},
                                           FailureCase{"silent", "stall", "", -1, "read time-out"},
                                           FailureCase{"trickle", "trickle", "", -1, "read time-out"},
                                           FailureCase{"oversize", "oversize", "", -1, "larger than"},
                                           FailureCase{"truncated", "truncate", "", -1, ""}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Answers that break off are failures with the code of no answer, however they started: cut in
// the status line or the headers, or a body shorter than the length it announced.
TEST_F(HttpClientTest, AnswersCutShortAreFailures) {
    struct Case {
        const char* name;
        const char* answer;
    };
    const Case cases[] = {
        {"cut in the status line", "HTTP/1.1 20"},
        {"cut in the headers", "HTTP/1.1 200 OK\r\nContent-Ty"},
        {"cut after a header", "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"},
        {"body shorter than stated", "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n{\"ok\": tr"},
        {"body shorter than stated, closing", "HTTP/1.1 200 OK\r\nContent-Length: 40\r\nConnection: close\r\n\r\n{}"},
        {"HTTP/1.0 body shorter than stated", "HTTP/1.0 200 OK\r\nContent-Length: 40\r\n\r\n{}"},
        {"last chunk missing", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n"},
        // Without a length the end of a compressed answer is the end of its stream, not of the connection.
        {"gzip stream cut, no length", nullptr},
        {"gzip stream cut, closing", nullptr},
    };
    const std::string gzipped = gzip(std::string(3000, 'r') + "{\"refid\": \"R-77\"}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string answer = c.answer ? c.answer : "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n";
        if (!c.answer) {
            if (std::string(c.name).find("closing") != std::string::npos) answer += "Connection: close\r\n";
            answer += "\r\n" + gzipped.substr(0, gzipped.size() - 12);
        }
        fixtures::RawHttpServer server(answer);
        probe_->calls = 0;
        HttpClient::getInstance()->send(request(server.url() + "price/getItemData.php"));
        ASSERT_TRUE(wait());
        EXPECT_EQ(probe_->code, -1);
        EXPECT_FALSE(probe_->succeeded);
        EXPECT_FALSE(probe_->error.empty());
    }
    // The same server with a whole answer: a success, so the cases above fail for their cut alone.
    fixtures::RawHttpServer whole("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
    probe_->calls = 0;
    HttpClient::getInstance()->send(request(whole.url() + "price/getItemData.php"));
    ASSERT_TRUE(wait());
    EXPECT_EQ(probe_->code, 200);
    EXPECT_TRUE(probe_->succeeded);
    EXPECT_EQ(probe_->body, "ok");
    fixtures::RawHttpServer wholeGzip("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n" + gzipped);
    probe_->calls = 0;
    HttpClient::getInstance()->send(request(wholeGzip.url() + "referral/requestReferralid.php"));
    ASSERT_TRUE(wait());
    EXPECT_EQ(probe_->code, 200) << probe_->error;
    EXPECT_EQ(probe_->body.size(), 3000u + 17u);
}

TEST_F(HttpClientTest, ARequestsOwnTimeoutsOutrankTheClients) {
    auto* client = HttpClient::getInstance();
    // The client's 30 s are longer than the 20 s stall, so under these limits the request would
    // not end in a read time-out. The early failure can come only from the request's own 1 s
    // limits.
    client->setTimeoutForConnect(30);
    client->setTimeoutForRead(30);
    emulator().setFault("/price/getItemData.php", "stall", "\"seconds\": 20");
    HttpRequest* stalled = request(emulator().base() + "/price/getItemData.php", HttpRequest::Type::POST, "x");
    stalled->setTimeouts(1, 1);
    auto started = std::chrono::steady_clock::now();
    client->send(stalled);
    ASSERT_TRUE(wait(20));
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(probe_->code, -1);
    EXPECT_NE(probe_->error.find("read time-out"), std::string::npos) << probe_->error;
    EXPECT_LT(waited, 4.0);
    // The client's own limits are untouched by it.
    EXPECT_EQ(client->getTimeoutForRead(), 30);
}

TEST_F(HttpClientTest, TheCapIsASetting) {
    // The limit is in bytes, and the answer to this address is longer than 10.
    HttpClient::getInstance()->setMaxBodySize(10);
    HttpClient::getInstance()->send(request(emulator().base() + "/geoip/json"));
    ASSERT_TRUE(wait());
    EXPECT_EQ(probe_->code, -1);
    // The part that fitted under the limit is not handed on either.
    EXPECT_TRUE(probe_->body.empty());
}

TEST_F(HttpClientTest, TlsTrustsTheConfiguredAuthorityOnly) {
    std::string url = emulator().events() + "/ovantisgames/events2.php?id=x";
    // Set before the request is sent, since the emulator's certificate is checked during the
    // connection's handshake.
    HttpClient::getInstance()->setCABundle(emulator().caFile());
    HttpClient::getInstance()->send(request(url));
    ASSERT_TRUE(wait());
    EXPECT_EQ(probe_->code, 200) << probe_->error;
    auto logged = emulator().requestsTo("/ovantisgames/events2.php");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(logged[0].tls);

    // The system's authorities do not know the emulator's: the peer is refused, nothing is read.
    probe_->calls = 0;
    HttpClient::getInstance()->setCABundle("");
    HttpClient::getInstance()->send(request(url));
    ASSERT_TRUE(wait());
    EXPECT_EQ(probe_->code, -1);
    EXPECT_FALSE(probe_->error.empty());
    // Still the one request from before: the handshake failed, so no HTTP request reached the
    // server.
    EXPECT_EQ(emulator().requestsTo("/ovantisgames/events2.php").size(), 1u);

    // A trusted certificate for another name is refused too. libcurl sends every name under
    // "localhost" to the loopback itself, so this reaches the same server with a name its
    // certificate (localhost, 127.0.0.1) does not carry.
    probe_->calls = 0;
    HttpClient::getInstance()->setCABundle(emulator().caFile());
    std::string otherName = url;
    // The search finds \"://localhost\", and 3 steps past the \"://\", so the host becomes
    // other.localhost while the scheme and the rest of the URL stay as they were.
    otherName.replace(otherName.find("://localhost") + 3, 0, "other.");
    HttpClient::getInstance()->send(request(otherName));
    ASSERT_TRUE(wait());
    EXPECT_EQ(probe_->code, -1) << otherName;
    // The authority is accepted again at this point, so the name is the one thing left to object
    // to, and the message has to say so.
    EXPECT_NE(probe_->error.find("name"), std::string::npos) << probe_->error;
    EXPECT_EQ(emulator().requestsTo("/ovantisgames/events2.php").size(), 1u);
}

TEST_F(HttpClientTest, ShutdownWithTransfersInFlightCallsNobody) {
    emulator().setFault("/leaderboard/score2.php", "stall", "\"seconds\": 30");
    // The fixture's own probe is already alive, so the checks compare with this count and not with
    // zero.
    int aliveBefore = Probe::alive;
    bool plainCalled = false;
    {
        Probe* target = Probe::create();  // held only by its requests from here on
        for (int i = 0; i < 20; ++i) {
            HttpRequest* r = HttpRequest::create();
            r->setUrl(emulator().base() + "/leaderboard/score2.php");
            r->setRequestType(HttpRequest::Type::POST);
            r->setResponseCallback(target, &Probe::onDone);
            HttpClient::getInstance()->send(r);
        }
        HttpRequest* plain = HttpRequest::create();
        plain->setUrl(emulator().base() + "/leaderboard/score2.php");
        // The second argument is the key under which the request can be cancelled later. A plain
        // address is enough for that; it need not be a Ref.
        plain->setResponseCallback([&plainCalled](HttpClient*, HttpResponse*) { plainCalled = true; }, &plainCalled);
        HttpClient::getInstance()->send(plain);
        // Drops the references the pool held on the target and the requests. What is alive after
        // this is held by the client's requests.
        engine::AutoreleasePool::current().drain();
    }
    EXPECT_EQ(Probe::alive, aliveBefore + 1) << "the requests keep their target alive";
    // 20 requests to the probe and one plain one. Waiting until the server has seen all 21 makes
    // sure that the transfers are truly under way and not merely queued.
    ASSERT_TRUE(onlinetest::pumpUntil([&] { return emulator().requestsTo("/leaderboard/score2.php").size() == 21; }));
    // One request carries this key, so 1 is returned and the 20 others stay pending.
    EXPECT_EQ(HttpClient::getInstance()->cancelRequestsFor(&plainCalled), 1);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 20u);

    HttpClient::destroyInstance();
    EXPECT_EQ(Probe::alive, aliveBefore) << "cancelled requests let their target go";
    // Ten frames give a delivery that slipped past the shutdown the chance to show itself.
    for (int i = 0; i < 10; ++i) engine::Director::getInstance()->mainLoop(1.0 / 60);
    EXPECT_FALSE(plainCalled);
    emulator().clearFaults();
}

TEST_F(HttpClientTest, ACallbackMayShutTheClientDown) {
    bool called = false;
    HttpRequest* r = HttpRequest::create();
    r->setUrl(emulator().base() + "/geoip/json");
    r->setResponseCallback([&called](HttpClient*, HttpResponse*) {
        called = true;
        // The client is destroyed from inside its own delivery, so the code that made this call
        // must not touch the instance after the callback returns.
        HttpClient::destroyInstance();
    });
    HttpClient::getInstance()->send(r);
    // A second request is under way when the first callback ends the client, so the shutdown also
    // has to deal with a transfer that may be running or already finished.
    HttpClient::getInstance()->send(request(emulator().base() + "/geoip/json"));
    ASSERT_TRUE(onlinetest::pumpUntil([&] { return called; }));
    for (int i = 0; i < 10; ++i) engine::Director::getInstance()->mainLoop(1.0 / 60);
    // Both 0 and 1 are right: the second answer may have been delivered before the shutdown or
    // cancelled by it. Two calls would mean that one request was answered twice.
    EXPECT_LE(probe_->calls, 1);
}

}  // namespace
