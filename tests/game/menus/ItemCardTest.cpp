// The item card as the item information and the loading overlay show it, in the five languages
// and on the three phone shapes, for every item: each description's letters stay inside the
// enhancements' box, the queue symbols stand on the side bar, and the loading overlay's frame and
// the card's box keep off the side bar.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameDatas.h"
#include "app/Global.h"
#include "app/Loading.h"
#include "engine/nodes/Label.h"
#include "fixtures/ScreenFixture.h"
#include "menus/InfoLayer.h"
#include "menus/ItemCard.h"
#include "profile/PlayerItem.h"

namespace {

// Leeway in world units that inside() grants at each edge: in a box spanning 0 to 100, letters
// from -2 to 102 still pass.
constexpr float kSlack = 2;

// The letters' box of a label in world units.
engine::Rect inkOf(const engine::Label* label) {
    const auto glyphs = label->getGlyphBoxes();
    // front() below needs at least one glyph, so a label without letters returns here.
    if (glyphs.empty()) return {};
    // The bounds start from the first glyph, not from zero; a zero start would stretch the box to
    // the label's origin even when no letter stands there.
    float left = glyphs.front().rect.minX(), right = glyphs.front().rect.maxX();
    float bottom = glyphs.front().rect.minY(), top = glyphs.front().rect.maxY();
    for (const auto& g : glyphs) {
        left = std::min(left, g.rect.minX());
        right = std::max(right, g.rect.maxX());
        bottom = std::min(bottom, g.rect.minY());
        top = std::max(top, g.rect.maxY());
    }
    const engine::Rect ink(left, bottom, right - left, top - bottom);
    // Two opposite corners carry the label's scale and offset into world space. The min and abs
    // below keep the size positive if an axis is mirrored. This holds for labels that aren't
    // rotated.
    const engine::Vec2 a = label->convertToWorldSpace(ink.origin);
    const engine::Vec2 b = label->convertToWorldSpace(ink.origin + engine::Vec2(ink.size.width, ink.size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The outer rectangle comes first; swapping the two would test the reverse containment.
bool inside(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
           inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

class ItemCardTest : public screentest::ScreenTest {
protected:
    // The ASSERT macros return only from this helper, so after a fatal failure the caller goes on
    // unless it asks HasFatalFailure(). `framed` is true for the loading overlay's card, which
    // must also have a frame.
    static void expectAClearCard(engine::Node* card, bool framed) {
        ASSERT_NE(card, nullptr);
        engine::Node* box = card->getChildByTag(ItemCard::kEnhancementBoxTag);
        engine::Node* roll = card->getChildByTag(ItemCard::kRollBarTag);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(roll, nullptr);
        const engine::Rect boxArea = box->getWorldBoundingBox();
        const engine::Rect rollArea = roll->getWorldBoundingBox();
        EXPECT_FALSE(boxArea.intersects(rollArea)) << "the box runs under the side bar";
        EXPECT_LE(rollArea.maxX(), director()->getVisibleSize().width + kSlack);
        int symbols = 0;
        for (engine::Node* piece : card->getChildren()) {
            // A piece that isn't a label gives null here and skips the letter check, but it can
            // still count as a symbol below.
            auto* text = dynamic_cast<engine::Label*>(piece);
            if (text && piece->getTag() == ItemCard::kDescriptionTag) {
                EXPECT_TRUE(inside(boxArea, inkOf(text))) << "\"" << text->getString() << "\" leaves its box";
            }
            if (piece->getTag() == ItemCard::kSymbolTag) {
                ++symbols;
                EXPECT_TRUE(inside(rollArea, piece->getWorldBoundingBox())) << "a symbol off the side bar";
            }
        }
        // Counting guards the loop above: a card with no symbols at all would otherwise pass its
        // side bar check.
        EXPECT_EQ(symbols, 8);
        if (framed) {
            engine::Node* frame = card->getChildByTag(Loading::kFrameTag);
            ASSERT_NE(frame, nullptr);
            EXPECT_FALSE(frame->getWorldBoundingBox().intersects(rollArea)) << "the frame runs under the side bar";
            EXPECT_TRUE(inside(frame->getWorldBoundingBox(), boxArea));
        }
    }
};

TEST_F(ItemCardTest, EveryItemsCardStaysInItsBoxesInEveryLanguageAndShape) {
    engine::RefPtr<engine::Node> sheets(engine::Node::create());
    Global::loadGameSprite(sheets.get());
    for (const engine::Size& shape : screentest::kPictureShapes) {
        // The shape and the language are set before the card is created, so each card is laid out
        // under both.
        const std::string trace = useFrame(shape);
        for (int lang : {StaticData::ENGLISH, StaticData::BAHASA, StaticData::MALAY, StaticData::THAI,
                         StaticData::VIETNAMESE}) {
            StaticData::sharedStaticData()->ChangeLanguage(lang);
            for (const auto& [id, data] : GameData::itemDataMap) {
                SCOPED_TRACE(trace + " language " + std::to_string(lang) + " item " + std::to_string(id));
                engine::RefPtr<InfoLayer> info(InfoLayer::create());
                engine::RefPtr<PlayerItem> item(PlayerItem::create(data));
                info->setItemId(item.get());
                expectAClearCard(info->getChildByTag(InfoLayer::kCardTag), false);
                engine::RefPtr<Loading> loading(Loading::create());
                ASSERT_NE(loading.get(), nullptr);
                loading->showItem(*data);
                expectAClearCard(loading->getChildByTag(Loading::kAdvertTag), true);
                // Stops at the first card that lacks a piece; without this the same failure would
                // repeat for every remaining item, language and shape.
                if (HasFatalFailure()) return;
            }
        }
    }
}

}  // namespace
