// When progress can't be saved (here: a file stands where the data directory should be), the
// player sees one notice in the current language for the whole run, the changes wait in memory,
// and the first save after the directory is usable again writes all of them.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/MessagePopupLayer.h"
#include "app/SaveFailureNotice.h"
#include "engine/nodes/Label.h"
#include "fixtures/ScreenFixture.h"
#include "fixtures/TempDir.h"

namespace {

class SaveFailureNoticeTest : public screentest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        SaveFailureNotice::install();
        director()->runWithScene(engine::Scene::create());
        frame();
        blocked_ = dir_.write("data", "a file where the data directory should be");
        engine::UserDefault::reopenAt(blocked_);
    }
    void TearDown() override {
        SaveFailureNotice::uninstall();
        ScreenTest::TearDown();
    }
    std::vector<MessagePopupLayer*> notices() const {
        std::vector<MessagePopupLayer*> found;
        for (engine::Node* child : running()->getChildren())
            if (auto* popup = dynamic_cast<MessagePopupLayer*>(child)) found.push_back(popup);
        return found;
    }
    static std::string textOf(MessagePopupLayer* popup) {
        for (engine::Node* child : popup->getContent()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return "";
    }
    fixtures::TempDir dir_;
    std::string blocked_;
};

TEST_F(SaveFailureNoticeTest, OneNoticeARunInTheCurrentLanguageAndNothingLost) {
    StaticData::sharedStaticData()->ChangeLanguage(StaticData::THAI);
    auto* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("level", 9);
    EXPECT_FALSE(store->flush());
    frame();
    ASSERT_EQ(notices().size(), 1u);
    EXPECT_EQ(notices()[0]->getLocalZOrder(), SaveFailureNotice::kZOrder);
    EXPECT_EQ(textOf(notices()[0]), StaticData::stringFromKey("msg_cannotsave"));
    EXPECT_NE(textOf(notices()[0]).find("บันทึก"), std::string::npos) << textOf(notices()[0]);

    // The player closes it; later failures of the same run say nothing more.
    notices()[0]->close();
    frame();
    store->setStringForKey("items", "4,5");
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(PlayerInfo::sharedPlayerInfo()->save());
    frame();
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(SaveFailureNotice::wasShown());

    std::filesystem::remove(blocked_);
    EXPECT_TRUE(store->flush());
    engine::UserDefault reopened(blocked_, nullptr);
    EXPECT_EQ(reopened.getIntegerForKey("level"), 9);
    EXPECT_EQ(reopened.getStringForKey("items"), "4,5");
}

}  // namespace
