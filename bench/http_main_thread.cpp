// Main-thread cost of the network: the time one frame takes on the main thread (hooks,
// schedules, deliveries, the autorelease pool) at 60 frames a second, idle and with 200
// requests kept in flight against a deliberately slow local services emulator (each answer is
// delivered on the main thread and sends the next request), and with 200 requests waiting on a
// server that never answers. Idle and waiting should match: transfers, name lookups and
// waiting all happen on the worker; only delivering answers costs the main thread anything.
// The emulator is started the way the online tests start it (online/support/EmulatorProcess.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "online/support/EmulatorProcess.h"

namespace {

using SteadyClock = std::chrono::steady_clock;

// The emulator for the whole run: started on first use, stopped at exit.
const onlinetest::EmulatorProcess& emulator() {
    static onlinetest::EmulatorProcess instance;
    [[maybe_unused]] static const bool started =
        instance.start(std::string(ZV_SOURCE_DIR) + "/tools/services/services.py");
    return instance;
}

// Keeps `target` requests in flight: every answer sends the next one.
class Traffic : public engine::Ref {
public:
    static Traffic* create(const std::string& url) {
        auto* traffic = new Traffic();
        traffic->url_ = url;
        return traffic;  // owned by the benchmark, released at its end
    }
    void sendOne() {
        engine::HttpRequest* request = engine::HttpRequest::create();
        request->setUrl(url_);
        request->setRequestType(engine::HttpRequest::Type::POST);
        request->setRequestData("gamecode=morvax&zeroprice=1", 27);
        request->setResponseCallback(this, &Traffic::onAnswer);
        engine::HttpClient::getInstance()->send(request);
    }
    void onAnswer(engine::HttpClient*, engine::HttpResponse* response) {
        ++answers;
        if (response->getResponseCode() != 200) ++failures;
        if (running) sendOne();
    }
    bool running = true;
    int64_t answers = 0;
    int64_t failures = 0;

private:
    std::string url_;
};

void control(const std::string& path, const std::string& body) {
    // One blocking request through the client itself, before the measured frames.
    bool done = false;
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(emulator().base() + path);
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setRequestData(body.data(), body.size());
    request->setResponseCallback([&done](engine::HttpClient*, engine::HttpResponse*) { done = true; });
    engine::HttpClient::getInstance()->send(request);
    for (int i = 0; i < 1000 && !done; ++i) {
        engine::Director::getInstance()->mainLoop(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// One measured frame, then sleep out the rest of its 1/60 s.
void runFrames(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    auto next = SteadyClock::now();
    for (auto _ : state) {
        auto start = SteadyClock::now();
        director->mainLoop(1.0 / 60);
        auto end = SteadyClock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
}

void BM_FrameWithoutTraffic(benchmark::State& state) {
    engine::HttpClient::getInstance();  // the client and its worker exist, idle
    runFrames(state);
    engine::HttpClient::destroyInstance();
}

// Keeps 200 requests to `path` in flight while the frames run, the emulator answering them as
// `fault` (a fault rule for that path) says.
void runFramesWithTraffic(benchmark::State& state, const std::string& path, const std::string& fault) {
    if (emulator().base().empty()) {
        state.SkipWithError("the services emulator did not start");
        return;
    }
    control("/__faults", fault);
    Traffic* traffic = Traffic::create(emulator().base() + path);
    for (int i = 0; i < 200; ++i) traffic->sendOne();
    runFrames(state);
    state.counters["answers"] = static_cast<double>(traffic->answers);
    state.counters["failures"] = static_cast<double>(traffic->failures);
    state.counters["in_flight"] = static_cast<double>(engine::HttpClient::getInstance()->pendingCount());
    traffic->running = false;
    engine::HttpClient::destroyInstance();
    traffic->release();
}

void BM_FrameWith200RequestsInFlight(benchmark::State& state) {
    runFramesWithTraffic(state, "/price/getItemData.php",
                         R"({"path": "/price/getItemData.php", "mode": "slow", "seconds": 0.5})");
}

// 200 transfers open and waiting on a server that answers nothing during the run: the cost of
// having them in flight alone, without any deliveries.
void BM_FrameWith200RequestsWaiting(benchmark::State& state) {
    runFramesWithTraffic(state, "/leaderboard/score2.php",
                         R"({"path": "/leaderboard/score2.php", "mode": "stall", "seconds": 60})");
}

}  // namespace

BENCHMARK(BM_FrameWith200RequestsWaiting)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_FrameWithoutTraffic)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);
BENCHMARK(BM_FrameWith200RequestsInFlight)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300);

BENCHMARK_MAIN();
