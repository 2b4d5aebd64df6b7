// The font name table: the game's own font files first, then fixed system paths from the
// Debian font packages (fonts-dejavu-core, fonts-noto-core, fonts-thai-tlwg), then fallbacks
// that cover Latin, Vietnamese and Thai. No fontconfig: the paths are known and few.
#include "engine/render/FontTable.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// Turns a font name into an ordered list of font files that exist. The constructor fills the alias
// lists and the fallbacks; resolve() takes the game's own file first, then the alias files, then
// the fallbacks, leaving out repeats. Chains are cached in resolved_, which setAlias() empties
// because a changed alias can change them.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const std::string kNoto = "/usr/share/fonts/truetype/noto/";
const std::string kTlwg = "/usr/share/fonts/truetype/tlwg/";

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool hasFontExtension(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // bytes of a UTF-8 name can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// The first place a file gets is the one it keeps. "Arial" lists DejaVuSans.ttf itself, so the
// same file among the fallbacks adds nothing.
void addUnique(std::vector<std::string>& out, const std::string& path) {
    if (std::find(out.begin(), out.end(), path) == out.end()) out.push_back(path);
}

}  // namespace

FontTable* FontTable::getInstance() {
    static FontTable table;
    return &table;
}

FontTable::FontTable() {
    // The phone's system fonts, by the names a game asks for them, and generic faces for the
    // stand-ins of a game's own font files.
    setAlias("Arial", {kDejaVu + "DejaVuSans.ttf", kNoto + "NotoSans-Regular.ttf"});
    setAlias("Helvetica", {kDejaVu + "DejaVuSans.ttf", kNoto + "NotoSans-Regular.ttf"});
    // The phone's Thai system font: Thai first, Latin after it.
    setAlias("Thonburi", {kNoto + "NotoSansThai-Regular.ttf", kTlwg + "Loma.ttf", kTlwg + "Garuda.ttf",
                          kDejaVu + "DejaVuSans.ttf"});
    setAlias("sans-serif-bold", {kDejaVu + "DejaVuSans-Bold.ttf", kNoto + "NotoSans-Bold.ttf",
                                 kNoto + "NotoSansThai-Bold.ttf", kTlwg + "Loma-Bold.ttf"});
    // Fixed-width digits, bold, with a bold Thai face after them.
    setAlias("monospace-bold",
             {kDejaVu + "DejaVuSansMono-Bold.ttf", kDejaVu + "DejaVuSans-Bold.ttf", kNoto + "NotoSansThai-Bold.ttf"});
    fallbacks_ = {kDejaVu + "DejaVuSans.ttf", kNoto + "NotoSans-Regular.ttf", kNoto + "NotoSansThai-Regular.ttf",
                  kTlwg + "Loma.ttf", kTlwg + "Garuda.ttf"};
}

// Folder, font extension and letter case don't count: "fonts/Arial.TTF" and "arial" share the key
// "arial".
std::string FontTable::aliasKey(const std::string& fontName) {
    std::string key = fontName;
    size_t slash = key.find_last_of('/');
    if (slash != std::string::npos) key = key.substr(slash + 1);
    if (hasFontExtension(key)) key.resize(key.size() - 4);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key;
}

// Replaces any earlier list for the name. Clearing the cache also ends the life of every reference
// resolve() has returned.
void FontTable::setAlias(const std::string& fontName, std::vector<std::string> files) {
    aliases_[aliasKey(fontName)] = std::move(files);
    resolved_.clear();
}

bool FontTable::aliasToSystemFont(const std::string& fontName, const std::string& systemFontName) {
    auto system = aliases_.find(aliasKey(systemFontName));
    if (system == aliases_.end()) {
        log("FontTable: \"%s\" is no system font; \"%s\" keeps its own files", systemFontName.c_str(),
            fontName.c_str());
        return false;
    }
    // The list is copied now, so a later change to the system font's alias doesn't reach this
    // name.
    setAlias(fontName, system->second);
    return true;
}

const std::vector<std::string>& FontTable::resolve(const std::string& fontName) const {
    auto* files = FileUtils::getInstance();
    // The same name can lead to another file once the resource root or the search folders change,
    // so both are part of the key.
    std::string key = fontName + '\n' + files->getResourceRoot();
    for (const auto& folder : files->getSearchResolutionsOrder()) key += '\n' + folder;
    auto known = resolved_.find(key);
    if (known != resolved_.end()) return known->second;

    std::vector<std::string> chain;
    if (!fontName.empty()) {
        // For "Foo" the order is "Foo", "fonts/Foo", "Foo.ttf", "fonts/Foo.ttf". The loop stops at
        // the first regular file, so the game adds at most one file of its own.
        std::vector<std::string> candidates{fontName, "fonts/" + fontName};
        if (!hasFontExtension(fontName)) {
            candidates.push_back(fontName + ".ttf");
            candidates.push_back("fonts/" + fontName + ".ttf");
        }
        for (const auto& candidate : candidates) {
            std::string path = files->fullPathForFilename(candidate);
            if (isRegularFile(path)) {
                addUnique(chain, path);
                break;
            }
        }
        // Looked up even when the game's own file was found, so the alias files can follow it in
        // the chain.
        auto alias = aliases_.find(aliasKey(fontName));
        if (alias != aliases_.end()) {
            for (const auto& path : alias->second) {
                if (isRegularFile(path)) addUnique(chain, path);
            }
        }
    }
    // An empty name skips the steps above and gets just these.
    for (const auto& path : fallbacks_) {
        if (isRegularFile(path)) addUnique(chain, path);
    }
    if (chain.empty()) log("FontTable: no font file for \"%s\" and no fallback font installed", fontName.c_str());
    // An empty chain is cached too, so its message comes once per key until an alias is set. A
    // font file installed meanwhile isn't noticed before then either.
    return resolved_.emplace(std::move(key), std::move(chain)).first->second;
}

}  // namespace engine
