// Localised text tables: the language index, the table per language, lookups, and the safe
// filling of integer placeholders.
#include <gtest/gtest.h>

#include "engine/storage/UserDefault.h"
#include "game/data/GameDataFixture.h"
#include "text/StaticData.h"

using gametest::GameDataTest;

namespace {

using StaticDataTest = GameDataTest;

// Checks how a language index selects a text table and how texts are read from it. The shared
// object loads the table for the stored "current_lang" at its first use, so a test that wants
// another starting language must write that key before it calls sharedStaticData. ChangeLanguage
// later swaps the table and stores the new index, and the static stringFromKey reads from
// whichever table is loaded at that moment. The formatting test needs no tables and so runs
// without the fixture.
TEST_F(StaticDataTest, FirstStartIsEnglish) {
    StaticData* text = StaticData::sharedStaticData();
    EXPECT_EQ(text->getLanguage(), 1);
    EXPECT_EQ(text->getStaticDAtaPath(), "static_data.plist");
    EXPECT_EQ(StaticData::stringFromKey("max"), "MAX");
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("current_lang", 0), 1);
}

TEST_F(StaticDataTest, StoredLanguageIsLoadedAtFirstUse) {
    engine::UserDefault::getInstance()->setIntegerForKey("current_lang", 4);
    EXPECT_EQ(StaticData::sharedStaticData()->getStaticDAtaPath(), "static_data_th.plist");
    EXPECT_EQ(StaticData::stringFromKey("max"),
              "\xe0\xb8\xaa\xe0\xb8\xb9\xe0\xb8\x87\xe0\xb8\xaa\xe0\xb8\xb8\xe0\xb8\x94");
}

TEST_F(StaticDataTest, UnknownIndexLoadsEnglishAndKeepsTheIndex) {
    engine::UserDefault::getInstance()->setIntegerForKey("current_lang", 9);
    StaticData* text = StaticData::sharedStaticData();
    EXPECT_EQ(text->getStaticDAtaPath(), "static_data.plist");
    EXPECT_EQ(StaticData::stringFromKey("max"), "MAX");
    // The English fallback affects only the table that is loaded; the unknown index is not
    // corrected in the store.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("current_lang", 0), 9);
}

TEST_F(StaticDataTest, LanguageTableAndPushCodes) {
    struct Case {
        int index;
        const char* file;
        const char* push;
    };
    // Indexes 0 and -2 lie outside 1 to 5 and give English from both functions, so the table and
    // the push code agree even for a bad index.
    for (const Case& c : {Case{1, "static_data.plist", "EN"}, Case{2, "static_data_bh.plist", "ID"},
                          Case{3, "static_data_ml.plist", "ML"}, Case{4, "static_data_th.plist", "TH"},
                          Case{5, "static_data_vn.plist", "VN"}, Case{0, "static_data.plist", "EN"},
                          Case{-2, "static_data.plist", "EN"}}) {
        EXPECT_STREQ(StaticData::fileForLanguage(c.index), c.file) << c.index;
        EXPECT_STREQ(StaticData::pushCodeForLanguage(c.index), c.push) << c.index;
    }
}

TEST_F(StaticDataTest, ChangingLanguageReplacesTheTable) {
    StaticData* text = StaticData::sharedStaticData();
    // The key has to be found here first; otherwise the empty result after the switch would not
    // prove that the English table is gone.
    EXPECT_EQ(StaticData::stringFromKey("only_in_english"), "English only");
    text->ChangeLanguage(StaticData::MALAY);
    EXPECT_EQ(text->getStaticDAtaPath(), "static_data_ml.plist");
    EXPECT_EQ(StaticData::stringFromKey("max"), "MAKS");
    EXPECT_EQ(StaticData::stringFromKey("only_in_english"), "");  // no fallback to English
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("current_lang", 0), 3);
}

TEST_F(StaticDataTest, MissingFileNonTextValuesAndMissingKeysGiveEmptyText) {
    StaticData* text = StaticData::sharedStaticData();
    EXPECT_EQ(StaticData::stringFromKey("not_a_text"), "");  // an <integer> in the table
    EXPECT_EQ(StaticData::stringFromKey("no_such_key"), "");
    // The switch counts even when its table cannot be loaded: "max" turns empty instead of staying
    // "MAX", and index 5 is still stored.
    text->ChangeLanguage(StaticData::VIETNAMESE);  // the fixtures have no Vietnamese table
    EXPECT_EQ(StaticData::stringFromKey("max"), "");
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("current_lang", 0), 5);
}

TEST(StaticDataFormat, FillsOneIntegerPlaceholderAndNothingElse) {
    struct Case {
        const char* format;
        int value;
        const char* expected;
    };
    // The first %d or %i is filled with its flags and width, and later ones stay as text. "%03d%%"
    // with 7 gives "007%", as the doubled sign shrinks to one, while the lone sign in "100%" is
    // kept. Passed straight to printf, "%s" or "%n" would use an argument that was never given;
    // here they are copied. A width too large to use is dropped, so "%99999999999d" with 3 gives
    // "3".
    for (const Case& c :
         {Case{"Deals %d damage", 30, "Deals 30 damage"}, Case{"%i", -4, "-4"}, Case{"%03d%%", 7, "007%"},
          Case{"%-4d|", 5, "5   |"}, Case{"%+d", 5, "+5"}, Case{"no placeholder", 5, "no placeholder"},
          Case{"%d and %d", 1, "1 and %d"}, Case{"%s %n %x %d", 2, "%s %n %x 2"}, Case{"100%", 1, "100%"},
          Case{"", 1, ""}, Case{"%99999999999d", 3, "3"}})
        EXPECT_EQ(StaticData::formatInteger(c.format, c.value), c.expected) << c.format;
}

}  // namespace
