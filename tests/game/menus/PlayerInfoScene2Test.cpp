// The status screen from the profile: the equipped items' passive bonuses under the element
// icons and beside the spins, the skill columns, the "max" texts at the top level, and a layout
// that reads in every language on every shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Screens.h"
#include "app/SettingsKeys.h"
#include "data/ItemData.h"
#include "engine/nodes/Label.h"
#include "fixtures/ScreenFixture.h"
#include "game/menus/MenuFixture.h"
#include "menus/PlayerInfoScene2.h"
#include "text/StaticData.h"

namespace {

class PlayerInfoScene2Test : public menutest::MenuSceneTest {
protected:
    PlayerInfoScene2* show(const std::string& equipped, int level = 1) {
        storeBool(SettingsKeys::kIsNewUser, false);
        storeText(SettingsKeys::kItems, equipped);
        storeText(SettingsKeys::kEquipedItems, equipped);
        store(SettingsKeys::kLevel, level);
        PlayerInfo::purgeSharedPlayerInfo();
        EXPECT_TRUE(Screens::show(ScreenId::PlayerStatus));
        frame();
        return dynamic_cast<PlayerInfoScene2*>(scene());
    }
    static std::vector<engine::Label*> labels(engine::Node* root) {
        std::vector<engine::Label*> found;
        find(root, [&](engine::Node* n) {
            if (auto* label = dynamic_cast<engine::Label*>(n)) found.push_back(label);
            return false;
        });
        return found;
    }
    static engine::Label* labelWith(engine::Node* root, const std::string& text) {
        for (engine::Label* label : labels(root))
            if (label->getString() == text) return label;
        return nullptr;
    }
    static std::vector<std::string> bonusTexts(engine::Node* root) {
        std::vector<std::string> texts;
        for (engine::Label* label : labels(root))
            if (label->getPositionY() == PlayerInfoScene2::kBonusY) texts.push_back(label->getString());
        return texts;
    }
    // The label standing at the right end of a row of the info block.
    static std::string valueAt(engine::Node* root, float x, float y) {
        for (engine::Label* label : labels(root))
            if (label->getPosition() == engine::Vec2(x, y) && label->getAnchorPoint().x == 1) return label->getString();
        return "";
    }
    static float cx() { return visibleWidth() / 2; }
};

TEST_F(PlayerInfoScene2Test, EarthPassivesOfThreeAndFiveShowPlusEightUnderEarthOnly) {
    PlayerInfoScene2* status = show("7,23");  // earth passives 3 and 5
    ASSERT_NE(status, nullptr);
    engine::Label* bonus = labelWith(status, "+8");
    ASSERT_NE(bonus, nullptr);
    EXPECT_FLOAT_EQ(bonus->getPositionX(), cx() - 400);
    EXPECT_FLOAT_EQ(bonus->getPositionY(), PlayerInfoScene2::kBonusY);
    EXPECT_EQ(bonus->getFontFillColor(), engine::Color3B(67, 168, 5));
    EXPECT_EQ(bonusTexts(status), std::vector<std::string>{"+8"});
}

TEST_F(PlayerInfoScene2Test, NoBonusesShowNoPlusAndASingleSpinNumber) {
    PlayerInfoScene2* status = show("12,16");  // passives of kinds the screen does not show
    const int spins = player()->getCurrentLevelData()->getNumSpin();
    EXPECT_TRUE(bonusTexts(status).empty());
    EXPECT_EQ(valueAt(status, cx() - PlayerInfoScene2::kLeftValueInset, 1630), std::to_string(spins));

    status = show("1,13");  // spin passives of 1 and 1
    EXPECT_EQ(valueAt(status, cx() - PlayerInfoScene2::kLeftValueInset, 1630), std::to_string(spins) + " + 2");
}

TEST_F(PlayerInfoScene2Test, TheTopLevelReadsMax) {
    const int top = GameData::playerLevelDataMap1.rbegin()->first;
    PlayerInfoScene2* status = show("1,2", top);
    const std::string max = StaticData::stringFromKey("max");
    EXPECT_EQ(valueAt(status, cx() - PlayerInfoScene2::kLeftValueInset, 1730), max);
    EXPECT_EQ(valueAt(status, cx() + 500, 1730), max + "/0");
    const int stamina = player()->getStamina();
    EXPECT_EQ(valueAt(status, cx() + 500, 1630),
              std::to_string(stamina) + "/" + std::to_string(player()->getCurrentLevelData()->getStamina()));
}

TEST_F(PlayerInfoScene2Test, AnItemWithOnlyAnActiveSkillLeavesItsPassiveColumnEmpty) {
    // A kind of its own: an active enhancement, no passive one.
    ItemData* record = ItemData::create();
    record->setItemId(99);
    record->setImgId(1);
    record->setRarity(1);
    record->setActiveType(1);
    record->setValueActive(3);
    GameData::itemDataMap[99] = record;

    PlayerInfoScene2* status = show("99");
    std::vector<engine::Vec2> icons;
    find(status, [&](engine::Node* n) {
        if (n->getScale() == 0.6f) icons.push_back(n->getPosition());
        return false;
    });
    EXPECT_EQ(icons, std::vector<engine::Vec2>{engine::Vec2(cx() + 50, PlayerInfoScene2::kFirstSkillRowY)});
}

// Vietnamese has the longest keys and descriptions: a key ends before its value begins, and a
// description too long for its box is set smaller across the box's whole width, not squeezed
// into a strip of it.
TEST_F(PlayerInfoScene2Test, KeysStayClearOfTheirValuesAndDescriptionsFillTheirBoxesInEveryLanguageAndShape) {
    for (int language = 1; language <= 5; ++language) {
        StaticData::sharedStaticData()->ChangeLanguage(language);
        for (const engine::Size& shape : screentest::kPictureShapes) {
            SCOPED_TRACE(useFrame(shape) + " language " + std::to_string(language));
            PlayerInfoScene2* status = show("5,9");  // a passive and an active skill each, long texts
            ASSERT_NE(status, nullptr);
            std::vector<engine::Label*> keys, values, descriptions;
            for (engine::Label* label : labels(status)) {
                const float y = label->getPositionY();
                if ((y == 1730 || y == 1630) && label->getAnchorPoint().x == 0) keys.push_back(label);
                if ((y == 1730 || y == 1630) && label->getAnchorPoint().x == 1) values.push_back(label);
                if (label->getDimensions().width > 0) descriptions.push_back(label);
            }
            ASSERT_EQ(keys.size(), 4u);
            ASSERT_EQ(values.size(), 4u);
            for (engine::Label* key : keys) {
                for (engine::Label* value : values) {
                    if (value->getPositionY() != key->getPositionY()) continue;
                    const float valueX = value->getPositionX(), keyX = key->getPositionX();
                    if (valueX < keyX || valueX - keyX > 600) continue;  // the value closing this key's row
                    EXPECT_LT(key->getWorldBoundingBox().maxX(), value->getWorldBoundingBox().minX())
                        << key->getString() << " runs into " << value->getString();
                }
            }
            ASSERT_EQ(descriptions.size(), 4u);
            for (engine::Label* description : descriptions) {
                const engine::Rect box = description->getWorldBoundingBox();
                const float across = description->getDimensions().width * description->getParent()->getScaleX();
                EXPECT_GT(box.size.width, 0.9f * across) << description->getString();
                EXPECT_LE(description->getLineCount() * description->getLineHeight() * description->getScaleY(),
                          description->getDimensions().height + 0.5f)
                    << description->getString();
            }
        }
    }
}

}  // namespace
