// Which font files a label's font name stands for. A game asks for fonts by the file names it
// ships and by phone system font names ("Arial", "Helvetica", "Thonburi", and the generic
// "sans-serif-bold" and "monospace-bold"); a name always resolves to a chain of existing files,
// best first:
//
//   1. the game's own file: the name itself, then "fonts/<name>" (and "<name>.ttf" forms for
//      bare names), found through FileUtils;
//   2. the system files the name is an alias of (fixed paths, no fontconfig); a game makes its
//      own file names aliases of system fonts for resource sets that lack the files;
//   3. the common fallbacks, which together cover Latin, Vietnamese and Thai.
//
// A label shapes each character with the first file of its chain that has it, so Thai text in
// a Latin font still shows. Leans on FileUtils for the resource lookup.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FontTable {
public:
    static FontTable* getInstance();

    // The existing font files for `fontName`, best first, without duplicates. Empty only when
    // not a single candidate file exists on this machine (logged). What a name resolved to is
    // remembered for the resource root and search order in force (screens make many labels);
    // `forgetResolved` drops that, e.g. after font files were added to the resources.
    const std::vector<std::string>& resolve(const std::string& fontName) const;
    void forgetResolved() { resolved_.clear(); }

    // The system files a name stands for when the game has no file of that name. Names match
    // without regard to case and to a ".ttf"/".otf" ending ("arial" = "Arial.ttf").
    void setAlias(const std::string& fontName, std::vector<std::string> files);
    // Makes `fontName` stand for the files of the system font `systemFontName` (the stand-in of a
    // game's own font). False, logged, when that is no system font name.
    bool aliasToSystemFont(const std::string& fontName, const std::string& systemFontName);
    // The files tried after a name's own ones, in order.
    void setFallbacks(std::vector<std::string> files) {
        fallbacks_ = std::move(files);
        resolved_.clear();
    }
    const std::vector<std::string>& getFallbacks() const { return fallbacks_; }

private:
    FontTable();
    static std::string aliasKey(const std::string& fontName);

    std::unordered_map<std::string, std::vector<std::string>> aliases_;
    std::vector<std::string> fallbacks_;
    mutable std::unordered_map<std::string, std::vector<std::string>> resolved_;
};

}  // namespace engine
