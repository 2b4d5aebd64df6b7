// The edit box: character (not byte) limits with multi-byte text, typing only while focused,
// Enter ending the editing, and the placeholder.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/EditBox.h"

using engine::EditBox;

namespace {

// Checks how the edit box counts, cuts and accepts text. The static counting functions are tested
// alone with a table of strings; the fixture then puts a box with a limit of nine characters in a
// running scene and sends it taps and typed text through the director's dispatchers. Typed text
// reaches the box only between a tap on it and the end of editing.
TEST(EditBoxTextTest, CountsAndCutsWholeCharacters) {
    struct Case {
        std::string text;
        size_t characters;
        size_t keep;
        std::string kept;
    };
    // Each code point counts as one character, combining marks included: "สวัสดี" is 18 bytes but
    // 6 characters, and keeping 2 drops the mark that sits on the second consonant.
    for (const Case& c : {
             Case{"Taviro", 6, 3, "Tav"},
             Case{"Tiếng Việt", 10, 4, "Tiến"},
             Case{"สวัสดี", 6, 2, "สว"},
             Case{"a😀b", 3, 2, "a😀"},
             Case{"ab\xe0\xb8", 4, 3, "ab\xe0"},  // a cut-off sequence counts byte by byte
             Case{"", 0, 5, ""},
         }) {
        EXPECT_EQ(EditBox::characterCount(c.text), c.characters) << c.text;
        EXPECT_EQ(EditBox::firstCharacters(c.text, c.keep), c.kept) << c.text;
    }
}

class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        director->setFrameSize({720, 1280});
        director->setDesignResolutionFixedHeight(2048);
        scene = engine::Scene::create();
        box = EditBox::create({800, 150}, nullptr);
        box->setPosition(576, 700);
        box->setMaxLength(9);
        box->setReturnType(EditBox::ReturnType::DONE);
        box->setReturnCallback([this](EditBox* b) { returned = b->getText(); });
        scene->addChild(box);
        director->runWithScene(scene);
    }
    void tap(float x, float y) {
        director->getTouchDispatcher().touchBegan(0, {x, y});
        director->getTouchDispatcher().touchEnded(0, {x, y});
    }

    engine::Director* director = engine::Director::getInstance();
    engine::TextInputDispatcher& keyboard = director->getTextInputDispatcher();
    engine::Scene* scene = nullptr;
    EditBox* box = nullptr;
    // Not empty, so a test can tell a callback that never ran from one that returned an empty
    // text.
    std::string returned = "(none)";
};

TEST_F(EditBoxTest, TypingGoesInOnlyAfterATouchAndStopsAtTheLimit) {
    keyboard.insertText("lost");
    EXPECT_EQ(box->getText(), "");
    tap(576, 700);
    ASSERT_TRUE(box->isEditing());
    keyboard.insertText("Nguyễn ");
    keyboard.insertText("Văn An");  // 7 + 6 characters: only 2 more fit
    EXPECT_EQ(box->getText(), "Nguyễn Vă");
    EXPECT_EQ(EditBox::characterCount(box->getText()), 9u);
    // Removes the whole "ă", which is two bytes in UTF-8, not just its last byte.
    keyboard.deleteBackward();
    EXPECT_EQ(box->getText(), "Nguyễn V");
    keyboard.returnPressed();
    EXPECT_EQ(returned, "Nguyễn V");
    EXPECT_FALSE(box->isEditing());
    keyboard.insertText("x");
    EXPECT_EQ(box->getText(), "Nguyễn V");
}

TEST_F(EditBoxTest, NewlineInSingleLineModeReturnsAndTouchingElsewhereUnfocuses) {
    tap(576, 700);
    keyboard.insertText("ab\ncd");
    // The callback did run, and at that moment the box held neither the part before the newline
    // nor the part after it.
    EXPECT_EQ(returned, "");
    EXPECT_FALSE(box->isEditing());
    tap(576, 700);
    tap(50, 50);
    EXPECT_FALSE(box->isEditing());
    box->setMaxLength(3);
    // Text set by code is cut to the limit too, without focus: the third character kept is the
    // vowel mark.
    box->setText("สวัสดีครับ");
    EXPECT_EQ(box->getText(), "สวั");
}

}  // namespace
