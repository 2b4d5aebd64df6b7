// The persistent key-value settings store: the player's whole progress lives here.
// Setters change memory only; `flush` makes the change durable. A flush writes a complete new
// file and atomically replaces the old one, so a crash at any moment leaves either the previous
// or the new state on disk. Keys and values are any text.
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

    // Opens a store at `directory` on the given file layer (tests inject faults through it).
    UserDefault(const std::string& directory, std::shared_ptr<FileLayer> files);
    ~UserDefault();

private:
    struct Entry;
    void load();
    bool loadFile(const std::string& path);

    std::string directory_;
    std::string path_;
    std::shared_ptr<FileLayer> files_;
    std::map<std::string, std::pair<char, std::string>> entries_;  // key -> (type tag, text)
};

}  // namespace engine
