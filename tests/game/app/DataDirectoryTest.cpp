// The player's default data directory follows the environment, and the engine creates it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DataDirectory.h"
#include "engine/storage/FileUtils.h"
#include "fixtures/TempDir.h"

// Checks which environment variable decides the default data directory, and that giving the path
// to FileUtils creates the folder on disk. Each case sets or unsets three variables, passes
// defaultPath to setWritablePath and compares the result. The variables and the writable path
// belong to the whole process, so both are saved before the cases and put back after them.
TEST(DataDirectoryTest, DefaultPathFollowsTheEnvironment) {
    fixtures::TempDir dir;
    auto* files = engine::FileUtils::getInstance();
    const std::string saved = files->getWritablePath();
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    // Values are copied into strings because a later setenv may invalidate what getenv returned.
    // The flag keeps an unset variable apart from an empty one.
    std::vector<Saved> environment;
    for (const char* name : {"ZV_DATA_DIR", "XDG_DATA_HOME", "HOME"}) {
        const char* value = std::getenv(name);
        environment.push_back({name, value ? value : "", value != nullptr});
    }
    struct Case {
        const char* dataDir;  // nullptr: unset
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // ZV_DATA_DIR is used as it is. When it is empty or unset the search moves on, and the later
    // variables get a zolvara folder added.
    const Case cases[] = {
        {"/data", "/xdg", "/home", "/data/"},
        {"", "/xdg", "/home", "/xdg/zolvara/"},
        {nullptr, nullptr, "/home", "/home/.local/share/zolvara/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A null value unsets the variable and "" sets it empty. Anything else is placed under the
        // temporary directory, so "/xdg" never means a real root folder.
        auto put = [&](const char* name, const char* value) {
            if (value)
                ::setenv(name, (value[0] ? dir.path() + value : std::string()).c_str(), 1);
            else
                ::unsetenv(name);
        };
        put("ZV_DATA_DIR", c.dataDir);
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        files->setWritablePath(DataDirectory::defaultPath());
        EXPECT_EQ(files->getWritablePath(), dir.path() + c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(dir.path() + c.expected));
    }
    for (const Saved& s : environment) {
        if (s.set)
            ::setenv(s.name, s.value.c_str(), 1);
        else
            ::unsetenv(s.name);
    }
    files->setWritablePath(saved);
}
