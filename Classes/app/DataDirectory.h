// Where the player's saved data lives when neither the command line nor a host names a place:
// $ZV_DATA_DIR, else $XDG_DATA_HOME/zolvara, else ~/.local/share/zolvara (./zolvara-data without
// a home). The programs hand it to engine::FileUtils before anything reads the settings store.
#pragma once

#include <string>

class DataDirectory {
public:
    DataDirectory() = delete;
    static std::string defaultPath();
};
