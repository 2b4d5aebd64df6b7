// Analytics: the saved snapshot, the country lookup and the report envelope.
#include "online/Analytics.h"

#include <cstdio>

#include "app/SharedInstance.h"
#include "app/SettingsKeys.h"
#include "engine/base/Clock.h"
#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/net/HttpResponse.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "online/JsonAnswer.h"
#include "online/ServiceCall.h"
#include "online/Services.h"
#include "online/Utils.h"

namespace Ovantis {


Analytics* Analytics::sharedInstance() {
    return SharedInstance<Analytics>::get([] { return new Analytics(); },
                                          [](Analytics* analytics) { analytics->init(); });
}

void Analytics::purgeSharedInstance() { SharedInstance<Analytics>::purge(); }

// The name is appended directly, so the writable path has to end with a separator.
std::string Analytics::filePath() { return engine::FileUtils::getInstance()->getWritablePath() + "ovantis_analytics"; }

bool Analytics::init() {
    std::string path = filePath();
    engine::Dictionary* saved = nullptr;
    std::string bytes;
    if (engine::FileUtils::getInstance()->getContents(path, bytes)) {
        saved = engine::FileUtils::getInstance()->getDictionaryFromFile(path);
        if (!saved) engine::log("analytics: %s is unreadable, starting empty", path.c_str());
    }
    if (saved) {
        for (const auto& [name, object] : saved->items()) {
            if (auto* integer = dynamic_cast<engine::Integer*>(object.get())) {
                setInteger(name, integer->getValue());
            } else if (auto* real = dynamic_cast<engine::Double*>(object.get())) {
                setDouble(name, real->getValue());
            } else if (auto* single = dynamic_cast<engine::Float*>(object.get())) {
                setDouble(name, single->getValue());
            } else if (auto* text = dynamic_cast<engine::String*>(object.get())) {
                setString(name, text->getString());
            }
        }
        submit();
    }

    std::string country = engine::UserDefault::getInstance()->getStringForKey(SettingsKeys::kAnalyticsIpGeo);
    if (!country.empty()) {
        engine::log("countryCode 1 %s", country.c_str());
    } else {
        sendServiceRequest(Endpoints::geoIp(), engine::HttpRequest::Type::GET, "", FormHeader::kNone, this,
                           &Analytics::onCountry);
    }
    return true;
}

// Each name occurs once: a known one gets its value replaced in place, even by a value of another
// type, and a new one goes to the end. Setting "level" to 3 and then to 4 leaves a single entry of
// 4. Entries keep the order in which they were first set, which is also their order in the report.
void Analytics::set(const std::string& name, Value value) {
    for (auto& entry : values_) {
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    }
    values_.emplace_back(name, std::move(value));
}

void Analytics::setString(const std::string& name, const std::string& value) { set(name, value); }
void Analytics::setInteger(const std::string& name, int value) { set(name, value); }
void Analytics::setDouble(const std::string& name, double value) { set(name, value); }

// Writes all values to the file that init reads, so they survive if the app is ended in the
// background. Nothing is sent here, and the values stay in memory for resume.
void Analytics::pause() {
    engine::Dictionary* dictionary = engine::Dictionary::create();
    for (const auto& [name, value] : values_) {
        // A value holds one type at a time, so just one of these three tests succeeds for each
        // entry.
        if (auto* text = std::get_if<std::string>(&value)) dictionary->setObject(engine::String::create(*text), name);
        if (auto* integer = std::get_if<int>(&value)) dictionary->setObject(engine::Integer::create(*integer), name);
        if (auto* real = std::get_if<double>(&value)) dictionary->setObject(engine::Double::create(*real), name);
    }
    if (!engine::FileUtils::getInstance()->writeDictionaryToFile(dictionary, filePath())) {
        engine::log("analytics: could not write %s", filePath().c_str());
    }
}

void Analytics::resume() {
    engine::log("analytics resume and submit");
    // Sends the values in memory; the file written by pause is not read again.
    submit();
}

// Builds the values as one JSON object, for example { "level" : 3, "rate" : 0.5 }. Names and texts
// go through appendJsonString, which quotes and escapes them, while numbers are written bare.
std::string Analytics::dataText() const {
    std::string out = "{ ";
    bool first = true;
    for (const auto& [name, value] : values_) {
        if (!first) out += ", ";
        first = false;
        engine::appendJsonString(out, name);
        out += " : ";
        if (auto* text = std::get_if<std::string>(&value)) {
            engine::appendJsonString(out, *text);
        } else if (auto* integer = std::get_if<int>(&value)) {
            out += std::to_string(*integer);
        } else {
            // This branch takes for granted that what is left is a double: std::get throws for
            // anything else, so a new kind of value needs a branch of its own. %g keeps six
            // significant digits, so 1234567.0 is sent as 1.23457e+06.
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%g", std::get<double>(value));
            out += buffer;
        }
    }
    out += " }";
    return out;
}

// Wraps the values with device, platform, country, app and time. An empty result means that the
// app or the device could not be named, and submit then sends nothing.
std::string Analytics::envelope() const {
    auto* store = engine::UserDefault::getInstance();
    std::string country = store->getStringForKey(SettingsKeys::kAnalyticsIpGeo);
    std::string app = Utils::urlEncode(ServiceHost::bundleId());
    std::string device = Utils::urlEncode(store->getStringForKey(SettingsKeys::kServerPushDeviceId, "--"));
    if (app.empty() || device.empty()) return "";
    // Sent whole: a report cut short would not be JSON any more.
    std::string out = "{ \"device\" : ";
    engine::appendJsonString(out, device);
    out += ", \"platform\" : \"android\", \"country\" : ";
    engine::appendJsonString(out, country);
    out += ", \"app\" : ";
    engine::appendJsonString(out, app);
    out += ", \"ts\" : ";
    out += std::to_string(static_cast<long long>(engine::Clock::now()));
    out += ", \"data\" : ";
    // Appended as it is, because dataText already returns JSON; quoting it would turn the object
    // into a string.
    out += dataText();
    out += " }";
    return out;
}

void Analytics::submit() {
    if (values_.empty()) return;
    std::string report = envelope();
    if (report.empty()) {
        auto* store = engine::UserDefault::getInstance();
        engine::log("analytics appid or deviceid null return (%s) (%s)",
                    Utils::urlEncode(ServiceHost::bundleId()).c_str(),
                    Utils::maskId(Utils::urlEncode(store->getStringForKey(SettingsKeys::kServerPushDeviceId, "--")))
                        .c_str());
        return;
    }
    engine::log("analytics data : %s", Utils::maskJsonMembers(report, {"device"}).c_str());
    sendServiceRequest(Endpoints::analytics() + "/analytics", engine::HttpRequest::Type::POST, report,
                       FormHeader::kNone, this, &Analytics::onSubmit);
}

void Analytics::onSubmit(engine::HttpClient*, engine::HttpResponse* response) {
    // A failed report is logged and not retried. The values are still held, so the next submit
    // carries them again.
    if (!response->isSucceed()) engine::log("analytics submit error");
}

// Stores the country for later reports, which read it from the settings in envelope. On either
// failure nothing is stored, so the next init asks again.
void Analytics::onCountry(engine::HttpClient*, engine::HttpResponse* response) {
    if (!response->isSucceed()) {
        engine::log("IP GEO error");
        return;
    }
    JsonAnswer answer;
    // The root has to be an object before a field can be looked up in it; valid JSON such as a
    // list or a bare number is turned away here.
    if (!answer.parse(answerText(response)) || !answer.root().IsObject()) {
        engine::log("IP GEO json error");
        return;
    }
    std::string country = fitField(JsonAnswer::string(answer.root(), "countryCode"), 50);
    auto* store = engine::UserDefault::getInstance();
    // If the answer gave no code and the text is empty, init treats the entry as unknown and
    // repeats the lookup next time.
    store->setStringForKey(SettingsKeys::kAnalyticsIpGeo, country);
    store->flush();
    engine::log("countryCode 2 %s", country.c_str());
}

}  // namespace Ovantis
