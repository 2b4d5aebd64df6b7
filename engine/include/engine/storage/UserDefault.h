// The persistent key-value settings store: the player's whole progress lives here.
// Setters change memory only; `flush` makes the change durable. A flush writes a complete new
// file and atomically replaces the old one, so a crash at any moment leaves either the previous
// or the new state on disk. Keys and values are any text.
//
// On disk (in the writable directory): "UserDefault.dat", the current generation, and
// "UserDefault.dat.bak", the generation before it. Each file is self-checking (a header, length-
// prefixed entries and a trailer with the entry count and a CRC-32), so a truncated, zero-filled
// or garbage file is recognised; it is then renamed aside ("UserDefault.dat.corrupt-<time>"),
// never deleted, and the backup is used. Leans on FileLayer for every file-system call.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace engine {

class FileLayer;

class UserDefault {
public:
    // The store of this process, opened on first use in FileUtils' writable directory.
    static UserDefault* getInstance();
    // Closes the store of this process so the next getInstance() opens `directory` afresh
    // (the headless driver's --data-dir, and tests). Unflushed changes are dropped.
    static void reopenAt(const std::string& directory);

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
    // failed; the file on disk is then the one from before.
    bool flush();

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

private:
    void load();
    void cleanStaleTemporaries();
    // Reads and checks one generation: 1 good, 0 missing, -1 unreadable (already moved aside).
    int loadFile(const std::string& path, Entries& out);
    void moveAside(const std::string& path);
    const std::pair<char, std::string>* find(const std::string& key) const;

    std::string directory_;
    std::string path_;
    std::string backupPath_;
    std::shared_ptr<FileLayer> files_;
    Entries entries_;
};

}  // namespace engine
