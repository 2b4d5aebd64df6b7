// The persistent key-value settings store: the player's whole progress lives here.
// Setters change memory only; `flush` makes the change durable. A flush writes a complete new
// file and atomically replaces the old one, so a crash at any moment leaves either the previous
// or the new state on disk. Keys and values are any text.
//
// On disk (in the writable directory): "UserDefault.dat", the current generation, and
// "UserDefault.dat.bak", the generation before it. Each file is self-checking (a header, length-
// prefixed entries and a trailer with the entry count and a CRC-32), so a truncated, zero-filled
// or garbage file is recognised; it is then renamed aside ("UserDefault.dat.corrupt-<time>"),
// never deleted, and the backup is used. So is a file larger than FileLayer::kMaxFileBytes.
// A file that exists but can't be read (a permission, too many open files, an I/O error) is not
// damage: the read is tried again, and if it still fails the store goes on with what it could
// read and saves nothing over that file until it reads again; this run's changes then go on top
// of what it holds. Leans on FileLayer for every file-system call.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class FileLayer;

class UserDefault {
public:
    // Posted (on the calling thread, with no object) by every `flush` that could not make the
    // store durable; the game tells the player that progress can't be saved right now.
    static constexpr const char* kCannotSaveEvent = "UserDefault_cannotSave";
    // Posted (no object) when the file that could not be read at start reads again: the entries
    // are now what it holds with this run's changes on top. Whoever kept values read from the
    // fallback (the backup, or nothing) reads them again.
    static constexpr const char* kReadAgainEvent = "UserDefault_readAgain";

    // The store of this process, opened on first use in FileUtils' writable directory.
    static UserDefault* getInstance();
    // Closes the store of this process so the next getInstance() opens `directory` afresh
    // (the headless driver's --data-dir, and tests). Unflushed changes are dropped.
    // `files` (none: the real file system) is the seam tests inject faults through.
    static void reopenAt(const std::string& directory, std::shared_ptr<FileLayer> files = nullptr);

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    bool hasKey(const std::string& key) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // Writes the whole store durably. False (with a log line) when any write, fsync or rename
    // failed; the file on disk is then the one from before, every change stays in memory and the
    // next flush tries again.
    bool flush();

    // True while the file could not be read at start and has not read since: what the store
    // holds came from a fallback, and must not be saved over that file as if it were newer.
    bool waitsForUnreadFile() const { return !unreadPath_.empty(); }
    // Reads that file again; true once nothing stands in the way of a save (it read, with
    // kReadAgainEvent posted, or it is gone). A flush does the same first.
    bool readUnreadFileAgain();

    // Every entry as one JSON object (values as JSON numbers, booleans or strings).
    std::string toJson() const;
    const std::string& filePath() const { return path_; }
    const std::string& backupPath() const { return backupPath_; }

    // Opens a store at `directory` on the given file layer (tests inject faults through it).
    UserDefault(const std::string& directory, std::shared_ptr<FileLayer> files);
    ~UserDefault();

    // The file format, exposed for tests and tools: the bytes of a store holding `entries`, and
    // their parse (false when the bytes are not one complete, intact store file).
    using Entries = std::map<std::string, std::pair<char, std::string>>;  // key -> (type tag, text)
    static std::string serialize(const Entries& entries);
    static bool parse(const std::string& bytes, Entries& out);

    // The other way of toJson: a JSON object of that shape read into entries, so that a dump
    // read and dumped again gives the same bytes. true/false are booleans, strings are texts, a
    // number written as an int is an int, any other number a float when float precision writes
    // it back unchanged, else a double. False, with an error naming the offending key, for text
    // that is not JSON in UTF-8, not one object, or a value the store does not keep (an array,
    // an object, null, a number out of range); `out` is then untouched.
    static bool entriesFromJson(const std::string& json, Entries& out, std::string& error);
    // Sets every entry of `entries` as given and keeps the others (memory only, like the setters).
    void setEntries(const Entries& entries);

private:
    using Entry = std::pair<char, std::string>;
    // One generation read and checked; a damaged one is already moved aside.
    enum class Load { good, missing, damaged, unread };

    void load();
    void cleanStaleTemporaries();
    Load loadFile(const std::string& path, Entries& out);
    void moveAside(const std::string& path);
    bool cannotSave();
    void put(const std::string& key, char tag, std::string text);
    const Entry* find(const std::string& key) const;

    std::string directory_;
    std::string path_;
    std::string backupPath_;
    std::shared_ptr<FileLayer> files_;
    Entries entries_;
    // The generation that could not be read at start ("" when none), and what this run changed
    // since (an empty value: deleted), to be laid over it once it reads.
    std::string unreadPath_;
    std::map<std::string, std::optional<Entry>> changes_;
};

}  // namespace engine
