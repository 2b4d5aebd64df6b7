// The few file-system calls the storage module makes, behind one interface, so that tests can
// make any of them fail (a full disk, an I/O error) and prove that nothing is lost when they do.
// The POSIX layer is the one the game uses; `writeFileAtomically` is the durable replace pattern
// shared by the settings store and FileUtils. Leans on nothing but the C library.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FileLayer {
public:
    enum class ReadResult { ok, missing, error, tooLarge };

    // No file the game reads whole (settings, tables, pictures, fonts, records) comes near this;
    // a larger one is damaged or hostile and is refused before any memory is taken for it.
    static constexpr size_t kMaxFileBytes = size_t(8) << 20;

    virtual ~FileLayer() = default;

    // Whole contents of `path`. `missing` when there is no such file, `error` when it exists but
    // can't be read (a directory, a permission, an I/O error), `tooLarge` when it holds more than
    // kMaxFileBytes (`out` stays empty).
    virtual ReadResult read(const std::string& path, std::string& out) = 0;
    // Creates or truncates `path` for writing; a handle >= 0, or -1.
    virtual int openForWrite(const std::string& path) = 0;
    // Writes all of `size` bytes (retrying short writes); false when any of it failed.
    virtual bool write(int handle, const char* data, size_t size) = 0;
    virtual bool fsync(int handle) = 0;
    // Closes the handle whatever happens; false when the close reported an error.
    virtual bool close(int handle) = 0;
    // Atomically replaces `to` with `from`.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    // A second name for an existing file (the backup generation shares the old file's data).
    virtual bool link(const std::string& existing, const std::string& newName) = 0;
    // Makes the directory's entries (a rename, a new name) durable.
    virtual bool fsyncDirectory(const std::string& directory) = 0;
    // Removes a file; true when it is gone (also when it was never there).
    virtual bool remove(const std::string& path) = 0;
    // Names of the entries of `directory` ("." and ".." left out); empty when it can't be read.
    virtual std::vector<std::string> list(const std::string& directory) = 0;
    // Creates `directory` and its missing parents; true when it exists afterwards.
    virtual bool makeDirectories(const std::string& directory) = 0;
    virtual bool isRegularFile(const std::string& path) = 0;

    // The layer over the real file system, shared by everything that doesn't inject its own.
    static std::shared_ptr<FileLayer> posix();
};

// Replaces `path` with `data` durably: writes a temporary file beside it, fsyncs it, renames it
// over `path` and fsyncs the directory. A crash at any moment leaves the old or the new file.
// False with a log line when any step failed; the temporary file is then removed and, unless only
// the final directory fsync failed, `path` is untouched.
bool writeFileAtomically(FileLayer& files, const std::string& path, const std::string& data);

// "a/b/c.txt" -> "a/b"; "c.txt" -> ".".
std::string parentDirectory(const std::string& path);

}  // namespace engine
