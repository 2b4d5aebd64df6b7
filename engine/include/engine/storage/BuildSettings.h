// The build settings: server addresses, store and social links, outside-service ids, keys and
// secrets. Read once at start from the repository's settings file, then from an optional
// run-time override file (desktop runs). Values that are keys or secrets are never logged.
//
// Secrets (the purchase framework's "customSecret") are kept out of the repository: they come from
// the file named by $ZV_BUILD_SECRETS, else the untracked "build_secrets.json" beside the settings
// file, else "build_secrets.example.json" beside it, whose clearly fake values let a fresh clone
// run and test (logged when used). Secrets replace settings of the same name.
//
// Every file is one flat JSON object of string values. The override file is
// $ZV_BUILD_SETTINGS_OVERRIDE when set, else "build_settings.json" in the writable directory
// when present; its entries replace the repository's and the secrets. `override` entries win over
// all of them and survive a later `load`. Safe to call from any thread. Leans on RapidJSON and FileUtils.
#pragma once

#include <string>

namespace engine {

class BuildSettings {
public:
    // The text under `key` ("" when absent). Loads the files on first use.
    static std::string get(const std::string& key);
    static int getInt(const std::string& key, int defaultValue = 0);
    static bool has(const std::string& key);
    // Replaces a value for this run (a program's flags, tests).
    static void override(const std::string& key, const std::string& value);
    // Drops every `override` entry (tests).
    static void clearOverrides();
    // Loads `basePath`, the secrets that go with it, and then `overridePath` (either path may be
    // empty); returns false with a log line when a file exists but can't be parsed. Later calls
    // replace what was loaded.
    static bool load(const std::string& basePath, const std::string& overridePath);
};

}  // namespace engine
