// Shared helpers of the content tests: the generated resource root of this build, the name
// lists kept in tests/data/content, an index of every sprite frame of every sheet at each
// resolution set, PNG header sizes, and a fixture that loads the real data and text files into
// GameData and StaticData. Leans on the engine's FileUtils and property lists, RapidJSON for
// the widget and armature files, and the game's data loader.
#pragma once

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameDatas.h"
#include "engine/base/Values.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"
#include "engine/storage/UserDefault.h"
#include "text/StaticData.h"

namespace content {

namespace fs = std::filesystem;

inline const std::vector<std::string>& resolutions() {
    static const std::vector<std::string> sets{"1024", "512"};
    return sets;
}

// The resource root the build generates; every test here reads the real, generated tree.
inline fs::path resourceRoot() { return fs::path(ZV_BINARY_DIR) / "Resources"; }
inline fs::path dataDir() { return fs::path(ZV_SOURCE_DIR) / "tests" / "data" / "content"; }

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// One entry of a name list: the name and its key=value requirements.
struct Entry {
    std::string name;
    std::map<std::string, std::string> fields;
    std::vector<std::string> words;  // further plain words, in order
    std::string field(const std::string& key) const {
        auto it = fields.find(key);
        return it == fields.end() ? std::string() : it->second;
    }
};

// Lines of a list file; '#' starts a comment line, blank lines are skipped. A first word
// "key=value" (as in "sheet=all-1") keeps its name empty and stores the pair.
inline std::vector<Entry> readList(const std::string& file) {
    std::vector<Entry> entries;
    std::istringstream in(readFile(dataDir() / file));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        Entry e;
        bool first = true;
        while (words >> word) {
            auto eq = word.find('=');
            if (eq != std::string::npos) {
                e.fields[word.substr(0, eq)] = word.substr(eq + 1);
            } else if (first) {
                e.name = word;
            } else {
                e.words.push_back(word);
            }
            first = false;
        }
        if (!e.name.empty() || !e.fields.empty()) entries.push_back(e);
    }
    return entries;
}

inline std::vector<std::string> splitComma(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (!part.empty()) parts.push_back(part);
    }
    return parts;
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// "{{x,y},{w,h}}" or "{w,h}" into numbers; false when the text is not of that shape.
inline bool parseNumbers(const std::string& text, std::vector<int>& out) {
    out.clear();
    std::string digits;
    for (char c : text) {
        if ((c >= '0' && c <= '9') || c == '-') {
            digits += c;
        } else if (!digits.empty()) {
            out.push_back(std::stoi(digits));
            digits.clear();
        }
    }
    if (!digits.empty()) out.push_back(std::stoi(digits));
    return !out.empty();
}

// Width and height from a PNG's header; {0, 0} when the file is not a PNG.
inline std::pair<int, int> pngSize(const fs::path& path) {
    std::string bytes = readFile(path);
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto be32 = [&](size_t at) {
        return int((uint8_t(bytes[at]) << 24) | (uint8_t(bytes[at + 1]) << 16) | (uint8_t(bytes[at + 2]) << 8) |
                   uint8_t(bytes[at + 3]));
    };
    return {be32(16), be32(20)};
}

// Every sheet of one resolution set: its frames and texture.
struct Sheet {
    std::string texture;
    int width = 0, height = 0;
    std::map<std::string, Rect> frames;
};

// The sheets of a resolution folder, by sheet name; a property list that is not an atlas (no
// "frames") is not a sheet. Problems are reported as test failures with the file named.
inline std::map<std::string, Sheet> loadSheets(const std::string& resolution) {
    std::map<std::string, Sheet> sheets;
    for (const auto& file : fs::directory_iterator(resourceRoot() / resolution)) {
        if (file.path().extension() != ".plist") continue;
        std::string bytes = readFile(file.path());
        engine::Dictionary* root = engine::PropertyList::parseDictionary(bytes.data(), bytes.size(), "atlas");
        if (!root || !root->dictionaryForKey("frames")) {
            ADD_FAILURE() << file.path() << " is not an atlas";
            continue;
        }
        Sheet sheet;
        engine::Dictionary* meta = root->dictionaryForKey("metadata");
        std::vector<int> numbers;
        if (meta && meta->stringForKey("textureFileName"))
            sheet.texture = meta->stringForKey("textureFileName")->getString();
        if (meta && meta->stringForKey("size") && parseNumbers(meta->stringForKey("size")->getString(), numbers) &&
            numbers.size() == 2) {
            sheet.width = numbers[0];
            sheet.height = numbers[1];
        }
        for (const auto& [name, value] : root->dictionaryForKey("frames")->items()) {
            auto* frame = dynamic_cast<engine::Dictionary*>(value.get());
            Rect r;
            if (frame && frame->stringForKey("frame") &&
                parseNumbers(frame->stringForKey("frame")->getString(), numbers) && numbers.size() == 4) {
                r = {numbers[0], numbers[1], numbers[2], numbers[3]};
            } else {
                ADD_FAILURE() << file.path() << ": frame " << name << " has no rectangle";
            }
            sheet.frames[name] = r;
        }
        sheets[file.path().stem().string()] = sheet;
    }
    return sheets;
}

// Which sheet holds each frame, per resolution set.
class FrameIndex {
public:
    FrameIndex() {
        for (const auto& res : resolutions()) {
            sheets_[res] = loadSheets(res);
            for (const auto& [sheetName, sheet] : sheets_[res]) {
                for (const auto& [frame, rect] : sheet.frames) {
                    if (!owner_[res].emplace(frame, sheetName).second) duplicates_.push_back(res + "/" + frame);
                }
            }
        }
    }
    bool has(const std::string& res, const std::string& frame) const {
        auto it = owner_.find(res);
        return it != owner_.end() && it->second.count(frame) > 0;
    }
    std::string sheetOf(const std::string& res, const std::string& frame) const {
        auto it = owner_.find(res);
        if (it == owner_.end()) return {};
        auto f = it->second.find(frame);
        return f == it->second.end() ? std::string() : f->second;
    }
    const std::map<std::string, Sheet>& sheets(const std::string& res) const { return sheets_.at(res); }
    const std::vector<std::string>& duplicates() const { return duplicates_; }

private:
    std::map<std::string, std::map<std::string, Sheet>> sheets_;
    std::map<std::string, std::map<std::string, std::string>> owner_;
    std::vector<std::string> duplicates_;
};

// A name resolves at a resolution set when it is a frame of some sheet there, or a file in the
// resolution folder or at the root (the game's resolution search order).
inline bool resolvesPicture(const FrameIndex& index, const std::string& res, const std::string& name) {
    return index.has(res, name) || fs::is_regular_file(resourceRoot() / res / name) ||
           fs::is_regular_file(resourceRoot() / name);
}

// The real data and text files of the generated tree loaded into the game's tables.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setResourceRoot(resourceRoot().string());
        GameData::loadData();
    }
};

}  // namespace content
