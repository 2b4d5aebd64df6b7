// Links on a desktop: xdg-open, when the machine has it. Finished openers are collected at the
// next link so they don't linger as zombies.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "platform/host/UrlOpener.h"

// Opens a link by starting xdg-open as a child process, or just logs the address when PATH has no
// such program. Child ids are kept in one static list, which is pruned before each start.
extern char** environ;

namespace platform::host {
namespace {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string dirs = path;
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = dirs.find(':', start);
        // Empty PATH entries are skipped, so the current directory is not searched through them.
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

void reapChildren(std::vector<pid_t>& children) {
    std::vector<pid_t> running;
    for (pid_t child : children) {
        int status = 0;
        // With WNOHANG, 0 means still running; finished children, and those waitpid can't find,
        // drop out of the list.
        if (waitpid(child, &status, WNOHANG) == 0) running.push_back(child);
    }
    children.swap(running);
}

std::vector<pid_t>& openerChildren() {
    static std::vector<pid_t> children;
    return children;
}

}  // namespace

void openInBrowser(const std::string& url) {
    if (!onPath("xdg-open")) {
        engine::log("desktop host: open %s", url.c_str());
        return;
    }
    reapChildren(openerChildren());
    const std::string program = "xdg-open";
    // The address is passed as its own argument without a shell, so characters such as & or ? need
    // no quoting.
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        engine::log("desktop host: could not start xdg-open for %s", url.c_str());
        return;
    }
    openerChildren().push_back(child);
    engine::log("desktop host: opening %s", url.c_str());
}

}  // namespace platform::host
