// Pictures with words wear them as labels in the player's language: a worded frame, a worded
// picture file and the pictures inside a widget file get the text of their key, fitted inside
// their box on the picture; other pictures get none, and nothing is dressed twice.
#include <gtest/gtest.h>

#include "app/Global.h"
#include "app/PictureWords.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "fixtures/ScreenFixture.h"

namespace {

// Pictures are looked up by name, so the sprite sheets are loaded once per test before any picture
// is made.
class PictureWordsTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        // The base set-up comes first, as the layer and the sheets are created on the screen
        // environment it prepares.
        ScreenTest::SetUp();
        sheets_ = engine::Layer::create();
        Global::loadGameSprite(sheets_.get());
        Global::loadTitleSprite(sheets_.get());
        Global::loadSprite("shop", sheets_.get());
    }
    // Takes only labels that carry the words tag, so other children of a picture are not counted.
    static std::vector<engine::Label*> wordsOf(engine::Node* picture) {
        std::vector<engine::Label*> out;
        for (engine::Node* child : picture->getChildren())
            if (child->getTag() == PictureWords::kWordsTag)
                if (auto* label = dynamic_cast<engine::Label*>(child)) out.push_back(label);
        return out;
    }
    // The label's box, in the picture's own units, lies on the picture.
    static void expectOnThePicture(engine::Node* picture, engine::Label* label) {
        // The box is in the parent's units, so it compares directly with the picture's content
        // size. One unit of slack on each side allows for rounding.
        const engine::Rect box = label->getBoundingBox();
        const engine::Size size = picture->getContentSize();
        EXPECT_GE(box.minX(), -1);
        EXPECT_GE(box.minY(), -1);
        EXPECT_LE(box.maxX(), size.width + 1);
        EXPECT_LE(box.maxY(), size.height + 1);
    }
    engine::RefPtr<engine::Layer> sheets_;
};

TEST_F(PictureWordsTest, WordedPicturesSpeakThePlayersLanguageInsideTheirBox) {
    // `file` chooses how the picture is made: from an image file of its own or from a frame of a
    // loaded sheet.
    struct Case {
        const char* picture;
        const char* key;
        bool file;
    };
    const Case cases[] = {{"title_attackdamage.png", "picture_attack_damage", false},
                          {"result_complete.png", "picture_complete", false},
                          {"banner-getcocoa.png", "picture_get_cocoa", false},
                          {"title_still.jpg", "picture_touch_to_start", true}};
    for (int lang : {StaticData::ENGLISH, StaticData::THAI, StaticData::VIETNAMESE}) {
        StaticData::sharedStaticData()->ChangeLanguage(lang);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.picture) + " in " + std::to_string(lang));
            // Made anew after each language change, so its label has to be written in the language
            // just chosen.
            engine::RefPtr<engine::Sprite> picture(c.file ? PictureWords::file(c.picture) : PictureWords::frame(c.picture));
            ASSERT_NE(picture.get(), nullptr);
            const auto words = wordsOf(picture.get());
            ASSERT_EQ(words.size(), 1u);
            EXPECT_EQ(words[0]->getString(), StaticData::stringFromKey(c.key));
            // The comparison above would also hold if the key had no text and both sides were
            // empty.
            EXPECT_FALSE(words[0]->getString().empty());
            expectOnThePicture(picture.get(), words[0]);
            // The picture was dressed when it was made, so a further call must report false and
            // leave the single label alone.
            EXPECT_FALSE(PictureWords::dress(picture.get(), c.picture)) << "dressed twice";
            EXPECT_EQ(wordsOf(picture.get()).size(), 1u);
        }
    }
    engine::RefPtr<engine::Sprite> plain(PictureWords::frame("icon_earth.png"));
    ASSERT_NE(plain.get(), nullptr);
    EXPECT_TRUE(wordsOf(plain.get()).empty());
}

TEST_F(PictureWordsTest, AWidgetsWordedPicturesAreDressed) {
    // A language the test above does not go through.
    StaticData::sharedStaticData()->ChangeLanguage(StaticData::MALAY);
    engine::RefPtr<engine::Widget> intro(engine::WidgetReader::widgetFromFile("BG_preview.json"));
    ASSERT_NE(intro.get(), nullptr);
    // The reader builds the widget tree without words here; this walk dresses the pictures inside
    // it.
    PictureWords::dressTree(intro.get());
    // The cast gives null both when no widget has this name and when it is not a sprite.
    auto* tap = dynamic_cast<engine::Sprite*>(engine::findWidget(intro.get(), "tap"));
    ASSERT_NE(tap, nullptr);
    const auto words = wordsOf(tap);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0]->getString(), StaticData::stringFromKey("picture_touch_to_start"));
    // The same walk passes this picture too and leaves it without words.
    EXPECT_TRUE(wordsOf(engine::findWidget(intro.get(), "hero")).empty());
}

}  // namespace
