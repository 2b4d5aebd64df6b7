// The language screen driven by touches: its five rows, and what a row press does (push code to
// the host, text table switched and stored, on to the title screen).
#include <gtest/gtest.h>

#include "app/Screens.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Label.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "game/data/GameDataFixture.h"
#include "platform/host/RecordingHost.h"
#include "text/LanguageScene.h"
#include "text/StaticData.h"

namespace {

// Drives the language screen in a running director and reads the effects back from the host's
// recorded calls, the stored "current_lang" and the running scene. SetUp installs the recorder and
// fixes the design size before the scene starts, because the row positions and touch points are
// given in that size. Some tests go through the touch dispatcher with tap, others call
// onLanguageChosen on the layer directly to reach tags that no touch could give. A change of scene
// is looked for only after at least one more frame has run.
class LanguageSceneTest : public gametest::GameDataTest {
protected:
    void SetUp() override {
        gametest::GameDataTest::SetUp();
        host_ = platform::host::RecordingHost::install();
        director()->setFrameSize(engine::Size(1080, 1920));
        // With the height fixed at 2048, a 1080 x 1920 frame shows 1080 * 2048 / 1920 = 1152 units
        // across, so the rows are centred at x = 576.
        director()->setDesignResolutionFixedHeight(2048);
        director()->runWithScene(LanguageScene::scene());
        frame();
    }
    static engine::Director* director() { return engine::Director::getInstance(); }
    static void frame() { director()->mainLoop(1.0 / 60); }
    void tap(float x, float y) {
        director()->getTouchDispatcher().touchBegan(1, engine::Vec2(x, y));
        director()->getTouchDispatcher().touchEnded(1, engine::Vec2(x, y));
        frame();
    }
    engine::Menu* menu() const {
        engine::Node* layer = director()->getRunningScene()->getChildren().at(0);
        // The cast gives null when the tagged node is missing or is not a menu, so callers must
        // check the result before using it.
        return dynamic_cast<engine::Menu*>(layer->getChildByTag(Language::kMenuTag));
    }
    std::vector<std::string> pushCodes() const {
        std::vector<std::string> codes;
        // Other host calls are skipped. The codes keep their call order and repeats, so comparing
        // with a one-element vector also proves that the code was sent exactly once.
        for (const auto& call : host_->foundCalls())
            if (call.key.method == "setPushLanguage") codes.push_back(std::get<std::string>(call.args.at(0)));
        return codes;
    }
    std::shared_ptr<platform::host::RecordingHost> host_;
};

TEST_F(LanguageSceneTest, FiveRowsFromTheTopWithTheirLabels) {
    ASSERT_STREQ(director()->getRunningScene()->getClassName(), "LanguageScene");
    engine::Menu* rows = menu();
    ASSERT_NE(rows, nullptr);
    const float x = director()->getVisibleSize().width / 2;
    const char* texts[5] = {"English", "Tiếng Việt", "Bahasa Melayu", "ภาษาไทย", "Bahasa Indonesia"};
    // Tags count from 1 but the arrays from 0: tag 4 is checked against kRowY[3] and the Thai
    // text.
    for (int tag = 1; tag <= 5; ++tag) {
        engine::Node* row = rows->getChildByTag(tag);
        ASSERT_NE(row, nullptr) << tag;
        EXPECT_FLOAT_EQ(row->getPositionX(), x);
        EXPECT_FLOAT_EQ(row->getPositionY(), Language::kRowY[tag - 1]);
        EXPECT_FLOAT_EQ(row->getContentSize().width, 900);
        EXPECT_FLOAT_EQ(row->getContentSize().height, 200);
        const engine::Label* label = nullptr;
        for (engine::Node* child : row->getChildren())
            if (auto* found = dynamic_cast<engine::Label*>(child)) label = found;
        if (label) {  // a machine with no font at all gets no label
            EXPECT_EQ(label->getString(), texts[tag - 1]) << tag;
        }
    }
}

TEST_F(LanguageSceneTest, TappingTheThaiRow) {
    tap(director()->getVisibleSize().width / 2, 700);
    EXPECT_EQ(pushCodes(), std::vector<std::string>{"TH"});
    EXPECT_EQ(StaticData::sharedStaticData()->getStaticDAtaPath(), "static_data_th.plist");
    // Stored durably: a fresh store from disk has it.
    engine::UserDefault::reopenAt(fixtures::processDataDir());
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("current_lang", 0), 4);
    frame();
    EXPECT_TRUE(Screens::isRunning(ScreenId::Title));
}

TEST_F(LanguageSceneTest, EveryRowPicksItsLanguage) {
    struct Case {
        int tag;
        const char* push;
        int index;
    };
    // Tags follow the rows on screen, while the stored index follows StaticData's own numbering.
    // They differ for two rows: tag 2 (Vietnamese) stores 5 and tag 5 (Indonesian) stores 2.
    for (const Case& c : {Case{1, "EN", 1}, Case{2, "VN", 5}, Case{3, "ML", 3}, Case{4, "TH", 4}, Case{5, "ID", 2}}) {
        // Without this the second pass would find "EN" and "VN" together and fail the one-element
        // comparison.
        host_->clear();
        // The cast is unchecked, so the language scene must still be the running one on each pass.
        // No frame is run inside this loop.
        auto* layer = static_cast<Language*>(director()->getRunningScene()->getChildren().at(0));
        layer->onLanguageChosen(c.tag);
        EXPECT_EQ(pushCodes(), std::vector<std::string>{c.push}) << c.tag;
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("current_lang", 0), c.index) << c.tag;
    }
}

TEST_F(LanguageSceneTest, TouchesBetweenRowsAndOtherTagsChooseNothing) {
    tap(director()->getVisibleSize().width / 2, 850);  // between Malay and Thai
    EXPECT_TRUE(pushCodes().empty());
    EXPECT_STREQ(director()->getRunningScene()->getClassName(), "LanguageScene");
    auto* layer = static_cast<Language*>(director()->getRunningScene()->getChildren().at(0));
    layer->onLanguageChosen(9);
    frame();
    EXPECT_TRUE(pushCodes().empty());
    // The fallback is 0, so reading 1 shows that the English index really is in the store and that
    // tag 9 did not replace it.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("current_lang", 0), 1);
    // Still goes on to the title screen.
    EXPECT_TRUE(Screens::isRunning(ScreenId::Title));
}

}  // namespace
