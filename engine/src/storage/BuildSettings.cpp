// The build settings: parsed from JSON with RapidJSON into one table, loaded on first use.
// Log lines name files and keys, never values: several values are keys and secrets.
#include "engine/storage/BuildSettings.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"
#include "engine/storage/FileLayer.h"
#include "engine/storage/FileUtils.h"

#ifndef ZV_DEFAULT_BUILD_SETTINGS
// Answers lookups of text settings by key from one table behind a mutex. Its values merge the base
// file, the secrets file that goes with it and an optional override file, each replacing keys of
// the one before; overrides set in code are kept apart and win over all three. The first lookup or
// override() loads the default paths unless load() ran earlier. Files are read with the mutex
// held, and it is not recursive, so nothing called during a load may call back into BuildSettings.
#define ZV_DEFAULT_BUILD_SETTINGS ""
#endif

namespace engine {

namespace {

// The mutex guards the other fields. loadLocked() replaces values as a whole and leaves overrides
// alone, so they survive a later load().
struct Table {
    std::mutex mutex;
    bool loaded = false;
    std::map<std::string, std::string> values;
    std::map<std::string, std::string> overrides;
};

constexpr const char* kSecretsFile = "build_secrets.json";
constexpr const char* kSecretsExample = "build_secrets.example.json";

Table& table() {
    static Table instance;
    return instance;
}

// Merges one file into `values`. Missing files are fine (the override file usually is).
bool readFile(const std::string& path, std::map<std::string, std::string>& values) {
    std::string text;
    FileLayer::ReadResult read = FileLayer::posix()->read(path, text);
    if (read == FileLayer::ReadResult::missing) return true;
    if (read != FileLayer::ReadResult::ok) return false;
    rapidjson::Document document;
    std::string error;
    // Nothing is stored until the whole file has parsed and proved to be an object, so a broken
    // file adds no keys.
    if (!parseJson(text, document, error)) {
        engine::log("build settings: %s is not valid JSON (%s)", path.c_str(), error.c_str());
        return false;
    }
    if (!document.IsObject()) {
        engine::log("build settings: %s is not a JSON object", path.c_str());
        return false;
    }
    // Counted, not range-for: clang in C++20 finds RapidJSON's iterator comparison ambiguous.
    auto member = document.MemberBegin();
    for (rapidjson::SizeType i = 0; i < document.MemberCount(); ++i, ++member) {
        std::string key(member->name.GetString(), member->name.GetStringLength());
        const rapidjson::Value& value = member->value;
        if (value.IsString()) {
            // Replaces a key that is already there: a later file wins over an earlier one, and so
            // does a later duplicate in the same file.
            values[key] = std::string(value.GetString(), value.GetStringLength());
        } else if (value.IsInt64()) {
            values[key] = std::to_string(value.GetInt64());
        } else if (value.IsBool()) {
            values[key] = value.GetBool() ? "true" : "false";
        } else {
            // Fractions, null, arrays, objects and integers too big for a signed 64-bit value end
            // here. 15 is stored as "15" and true as "true", but 1.5 is skipped.
            engine::log("build settings: %s: \"%s\" is not a text; ignored", path.c_str(), key.c_str());
        }
    }
    return true;
}

std::string defaultOverridePath() {
    // A variable that is set but empty counts as unset. Its path is returned without a check,
    // while the local file must exist to be used.
    if (const char* path = std::getenv("ZV_BUILD_SETTINGS_OVERRIDE"); path && *path) return path;
    std::string local = FileUtils::getInstance()->getWritablePath() + "build_settings.json";
    return FileLayer::posix()->isRegularFile(local) ? local : "";
}

// The secrets that go with a settings file: $ZV_BUILD_SECRETS when set, else the untracked
// "build_secrets.json" beside it, else the example beside it with its stand-in values; "" when
// there is none of these.
std::string secretsPathFor(const std::string& basePath) {
    if (const char* path = std::getenv("ZV_BUILD_SECRETS"); path && *path) return path;
    // For "conf/a.json" this is "conf/", and for a bare file name it is "./".
    const std::string directory = parentDirectory(basePath) + "/";
    if (FileLayer::posix()->isRegularFile(directory + kSecretsFile)) return directory + kSecretsFile;
    if (FileLayer::posix()->isRegularFile(directory + kSecretsExample)) {
        engine::log("build settings: no %s beside %s; the stand-in values of %s are used", kSecretsFile,
                    basePath.c_str(), kSecretsExample);
        return directory + kSecretsExample;
    }
    return "";
}

bool loadLocked(Table& t, const std::string& basePath, const std::string& overridePath) {
    std::map<std::string, std::string> values;
    bool ok = true;
    if (!basePath.empty()) {
        if (!FileLayer::posix()->isRegularFile(basePath)) {
            engine::log("build settings: %s is missing; no build settings", basePath.c_str());
        }
        ok = readFile(basePath, values) && ok;
        const std::string secrets = secretsPathFor(basePath);
        if (!secrets.empty()) {
            if (!FileLayer::posix()->isRegularFile(secrets))
                engine::log("build settings: %s is missing", secrets.c_str());
            // readFile() stands left of && so that it runs even when the base file has failed; the
            // other order would skip the secrets.
            ok = readFile(secrets, values) && ok;
        }
    }
    if (!overridePath.empty()) {
        if (readFile(overridePath, values)) {
            if (FileLayer::posix()->isRegularFile(overridePath))
                engine::log("build settings: overrides read from %s", overridePath.c_str());
        } else {
            engine::log("build settings: the overrides in %s are not used", overridePath.c_str());
            ok = false;
        }
    }
    // The new values are installed even when ok is false, with whatever could be read. Setting
    // loaded then keeps each later lookup from reading the files again; only load() does that.
    t.values = std::move(values);
    t.loaded = true;
    return ok;
}

void ensureLoaded(Table& t) {
    if (!t.loaded) loadLocked(t, ZV_DEFAULT_BUILD_SETTINGS, defaultOverridePath());
}

}  // namespace

bool BuildSettings::load(const std::string& basePath, const std::string& overridePath) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return loadLocked(t, basePath, overridePath);
}

std::string BuildSettings::get(const std::string& key) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    ensureLoaded(t);
    // An override wins even when its value is empty. An absent key gives "" as well, so has() is
    // the way to tell the two apart.
    if (auto it = t.overrides.find(key); it != t.overrides.end()) return it->second;
    if (auto it = t.values.find(key); it != t.values.end()) return it->second;
    return "";
}

bool BuildSettings::has(const std::string& key) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    ensureLoaded(t);
    return t.overrides.count(key) > 0 || t.values.count(key) > 0;
}

int BuildSettings::getInt(const std::string& key, int defaultValue) {
    // has() and get() each lock the mutex themselves, so holding it here would deadlock.
    if (!has(key)) return defaultValue;
    std::string text = get(key);
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // end equal to the start means there were no digits. ERANGE reports what overflows a long
    // long, and the int limits catch values that fit one but not an int, such as 3000000000.
    if (end == text.c_str() || errno == ERANGE || value > INT_MAX || value < INT_MIN) {
        engine::log("build settings: \"%s\" is not a whole number", key.c_str());
        return defaultValue;
    }
    return static_cast<int>(value);
}

void BuildSettings::override(const std::string& key, const std::string& value) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    ensureLoaded(t);
    t.overrides[key] = value;
}

void BuildSettings::clearOverrides() {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    // Values from the files show through again, without the files being read anew.
    t.overrides.clear();
}

}  // namespace engine
