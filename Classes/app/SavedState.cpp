// Saved states read into the settings store, before launch or while the game runs.
#include "app/SavedState.h"

#include <vector>

#include "app/Notifications.h"
#include "engine/backend/ScriptSteps.h"
#include "engine/base/Values.h"
#include "engine/events/NotificationCenter.h"
#include "engine/storage/FileLayer.h"
#include "engine/storage/UserDefault.h"
#include "profile/PlayerInfo.h"

bool SavedState::load(const std::string& path, std::string& error) {
    // The whole file is read and checked before the store is touched.
    std::string json;
    switch (engine::FileLayer::posix()->read(path, json)) {
        case engine::FileLayer::ReadResult::ok: break;
        case engine::FileLayer::ReadResult::missing: error = path + " does not exist"; return false;
        case engine::FileLayer::ReadResult::tooLarge:
            error = path + " is larger than " + std::to_string(engine::FileLayer::kMaxFileBytes >> 20) + " MiB";
            return false;
        default: error = path + " is not a readable file"; return false;
    }
    engine::UserDefault::Entries entries;
    std::string problem;
    if (!engine::UserDefault::entriesFromJson(json, entries, problem)) {
        error = path + ": " + problem;
        return false;
    }
    auto* store = engine::UserDefault::getInstance();
    store->setEntries(entries);
    if (!store->flush()) {
        // The file on disk is the one from before; the run stops rather than play on unsaved values.
        error = "the settings store could not be saved after reading " + path;
        return false;
    }
    return true;
}

bool SavedState::loadIntoRunningGame(const std::string& path, std::string& error) {
    if (!load(path, error)) return false;
    PlayerInfo::purgeSharedPlayerInfo();
    PlayerInfo* profile = PlayerInfo::sharedPlayerInfo();
    engine::NotificationCenter::getInstance()->postNotification(Notifications::kCurrencyBalanceChanged,
                                                                engine::Integer::create(profile->getCocoa()));
    return true;
}

void SavedState::registerScriptStep() {
    engine::registerScriptStep("load-settings", [](const std::vector<std::string>& args, std::string& error) {
        if (args.size() != 1) {
            error = "'load-settings' takes 1 argument(s)";
            return false;
        }
        return loadIntoRunningGame(args[0], error);
    });
}
