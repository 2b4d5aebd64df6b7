// ServicesEmulator: the emulator process (EmulatorProcess), control calls over libcurl, frame
// pumping.
#include "ServicesEmulator.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/core/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/storage/BuildSettings.h"
#include "online/Services.h"

namespace onlinetest {

namespace {
// Libcurl may hand over one answer in several pieces, without a closing null, so each piece is
// appended with its explicit length. Returning anything other than size * count would make libcurl
// abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The order of the checks matters: HasMember may only be asked of an object, and the member only
// read once it is known to exist. A missing member and one that is not a string both give "".
std::string member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject() || !object.HasMember(name) || !object[name].IsString()) return "";
    return object[name].GetString();
}

// Accepts both letter cases, so 'b' and 'B' give 11. The -1 for other characters is what lets
// decode tell a real escape from a stray '%'.
int fromHex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Undoes form encoding byte by byte, so UTF-8 letters sent as several escapes come back whole. A
// '%' without two hex digits after it is kept as it stands: "a+b%21%zz" becomes "a b!%zz".
std::string decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() + 0 && fromHex(text[i + 1]) >= 0 &&
                   fromHex(text[i + 2]) >= 0) {
            out += static_cast<char>(fromHex(text[i + 1]) * 16 + fromHex(text[i + 2]));
            // Steps to the second digit; the loop's own increment then moves past the escape.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}
}  // namespace

// The local static starts the process on the first call and stops it when the executable exits.
// The check runs on each call, so later tests report a failed start as well; it does not abort,
// and the caller still gets the object.
ServicesEmulator& ServicesEmulator::get() {
    static ServicesEmulator emulator;
    EXPECT_TRUE(emulator.running()) << "the services emulator did not start";
    return emulator;
}

// Blocks until the emulator is ready or start gives up. The result can be dropped because
// running() gives the same answer afterwards.
ServicesEmulator::ServicesEmulator() { process_.start(ZV_SERVICES_SCRIPT); }

void ServicesEmulator::useForGame() {
    Ovantis::pointServicesAt(base(), events(), caFile());
    auto* client = engine::HttpClient::getInstance();
    client->setTimeoutForConnect(5);
    client->setTimeoutForRead(10);
    client->setMaxBodySize(8u * 1024 * 1024);
    // The reset goes through control's own curl handle, not through the game's client.
    control("POST", "/__reset");
}

// Only a failed transfer counts as failure. The HTTP status is not looked at, so an error page
// comes back as an ordinary answer, and "" may also mean an empty body.
std::string ServicesEmulator::control(const std::string& method, const std::string& path, const std::string& body) {
    CURL* curl = curl_easy_init();
    if (!curl) return "";
    std::string url = base() + path;
    std::string answer;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
    if (!body.empty()) {
        // Libcurl keeps only the pointer to the body, which must therefore stay alive until the
        // transfer ends; the explicit size lets it contain null bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return rc == CURLE_OK ? answer : "";
}

std::vector<LoggedRequest> ServicesEmulator::log() {
    std::vector<LoggedRequest> out;
    rapidjson::Document entries;
    entries.Parse(control("GET", "/__log").c_str());
    // A failed control call arrives here as "", which does not parse, so it looks the same as an
    // empty log.
    if (entries.HasParseError() || !entries.IsArray()) return out;
    for (const auto& entry : entries.GetArray()) {
        LoggedRequest request;
        request.method = member(entry, "method");
        request.path = member(entry, "path");
        request.query = member(entry, "query");
        request.body = member(entry, "body");
        request.tls = entry.HasMember("tls") && entry["tls"].IsBool() && entry["tls"].GetBool();
        if (entry.HasMember("headers") && entry["headers"].IsObject()) {
            for (const auto& header : entry["headers"].GetObject()) {
                std::string name = header.name.GetString();
                // HTTP header names ignore case, so lowering them gives tests one spelling to look
                // up. The cast is needed because tolower is undefined for negative char values.
                for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                request.headers[name] = header.value.IsString() ? header.value.GetString() : "";
            }
        }
        out.push_back(std::move(request));
    }
    return out;
}

std::vector<LoggedRequest> ServicesEmulator::requestsTo(const std::string& path) {
    std::vector<LoggedRequest> out;
    for (auto& request : log()) {
        if (request.path == path) out.push_back(std::move(request));
    }
    return out;
}

// The JSON is joined as plain text with no escaping, so path and mode must not contain quotes or
// backslashes. An extra of "status": 503 becomes a third member after the comma.
void ServicesEmulator::setFault(const std::string& path, const std::string& mode, const std::string& extra) {
    std::string json =
        "{\"path\": \"" + path + "\", \"mode\": \"" + mode + "\"" + (extra.empty() ? "" : ", " + extra) + "}";
    control("POST", "/__faults", json);
}

void ServicesEmulator::answerWith(const std::string& path, const std::string& body, int status) {
    // Built with RapidJSON instead of joined text because a canned body is often JSON itself, and
    // its quotes and line breaks need escaping.
    rapidjson::Document fault(rapidjson::kObjectType);
    auto& a = fault.GetAllocator();
    fault.AddMember("path", rapidjson::Value(path.c_str(), a), a);
    fault.AddMember("mode", "body", a);
    fault.AddMember("status", status, a);
    fault.AddMember("body", rapidjson::Value(body.c_str(), static_cast<rapidjson::SizeType>(body.size()), a), a);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    fault.Accept(writer);
    control("POST", "/__faults", buffer.GetString());
}

bool pumpUntil(const std::function<bool()>& done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the clock, so one that already holds runs no frame, and one
    // met by the last frame still counts after the deadline.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        // Game time moves about 16.7 ms per turn while the sleep asks for only 5 ms, so game
        // timers can run ahead of the real-time deadline.
        engine::Director::getInstance()->mainLoop(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Names are compared undecoded and the first match wins: "b" in "a=1&b=x%20y" gives "x y". A field
// without '=' gives "", the same as a missing one.
std::string formValue(const std::string& form, const std::string& name) {
    std::stringstream stream(form);
    std::string pair;
    while (std::getline(stream, pair, '&')) {
        size_t equals = pair.find('=');
        if (pair.substr(0, equals) == name) return equals == std::string::npos ? "" : decode(pair.substr(equals + 1));
    }
    return "";
}

// Names stay undecoded and repeats are kept: "a=1&b&a=2" gives a, b, a.
std::vector<std::string> formNames(const std::string& form) {
    std::vector<std::string> names;
    std::stringstream stream(form);
    std::string pair;
    while (std::getline(stream, pair, '&')) names.push_back(pair.substr(0, pair.find('=')));
    return names;
}

}  // namespace onlinetest
