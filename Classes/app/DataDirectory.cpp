// The default place of the player's data, following the desktop's data-directory convention.
#include "app/DataDirectory.h"

#include <cstdlib>

std::string DataDirectory::defaultPath() {
    if (const char* data = std::getenv("ZV_DATA_DIR"); data && *data) return data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zolvara";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zolvara";
    return "./zolvara-data";
}
