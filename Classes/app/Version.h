// The version shown to the player ("v2.1.1023" on the stage selection screen) and used as the
// store assets' version.
#pragma once

class Version {
public:
    Version() = delete;
    static const char* getVersion() { return "2.1"; }
    static int getBuild() { return 1023; }
};
