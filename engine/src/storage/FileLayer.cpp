// The POSIX file layer and the durable whole-file replace built on any layer.
// Leans on open/write/fsync/rename/link from the C library; every failure is logged with errno's text.
#include "engine/storage/FileLayer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#ifdef __EMSCRIPTEN__
#include "storage/web/PageFiles.h"
#endif

namespace engine {

namespace {

// Passes each call to the C library, turning error codes into a logged message and a plain result.
// It holds no state of its own: descriptors from `openForWrite` belong to the caller until
// `close`.
class PosixFileLayer final : public FileLayer {
    // Closes the descriptor and gives back the string's memory as well as its contents, since up
    // to the size limit may already have been read into it.
    static ReadResult refuseLarge(int fd, const std::string& path, std::string& out) {
        engine::log("files: %s is larger than %zu bytes; not read", path.c_str(), kMaxFileBytes);
        ::close(fd);
        out.clear();
        out.shrink_to_fit();
        return ReadResult::tooLarge;
    }

public:
    // `out` holds data only when the result is ok; the other results leave it empty. A missing
    // file is reported without a log line, as callers may ask for files that needn't exist.
    ReadResult read(const std::string& path, std::string& out) override {
        out.clear();
        // Opened without waiting: a pipe (or a device) under a file's name would otherwise block the
        // open until someone writes to it. Regular files read the same either way.
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            // ENOTDIR means that a parent in the path is a file, so nothing can exist under that
            // name either.
            if (errno == ENOENT || errno == ENOTDIR) return ReadResult::missing;
            engine::log("files: can't open %s: %s", path.c_str(), std::strerror(errno));
            return ReadResult::error;
        }
        struct stat info {};
        // Asks about the open descriptor, not the path, so the answer holds for the very file read
        // below even if the name is replaced meanwhile.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            engine::log("files: %s is not a readable file", path.c_str());
            ::close(fd);
            return ReadResult::error;
        }
        // Checked before the reserve, so that a huge file doesn't cause a huge allocation.
        if (static_cast<uintmax_t>(info.st_size) > kMaxFileBytes) return refuseLarge(fd, path, out);
        if (info.st_size > 0) out.reserve(static_cast<size_t>(info.st_size));
        char buffer[65536];
        for (;;) {
            ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got == 0) break;
            if (got < 0) {
                // A signal arrived before any data was read; nothing is lost by asking again.
                if (errno == EINTR) continue;
                engine::log("files: can't read %s: %s", path.c_str(), std::strerror(errno));
                ::close(fd);
                out.clear();
                return ReadResult::error;
            }
            // The size can grow while the file is read (or be unknown, as for a pipe).
            if (out.size() + static_cast<size_t>(got) > kMaxFileBytes) return refuseLarge(fd, path, out);
            out.append(buffer, static_cast<size_t>(got));
        }
        ::close(fd);
        return ReadResult::ok;
    }

    int openForWrite(const std::string& path) override {
        // O_TRUNC drops whatever an earlier interrupted write left under this name. The mode,
        // owner read and write only, applies just when the file is created.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) engine::log("files: can't create %s: %s", path.c_str(), std::strerror(errno));
        return fd;
    }

    // One system call may take fewer bytes than asked, so the loop moves on by what was accepted:
    // of 10000 bytes with 4096 taken, 5904 remain. After a failure, part of the data may already
    // be in the file.
    bool write(int handle, const char* data, size_t size) override {
        while (size > 0) {
            ssize_t done = ::write(handle, data, size);
            if (done < 0) {
                if (errno == EINTR) continue;
                engine::log("files: write failed: %s", std::strerror(errno));
                return false;
            }
            data += done;
            size -= static_cast<size_t>(done);
        }
        return true;
    }

    bool fsync(int handle) override {
        if (::fsync(handle) == 0) return true;
        engine::log("files: fsync failed: %s", std::strerror(errno));
        return false;
    }

    bool close(int handle) override {
        if (::close(handle) == 0) return true;
        engine::log("files: close failed: %s", std::strerror(errno));
        return false;
    }

    bool rename(const std::string& from, const std::string& to) override {
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
        engine::log("files: can't rename %s to %s: %s", from.c_str(), to.c_str(), std::strerror(errno));
        return false;
    }

    bool link(const std::string& existing, const std::string& newName) override {
#ifdef __EMSCRIPTEN__
        return false;  // a page's file systems have no hard links: the caller copies instead
#endif
        if (::link(existing.c_str(), newName.c_str()) == 0) return true;
        engine::log("files: can't link %s to %s: %s", existing.c_str(), newName.c_str(), std::strerror(errno));
        return false;
    }

    // Flushing a file doesn't flush the directory entry naming it; after a rename this is the step
    // that makes the new name last through a power loss.
    bool fsyncDirectory(const std::string& directory) override {
        int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            engine::log("files: can't open directory %s: %s", directory.c_str(), std::strerror(errno));
            return false;
        }
        bool ok = ::fsync(fd) == 0;
        // Logged before the descriptor is closed, because close may change errno.
        if (!ok) engine::log("files: fsync of directory %s failed: %s", directory.c_str(), std::strerror(errno));
        ::close(fd);
