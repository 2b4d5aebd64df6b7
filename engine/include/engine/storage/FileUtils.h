// Finding and reading the game's files: the resource root, the resolution search order
// ("1024" then "."), the writable directory, whole-file reads and atomic whole-file writes.
// Leans on FileLayer (the durable write) and PropertyList (the XML property lists).
#pragma once

#include <string>
#include <vector>

namespace engine {

class Dictionary;

class FileUtils {
public:
    static FileUtils* getInstance();

    void setResourceRoot(const std::string& directory);
    const std::string& getResourceRoot() const { return resourceRoot_; }
    // Every relative name is looked up under each of these folders of the root in turn ("." is the root).
    void setSearchResolutionsOrder(const std::vector<std::string>& order);
    const std::vector<std::string>& getSearchResolutionsOrder() const { return resolutionOrder_; }

    // The full path of a resource, or "" when it is nowhere. An absolute name is returned as is when it exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

    // Where the game may write (the settings store, recorded notifications, ...). Created when
    // missing. The path ends with "/", so a file name can be appended directly; a relative one is
    // made absolute against the working directory at the call. The program sets it before
    // anything is saved; unset, it is the working directory (logged).
    void setWritablePath(const std::string& directory);
    std::string getWritablePath() const;
    bool hasWritablePath() const { return !writablePath_.empty(); }

    // Whole contents of a resource or an absolute path; false when missing or unreadable.
    bool getContents(const std::string& name, std::string& out) const;
    std::string getStringFromFile(const std::string& name) const;
    // Writes a whole file atomically (temporary file, fsync, rename, fsync of the directory).
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;

    // XML property lists: a <dict> root read into a Dictionary (none when missing or malformed).
    Dictionary* getDictionaryFromFile(const std::string& name) const;
    bool writeDictionaryToFile(const Dictionary* dictionary, const std::string& fullPath) const;

private:
    std::string resourceRoot_ = ".";
    std::vector<std::string> resolutionOrder_{"."};
    mutable std::string writablePath_;
};

}  // namespace engine
