// Settings: the settings verb of the event list.
#include "online/EventSettings.h"

#include "engine/base/Log.h"
#include "online/JsonAnswer.h"
#include "online/Utils.h"

namespace Ovantis {

namespace {
constexpr const char* kVerb = "set:";
constexpr size_t kVerbTextSize = 200;
}  // namespace

Settings* Settings::create(const std::string& name, const std::string& value, int number) {
    auto* settings = new Settings();
    settings->name_ = fitField(name, kFieldSize);
    settings->value_ = fitField(value, kFieldSize);
    settings->number_ = number;
    // The caller gets a record it does not own and must retain it to keep it beyond the current
    // autorelease pool.
    settings->autorelease();
    return settings;
}

Settings* Settings::fromVerb(const std::string& param, const std::string& timeleft) {
    if (param.rfind(kVerb, 0) != 0) return nullptr;
    const int number = JsonAnswer::textToInt(timeleft);
    // The cut comes before the split, so an '=' beyond 200 characters is not seen and the text
    // counts as a bare name.
    const std::string text = fitField(param.substr(param.find(':') + 1), kVerbTextSize);
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        if (text.empty()) {
            engine::log("settings verb without a name: %s", param.c_str());
            return nullptr;
        }
        // A name alone means "switched on": "set:redeem" gives ("redeem", "1").
        return create(text, "1", number);
    }
    // Only the first '=' separates, so "set:a=b=c" gives the name "a" and the value "b=c".
    const std::string name = text.substr(0, equals);
    const std::string value = text.substr(equals + 1);
    // Refuses "set:=x" as well as "set:x=".
    if (name.empty() || value.empty()) {
        engine::log("settings verb needs a name and a value: %s", param.c_str());
        return nullptr;
    }
    return create(name, value, number);
}

}  // namespace Ovantis
