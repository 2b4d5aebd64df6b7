// Resource lookup along the resolution search order, the writable directory and whole-file
// access. Leans on FileLayer::posix for every file call and PropertyList for the XML form.
#include "engine/storage/FileUtils.h"

#include <unistd.h>

#include <climits>

#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/storage/FileLayer.h"
#include "engine/storage/PropertyList.h"

namespace engine {

namespace {

// Turns resource names into paths and moves whole files between disk and strings or dictionaries.
// Reads go from a name through fullPathForFilename to getContents, which the string and dictionary
// readers share; writes skip the lookup and take the caller's path as given. The resource root,
// folder order and writable directory are fields of the one shared instance, so the setters must
// run before the calls that depend on them.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setResourceRoot(const std::string& directory) {
    // An empty root becomes ".", since the lookup puts "/" after it and would otherwise search
    // from the top of the file system.
    resourceRoot_ = directory.empty() ? "." : withoutTrailingSlashes(directory);
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& order) {
    resolutionOrder_.clear();
    for (const std::string& folder : order) {
        std::string clean = withoutTrailingSlashes(folder);
        resolutionOrder_.push_back(clean.empty() ? "." : clean);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    FileLayer& files = *FileLayer::posix();
    if (name.front() == '/') return files.isRegularFile(name) ? name : "";
    // The first hit wins. With root "res" and order {"hd", "."}, "a.png" is tried as
    // "res/hd/a.png", then "res/a.png". The root itself is searched only if "." is in the list,
    // and an empty list finds no relative name.
    for (const std::string& folder : resolutionOrder_) {
        std::string candidate = resourceRoot_ + "/";
        if (folder != ".") candidate += folder + "/";
        candidate += name;
        if (files.isRegularFile(candidate)) return candidate;
    }
    return "";
}

void FileUtils::setWritablePath(const std::string& directory) {
    writablePath_ = directory.empty() ? "" : withoutTrailingSlashes(directory);
    // Taken against the working directory now: a relative name read back later would be looked
    // for among the resources instead (and the working directory may change).
    if (!writablePath_.empty() && writablePath_.front() != '/') {
        char here[PATH_MAX];
        if (::getcwd(here, sizeof here)) {
            writablePath_ = writablePath_ == "." ? std::string(here) : std::string(here) + "/" + writablePath_;
        } else {
            engine::log("files: the working directory is unknown; %s stays relative", writablePath_.c_str());
        }
    }
    if (!writablePath_.empty()) FileLayer::posix()->makeDirectories(writablePath_);
}

std::string FileUtils::getWritablePath() const {
    if (writablePath_.empty()) {
        // The program names its data directory before anything is saved; writing into the
        // working directory beats losing a save, and the log says so.
        engine::log("files: no writable directory was set; using the working directory");
        // The fallback is kept in the field, so the message above is not repeated on later calls.
        writablePath_.assign(1, '.');
    }
    if (!FileLayer::posix()->makeDirectories(writablePath_)) {
        engine::log("files: the writable directory %s can't be created", writablePath_.c_str());
    }
    return writablePath_ == "/" ? writablePath_ : writablePath_ + "/";
}

bool FileUtils::getContents(const std::string& name, std::string& out) const {
    out.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty()) {
        engine::log("files: %s not found", name.c_str());
        return false;
    }
    return FileLayer::posix()->read(path, out) == FileLayer::ReadResult::ok;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    // The result is dropped, so a missing file and an empty one both give ""; getContents tells
    // them apart.
    getContents(name, text);
    return text;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    if (fullPath.empty()) {
        engine::log("files: can't write to an empty path");
        return false;
    }
    return writeFileAtomically(*FileLayer::posix(), fullPath, data);
}

Dictionary* FileUtils::getDictionaryFromFile(const std::string& name) const {
    std::string bytes;
    if (!getContents(name, bytes)) return nullptr;
    return PropertyList::parseDictionary(bytes.data(), bytes.size(), name.c_str());
}

bool FileUtils::writeDictionaryToFile(const Dictionary* dictionary, const std::string& fullPath) const {
    std::string text = PropertyList::serialize(dictionary);
    // Serialized text has at least the XML declaration, so an empty one means failure; stopping
    // here leaves the file at fullPath untouched.
    if (text.empty()) return false;
    return writeStringToFile(text, fullPath);
}

}  // namespace engine
