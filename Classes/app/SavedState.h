// Starting from a saved state: the settings store filled from a JSON file of the shape the
// headless step `dump-settings` writes (tests/fixtures/saved-states holds ready-made ones).
// Keys in the file take its values, types kept; every other key keeps what the store holds.
// A file that is missing, unreadable, not JSON, not one flat object or holding a value the store
// does not keep (an array, an object, null) changes nothing: the error names the offending key.
//   --settings-from FILE   before launch (ProgramFlags)
//   load-settings FILE     a headless script step between two others; the profile is then read
//                          afresh, so the player bar and the hub show the new values
// Leans on engine::UserDefault (the JSON form and the store), engine::FileLayer and PlayerInfo.
#pragma once

#include <string>

class SavedState {
public:
    SavedState() = delete;

    // Fills the store from `path` and saves it. False with an error text when nothing changed.
    static bool load(const std::string& path, std::string& error);
    // `load`, then the running game's profile is read again from the store and the balance
    // shown is told of it.
    static bool loadIntoRunningGame(const std::string& path, std::string& error);
    // Registers the `load-settings FILE` script step.
    static void registerScriptStep();
};
