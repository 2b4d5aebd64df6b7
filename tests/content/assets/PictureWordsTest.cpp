// The words of the pictures (the generator's picture_words.json): every picture the screens show
// with words is listed (tests/data/content/pictures_with_words.txt), every listed picture exists
// at both resolution sets, and every text key it names is a text in each of the five languages.
#include "content/ContentFixture.h"

namespace content {
namespace {

class PictureWords : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        list_.Parse(readFile(resourceRoot() / "picture_words.json").c_str());
        ASSERT_TRUE(list_.IsObject() && list_.HasMember("pictures") && list_["pictures"].IsObject());
    }
    const rapidjson::Value& pictures() const { return list_["pictures"]; }
    rapidjson::Document list_;
};

TEST_F(PictureWords, EveryPictureTheScreensShowWithWordsGetsThem) {
    const auto named = readList("pictures_with_words.txt");
    ASSERT_GT(named.size(), 30u);
    for (const auto& picture : named)
        EXPECT_TRUE(pictures().HasMember(picture.name.c_str())) << picture.name << " has no words listed";
}

TEST_F(PictureWords, EveryListedPictureExistsAndSpeaksEveryLanguage) {
    const FrameIndex frames;
    const int languages[] = {StaticData::ENGLISH, StaticData::BAHASA, StaticData::MALAY, StaticData::THAI,
                             StaticData::VIETNAMESE};
    StaticData* table = StaticData::sharedStaticData();
    for (const auto& picture : pictures().GetObject()) {
        const std::string name = picture.name.GetString();
        for (const auto& res : resolutions())
            EXPECT_TRUE(frames.has(res, name) || fs::exists(resourceRoot() / res / name)) << res << "/" << name;
        ASSERT_TRUE(picture.value.IsArray() && !picture.value.Empty()) << name;
        for (const auto& words : picture.value.GetArray()) {
            const std::string key = words["key"].GetString();
            const double x = words["x"].GetDouble(), y = words["y"].GetDouble();
            EXPECT_TRUE(x >= 0 && y >= 0 && x + words["width"].GetDouble() <= 1.0001 &&
                        y + words["height"].GetDouble() <= 1.0001)
                << name << ": the box of " << key << " leaves the picture";
            for (int lang : languages) {
                table->ChangeLanguage(lang);
                EXPECT_FALSE(table->textForKey(key).empty()) << name << ": " << key << " missing in " << lang;
            }
        }
    }
}

}  // namespace
}  // namespace content
