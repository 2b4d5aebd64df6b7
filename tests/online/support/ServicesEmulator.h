// The local services emulator as a test peer: one process per test executable, started on free
// ports at first use and stopped at exit. Control calls (faults, configuration, the request
// log) are plain blocking HTTP from the test thread; the game's own requests go through
// engine::HttpClient and are pumped with `pumpUntil`.
#pragma once

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EmulatorProcess.h"

namespace onlinetest {

struct LoggedRequest {
    std::string method, path, query, body;
    std::map<std::string, std::string> headers;  // names in lower case
    bool tls = false;
    bool hasHeader(const std::string& name) const { return headers.count(name) > 0; }
};

class ServicesEmulator {
public:
    // The shared emulator, started on first use (a failed start fails the calling test).
    static ServicesEmulator& get();

    bool running() const { return process_.running(); }
    const std::string& base() const { return process_.base(); }      // http://127.0.0.1:P
    const std::string& events() const { return process_.events(); }  // https://localhost:Q
    const std::string& caFile() const { return process_.caFile(); }

    // Points every endpoint and the trusted authority at this emulator, sets the client's limits
    // to the game's launch values, and resets the emulator (state, log, faults) for a fresh test.
    void useForGame();

    // Blocking control calls; the answer body, "" on failure.
    std::string control(const std::string& method, const std::string& path, const std::string& body = "");
    void clearLog() { control("DELETE", "/__log"); }
    std::vector<LoggedRequest> log();
    // Requests the game made to `path` since the last clearLog.
    std::vector<LoggedRequest> requestsTo(const std::string& path);
    // {"path": path, "mode": mode} plus `extra` members (JSON text without braces, may be empty).
    void setFault(const std::string& path, const std::string& mode, const std::string& extra = "");
    void clearFaults() { control("DELETE", "/__faults"); }
    void configure(const std::string& json) { control("POST", "/__config", json); }
    // A canned 200 answer for `path`.
    void answerWith(const std::string& path, const std::string& body, int status = 200);

private:
    ServicesEmulator();
    EmulatorProcess process_;
};

// Runs director frames (1/60 s each, with a short real sleep) until `done` or `seconds` of real time.
bool pumpUntil(const std::function<bool()>& done, double seconds = 10);

// Percent-decodes a form or query value.
std::string formValue(const std::string& form, const std::string& name);
// The ordered field names of a form or query text.
std::vector<std::string> formNames(const std::string& form);

}  // namespace onlinetest
