// The version shown to the player ("v2.1.1023" on the stage selection screen) and used as the
// store assets' version.
#pragma once

class Version {
public:
    Version() = delete;
    // "2.1"
    static const char* getVersion();
    // 1023
    static int getBuild();
};
