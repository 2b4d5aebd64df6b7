// The game's version and build number; change both here for a release.
#include "app/Version.h"

const char* Version::getVersion() { return "2.1"; }

int Version::getBuild() { return 1023; }