#ifdef __EMSCRIPTEN__
        if (ok) persistPageFiles(directory);
#endif
        return ok;
    }

    bool remove(const std::string& path) override {
        // A file that is already gone counts as removed, so clean-up can run without checking
        // first.
        if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
        engine::log("files: can't remove %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }

    // Gives bare names, subdirectories included, in whatever order the system returns them. A
    // directory that can't be opened gives an empty list with no log line.
    std::vector<std::string> list(const std::string& directory) override {
        std::vector<std::string> names;
        DIR* dir = ::opendir(directory.c_str());
        if (!dir) return names;
        while (dirent* entry = ::readdir(dir)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..") names.push_back(std::move(name));
        }
        ::closedir(dir);
        return names;
    }

    // Creates each leading part in turn: "/data/app" gives "" (skipped), "/data", then
    // "/data/app". New directories are open to the owner only; existing ones keep their mode.
    bool makeDirectories(const std::string& directory) override {
        if (directory.empty()) return false;
        std::string partial;
        size_t start = 0;
        while (start <= directory.size()) {
            size_t slash = directory.find('/', start);
            if (slash == std::string::npos) slash = directory.size();
            partial = directory.substr(0, slash);
            if (!partial.empty() && ::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
                engine::log("files: can't create directory %s: %s", partial.c_str(), std::strerror(errno));
                return false;
            }
            start = slash + 1;
        }
        struct stat info {};
        // EEXIST above is also what mkdir reports when a plain file has the name, so the final
        // path is checked to be a directory.
        if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
            engine::log("files: %s is not a directory", directory.c_str());
            return false;
        }
        return true;
    }

    bool isRegularFile(const std::string& path) override {
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file counts as one.
        return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
};

}  // namespace

std::shared_ptr<FileLayer> FileLayer::posix() {
    static std::shared_ptr<FileLayer> layer = std::make_shared<PosixFileLayer>();
    return layer;
}

// A bare name gives "." and a file directly under the root gives "/", so the result is never empty
// and can be opened as a directory: "save/a.dat" gives "save".
std::string parentDirectory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Writes a sibling file and renames it over the target, so a reader sees either the old contents
// or the new ones, not a mixture. The sibling is in the same directory because rename can't cross
// file systems.
bool writeFileAtomically(FileLayer& files, const std::string& path, const std::string& data) {
    const std::string temporary = path + ".tmp";
    int handle = files.openForWrite(temporary);
    if (handle < 0) {
        engine::log("files: can't write %s", path.c_str());
        return false;
    }
    bool ok = files.write(handle, data.data(), data.size());
    // Flushed before the rename; otherwise a crash could leave the new name pointing at data that
    // was not yet on disk.
    ok = ok && files.fsync(handle);
    // A close error can mean the data never reached the disk, so it counts as a failure too.
    ok = files.close(handle) && ok;
    ok = ok && files.rename(temporary, path);
    if (!ok) {
        files.remove(temporary);
        engine::log("files: can't write %s; the previous file is kept", path.c_str());
        return false;
    }
    // From here on the new contents are in place, so false means only that they may not survive a
    // power loss, not that the old file is back.
    if (!files.fsyncDirectory(parentDirectory(path))) {
        engine::log("files: %s was replaced but may not be durable yet", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
