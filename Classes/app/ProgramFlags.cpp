// The game's flags: read by the engine's drivers, kept here, applied before launch.
#include "app/ProgramFlags.h"

#include <climits>

#include "app/GameRandom.h"
#include "app/SavedState.h"
#include "app/Global.h"
#include "app/Screens.h"
#include "engine/backend/DriverFlags.h"
#include "online/Services.h"
#include "profile/PlayerInfo.h"

namespace {

struct Given {
    std::string servicesUrl, servicesEventsUrl, servicesCa;
    std::string settingsFrom;
    int stage = 0;  // 0: no battle asked for
    bool hard = false;
};

// Stage ids of the tables are small; anything beyond is a typing slip.
constexpr long kLargestStage = 9999;

Given& given() {
    static Given values;
    return values;
}

// A flag with one value, kept in `target`; an empty word would read as "not given".
void registerText(const std::string& name, std::string Given::*target) {
    engine::registerDriverFlag(name, {1, [name, target](const std::vector<std::string>& values, std::string& error) {
                                          if (values[0].empty()) {
                                              error = name + " needs a value, not an empty word";
                                              return false;
                                          }
                                          given().*target = values[0];
                                          return true;
                                      }});
}

// --seed N: a whole number (a "-" allowed) that fits the sequence's seed.
bool takeSeed(const std::vector<std::string>& values, std::string& error) {
    long long value = 0;
    if (!engine::arguments::parseWholeNumber(values[0], LONG_MIN, LONG_MAX, value)) {
        error = "--seed needs a whole number, not '" + values[0] + "'";
        return false;
    }
    GameRandom::setLaunchSeed(static_cast<long>(value));
    return true;
}

// --stage N: a stage id, 1 to 9999.
bool takeStage(const std::vector<std::string>& values, std::string& error) {
    long long value = 0;
    if (!engine::arguments::parseWholeNumber(values[0], 1, kLargestStage, value)) {
        error = "--stage needs a stage id from 1 to 9999, not '" + values[0] + "'";
        return false;
    }
    given().stage = static_cast<int>(value);
    return true;
}

}  // namespace

void ProgramFlags::registerAll() {
    engine::registerDriverFlag("--seed", {1, takeSeed});
    registerText("--services", &Given::servicesUrl);
    registerText("--services-events", &Given::servicesEventsUrl);
    registerText("--services-ca", &Given::servicesCa);
    registerText("--settings-from", &Given::settingsFrom);
    SavedState::registerScriptStep();
    engine::registerDriverFlag("--stage", {1, takeStage});
    engine::registerDriverFlag("--hard", {0, [](const std::vector<std::string>&, std::string&) {
                                              given().hard = true;
                                              return true;
                                          }});
}

bool ProgramFlags::applyBeforeLaunch(std::string& error) {
    const Given& flags = given();
    if (flags.servicesUrl.empty() && !(flags.servicesEventsUrl.empty() && flags.servicesCa.empty())) {
        error = "--services-events and --services-ca go with --services";
        return false;
    }
    // The saved state first: nothing has read the store yet.
    if (!flags.settingsFrom.empty() && !SavedState::load(flags.settingsFrom, error)) {
        error = "--settings-from " + error;
        return false;
    }
    // Every service endpoint at one local emulator, before anything asks for them.
    if (!flags.servicesUrl.empty() &&
        !Ovantis::pointServicesAt(flags.servicesUrl, flags.servicesEventsUrl, flags.servicesCa)) {
        // The reason is logged just before.
        error = "--services can't use \"" + flags.servicesUrl + "\"";
        return false;
    }
    if (flags.hard && !flags.stage) {
        error = "--hard goes with --stage";
        return false;
    }
    return true;
}

bool ProgramFlags::applyAfterLaunch(std::string& error) {
    const Given& flags = given();
    if (!flags.stage) return true;
    Global::nextLevel = flags.stage;
    // Loading the profile starts every run in normal mode: load it first, then choose the mode.
    PlayerInfo::sharedPlayerInfo();
    PlayerInfo::hardMode = flags.hard;
    if (!Screens::show(ScreenId::Battle)) {
        error = "stage " + std::to_string(flags.stage) + (flags.hard ? " (hard)" : "") + " can't be played";
        return false;
    }
    return true;
}

const std::string& ProgramFlags::servicesUrl() { return given().servicesUrl; }
