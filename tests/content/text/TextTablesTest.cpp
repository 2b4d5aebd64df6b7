// The five text tables against the keys the game looks up (tests/data/content/text_keys.txt)
// and the stage and item names of the data: every key is in every table as a non-empty text, and each
// text carries exactly the printf conversions the game fills it with. Tables are read through
// StaticData, as the game reads them.
#include <regex>

#include "content/ContentFixture.h"

namespace content {
namespace {

// The conversions of a text in order ("%d", "%5i", ...); "%%" is a plain percent sign.
std::vector<std::string> conversions(const std::string& text) {
    std::vector<std::string> out;
    static const std::regex kConversion("%%|%[-+ #0]*[0-9]*(?:\\.[0-9]+)?[a-zA-Z]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kConversion); it != std::sregex_iterator(); ++it) {
        if (it->str() != "%%") out.push_back(it->str());
    }
    return out;
}

struct Key {
    std::string key;
    std::vector<std::string> conversions;
};

class TextTables : public ContentTest {
protected:
    std::vector<Key> keys() const {
        std::vector<Key> out;
        for (const auto& entry : readList("text_keys.txt")) {
            if (entry.name == "stage.name") {
                for (const auto* table : {&GameData::stageDataMap1, &GameData::stageDataMap2})
                    for (const auto& [id, stage] : *table) out.push_back({stage->getStageName(), {}});
                continue;
            }
            if (entry.name == "item.name") {
                for (const auto& [id, item] : GameData::itemDataMap) out.push_back({"item_name_" + std::to_string(id), {}});
                continue;
            }
            out.push_back({entry.name, entry.words});
        }
        return out;
    }
};

TEST_F(TextTables, EveryKeyIsInEveryLanguageWithTheGamesConversions) {
    auto all = keys();
    ASSERT_GT(all.size(), 150u);
    const struct {
        int index;
        const char* file;
    } languages[] = {{StaticData::ENGLISH, "static_data.plist"},
                     {StaticData::BAHASA, "static_data_bh.plist"},
                     {StaticData::MALAY, "static_data_ml.plist"},
                     {StaticData::THAI, "static_data_th.plist"},
                     {StaticData::VIETNAMESE, "static_data_vn.plist"}};
    for (const auto& lang : languages) {
        SCOPED_TRACE(lang.file);
        StaticData* table = StaticData::sharedStaticData();
        table->ChangeLanguage(lang.index);
        ASSERT_EQ(table->getStaticDAtaPath(), lang.file);
        for (const auto& k : all) {
            std::string text = table->textForKey(k.key);
            EXPECT_FALSE(text.empty()) << "missing " << k.key;
            EXPECT_EQ(conversions(text), k.conversions) << k.key << ": \"" << text << "\"";
        }
    }
}

// Each translation is its own text: a table that repeats the English for most keys was not
// translated. Language names, numbers and short labels may legitimately agree.
TEST_F(TextTables, TranslationsDifferFromTheEnglish) {
    auto all = keys();
    StaticData* table = StaticData::sharedStaticData();
    std::map<std::string, std::string> english;
    table->ChangeLanguage(StaticData::ENGLISH);
    for (const auto& k : all) english[k.key] = table->textForKey(k.key);
    for (int lang : {StaticData::BAHASA, StaticData::MALAY, StaticData::THAI, StaticData::VIETNAMESE}) {
        table->ChangeLanguage(lang);
        size_t same = 0;
        for (const auto& k : all) same += table->textForKey(k.key) == english[k.key];
        EXPECT_LT(same * 5, all.size()) << "language " << lang << " repeats the English for " << same << " keys";
    }
}

// The English table names each item as item.xml does, so the two never tell different stories.
TEST_F(TextTables, TheEnglishItemNamesAreTheItemTables) {
    StaticData::sharedStaticData()->ChangeLanguage(StaticData::ENGLISH);
    ASSERT_FALSE(GameData::itemDataMap.empty());
    for (const auto& [id, item] : GameData::itemDataMap) EXPECT_EQ(item->getLocalisedName(), item->getName()) << id;
}

TEST_F(TextTables, TheLanguageMenuShowsEachLanguageInItsOwnWords) {
    const std::map<std::string, std::string> names{{"info_english", "English"},
                                                   {"info_bahasa", "Bahasa Indonesia"},
                                                   {"info_malaysia", "Bahasa Melayu"},
                                                   {"info_thai", "\u0E20\u0E32\u0E29\u0E32\u0E44\u0E17\u0E22"},
                                                   {"language_vn", "Ti\u1EBFng Vi\u1EC7t"}};
    StaticData* table = StaticData::sharedStaticData();
    for (int lang = StaticData::ENGLISH; lang <= StaticData::VIETNAMESE; ++lang) {
        table->ChangeLanguage(lang);
        for (const auto& [key, name] : names) EXPECT_EQ(table->textForKey(key), name) << key << " in " << lang;
    }
}

}  // namespace
}  // namespace content
