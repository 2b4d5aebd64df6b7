// Localised text tables and the safe filling of their integer placeholders.
#include "text/StaticData.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/SharedInstance.h"
#include "app/SettingsKeys.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace {

// Turns a language index into a table file and a push code, keeps the current table in one shared
// object and answers text lookups from it. Switching language replaces the table as a whole, so
// later lookups read the new file. A table that failed to load and a key without text both give an
// empty string, so callers need no null check. Integer placeholders are filled by a small scanner
// that hands snprintf a rebuilt conversion instead of the text itself.
struct LanguageEntry {
    int index;
    const char* pushCode;
    const char* file;
};
constexpr LanguageEntry kLanguages[] = {
    {StaticData::ENGLISH, "EN", "static_data.plist"},       {StaticData::BAHASA, "ID", "static_data_bh.plist"},
    {StaticData::MALAY, "ML", "static_data_ml.plist"},      {StaticData::THAI, "TH", "static_data_th.plist"},
    {StaticData::VIETNAMESE, "VN", "static_data_vn.plist"},
};

const LanguageEntry& entryFor(int index) {
    for (const auto& entry : kLanguages)
        if (entry.index == index) return entry;
    // The first row doubles as the fallback, so English must stay first: index 9 gives
    // "static_data.plist" and "EN".
    return kLanguages[0];
}
}  // namespace

StaticData* StaticData::sharedStaticData() {
    return SharedInstance<StaticData>::get(
        [] { return new StaticData(); },
        [](StaticData* texts) {
            texts->ChangeLanguage(
                engine::UserDefault::getInstance()->getIntegerForKey(SettingsKeys::kCurrentLang, ENGLISH));
        });
}

void StaticData::purgeSharedStaticData() { SharedInstance<StaticData>::purge(); }

const char* StaticData::fileForLanguage(int index) { return entryFor(index).file; }
const char* StaticData::pushCodeForLanguage(int index) { return entryFor(index).pushCode; }

void StaticData::ChangeLanguage(int index) {
    // Kept as given even when unknown: after ChangeLanguage(9), getLanguage() returns 9 while
    // path_ names the English table.
    language_ = index;
    path_ = fileForLanguage(index);
    engine::Dictionary* table = engine::FileUtils::getInstance()->getDictionaryFromFile(path_);
    if (!table) engine::log("text table %s is missing or unreadable; texts are empty", path_.c_str());
    // Assigned even when null, so a failed load empties the texts rather than leaving those of the
    // previous language.
    table_ = table;
    engine::UserDefault::getInstance()->setIntegerForKey(SettingsKeys::kCurrentLang, index);
}

std::string StaticData::textForKey(const std::string& key) const {
    if (!table_) return {};
    const engine::String* text = table_->stringForKey(key);
    return text ? text->getString() : std::string();
}

std::string StaticData::stringFromKey(const std::string& key) { return sharedStaticData()->textForKey(key); }

// Scans once from left to right and fills the first integer conversion; later ones are copied.
// With 7, "Lv %03d/%d" becomes "Lv 007/%d".
std::string StaticData::formatInteger(const std::string& format, int value) {
    std::string out;
    out.reserve(format.size() + 12);
    bool filled = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // A conversion: flags, width, then the letter.
        size_t j = i + 1;
        while (j < format.size() && format[j] != '\0' && std::strchr("-+ 0#", format[j])) ++j;
        // Splits flags from width. In "%05d" the 0 is a flag and 5 the width.
        const size_t flagsEnd = j;
        while (j < format.size() && std::isdigit(static_cast<unsigned char>(format[j]))) ++j;
        if (!filled && j < format.size() && (format[j] == 'd' || format[j] == 'i')) {
            // Flags are kept; a width of more than two digits is dropped rather than honoured.
            std::string spec = format.substr(i, flagsEnd - i);
            // Two digits allow a width of at most 99, which fits the buffer. "%100d" is printed as
            // "%d".
            if (j - flagsEnd <= 2) spec += format.substr(flagsEnd, j - flagsEnd);
            spec += 'd';
            char buffer[128];
            std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
            out += buffer;
            filled = true;
            // j stands on the conversion letter, and the loop's own increment steps past it.
            i = j;
            continue;
        }
        // Just the percent sign is copied here; i has not moved, so the following characters go
        // out as plain text in the next rounds.
        out += '%';
    }
    return out;
}
