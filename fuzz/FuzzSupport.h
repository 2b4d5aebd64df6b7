// What the file-reading fuzz targets share: a scratch directory of their own (removed at exit)
// to hand each input to the engine as the file it reads, and a log sink that drops the lines
// every rejected input writes.
#pragma once

#include <ftw.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace fuzz {

inline void quiet(const std::string&, void*) {}

inline void silenceLog() {
    static const bool silenced = (engine::setLogSink(&quiet, nullptr), true);
    (void)silenced;
}

inline void removeTree(const std::string& path) {
    ::nftw(
        path.c_str(), [](const char* p, const struct stat*, int, struct FTW*) { return ::remove(p); }, 16,
        FTW_DEPTH | FTW_PHYS);
}

// "/dev/shm/zv-fuzz-XXXXXX" (in memory, where the store's fsync costs nothing and no busy disk
// stalls an input past the time-out), else "/tmp/zv-fuzz-XXXXXX"; made on first use.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        std::string pattern = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm/zv-fuzz-XXXXXX" : "/tmp/zv-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        static std::string forExit = pattern;
        std::atexit([] { removeTree(forExit); });
        return pattern;
    }();
    return dir;
}

// The engine's writable directory and settings store (and, when asked, its resource root) in the
// scratch directory, so a target never reads or writes a real one.
inline void useScratchFiles(bool asResourcesToo = false) {
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(scratchDir());
    if (asResourcesToo) files->setResourceRoot(scratchDir());
    engine::UserDefault::reopenAt(scratchDir());
}

// A common phone's screen (720 x 1280 at the design height), for targets that build screens.
inline void usePhoneScreen() {
    auto* director = engine::Director::getInstance();
    director->setFrameSize(engine::Size(720, 1280));
    director->setDesignResolutionFixedHeight(2048);
}

inline std::string writeFile(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = scratchDir() + "/" + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fuzz
