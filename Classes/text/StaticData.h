// Localised text: every text shown to the player is looked up by key in the table of the
// current language, one property list per language at the resource root. The language index
// is persisted as "current_lang". Leans on engine::FileUtils (property lists) and
// engine::UserDefault.
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Ref.h"

namespace engine {
class Dictionary;
}

class StaticData : public engine::Ref {
public:
    // Language indexes as persisted.
    enum Language { ENGLISH = 1, BAHASA = 2, MALAY = 3, THAI = 4, VIETNAMESE = 5 };

    // The table of the stored language, loaded on first use.
    static StaticData* sharedStaticData();
    // Drops the shared table so the next use reloads from the store (tests, headless runs).
    static void purgeSharedStaticData();

    // The current table's file name.
    virtual const std::string& getStaticDAtaPath() const { return path_; }

    // Loads the language's table (unknown indexes load English) and stores the index as given
    // in "current_lang" (not flushed).
    void ChangeLanguage(int index);
    int getLanguage() const { return language_; }
    // The text under `key` in the current language; "" for a missing key or a non-text value.
    std::string textForKey(const std::string& key) const;
    // Shorthand for sharedStaticData()->textForKey(key).
    static std::string stringFromKey(const std::string& key);

    // Table file and push-message code of a language index ("static_data.plist", "EN" for unknown ones).
    static const char* fileForLanguage(int index);
    static const char* pushCodeForLanguage(int index);

    // Fills the one integer placeholder of a localised format ("%d", "%i", with flags and width)
    // with `value`. The texts come from data files, so they never reach printf: any other
    // conversion is copied as written and "%%" gives "%".
    static std::string formatInteger(const std::string& format, int value);

private:
    StaticData() = default;

    std::string path_;
    engine::RefPtr<engine::Dictionary> table_;
    int language_ = ENGLISH;
};
