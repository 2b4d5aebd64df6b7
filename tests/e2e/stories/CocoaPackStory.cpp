// A returning player with three cocoa wants the Gale Staff of the day's deals (five cocoa): the
// shop's buy button answers with the not-enough-cocoa popup, whose "Buy Cocoa" opens the purchase
// popup with the four packs and their market prices. The desktop's market asks through its
// confirmation overlay, answered by tapping its buttons as a player would: the first time the
// player cancels (nothing changes, on the screen or on disk), the second time buys the ten-cocoa
// pack (the cocoa panel and the store grow by exactly ten, the purchase framework's own balance
// with them). With the popup closed, the staff is bought for five: charged once (a second tap on
// the greyed button takes nothing), owned, and the next start shows both. Killed at any moment,
// the next start finds the pack's cocoa with the framework's balance or neither, and the staff
// with its price or neither.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Story.h"
#include "fixtures/SavedStates.h"

namespace {

// 720 x 1280: the visible area is 1152 x 2048, its centre x 576.
// The deal of the day greets the player at every start; the back key closes it.
const std::string kCloseDeal = "back\nwait 0.5";
const std::string kToTheShop = "tap 806 150\nwait 3";          // the player bar's shop button
const std::string kToTheDailyDeals = "tap 576 1600\nwait 1";   // the daily deal banner, first of the menu
const std::string kBuyTheStaff = "tap 757 923\nwait 1";        // the Gale Staff row's buy button
const std::string kBuyCocoa = "tap 835 882\nwait 1";           // the not-enough popup's "Buy Cocoa"
const std::string kTenCocoaPack = "tap 576 1563\nwait 0.5";    // the purchase popup's first pack
const std::string kMarketYes = "tap 276 717\nwait 1";          // the desktop market's "Buy"
const std::string kMarketNo = "tap 876 717\nwait 0.5";         // and its "Cancel"
const std::string kClosePurchase = "tap 1031 1788\nwait 0.5";  // the purchase popup's cross

constexpr int kCocoaAtStart = 3;
constexpr int kStaff = 32;  // Gale Staff, a silver item of the day's deals
constexpr int kStaffPrice = 5;
constexpr int kPackCocoa = 10;
const char* const kMarketBalance = "iap_balance_cocoa_coins";

// The texts of the first node of `className` whose subtree shows `text`, or none.
std::vector<std::string> textsAround(const rapidjson::Value& node, const std::string& className,
                                     const std::string& text) {
    std::vector<std::string> texts;
    std::function<void(const rapidjson::Value&)> gather = [&](const rapidjson::Value& n) {
        if (n.HasMember("text") && n["text"].IsString()) texts.emplace_back(n["text"].GetString());
        if (n.HasMember("children"))
            for (const auto& child : n["children"].GetArray()) gather(child);
    };
    if (node.HasMember("class") && node["class"].IsString() && className == node["class"].GetString()) {
        gather(node);
        for (const std::string& shown : texts)
            if (shown == text) return texts;
        texts.clear();
    }
    if (node.HasMember("children"))
        for (const auto& child : node["children"].GetArray()) {
            texts = textsAround(child, className, text);
            if (!texts.empty()) return texts;
        }
    return {};
}

// The Gale Staff row's texts (its name, then its button's "Buy" or "Owned").
std::vector<std::string> staffRow(const story::SceneDump& dump) {
    return dump.ok() ? textsAround(dump.tree(), "DailyDealCell", "Gale Staff") : std::vector<std::string>{};
}

bool owns(const story::SettingsDump& stored, int itemId) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
    const std::string items = std::string(",") + stored.text("items") + ",";
    return items.find(std::string(",") + std::to_string(itemId) + ",") != std::string::npos;
}

std::string cocoaPanel(int cocoa) { return "X " + std::to_string(cocoa); }

struct Beats {
    size_t deals, notEnough, purchase, asked, cancelled, bought, closed, staffBought, secondTap;
    size_t nextStartDeals;
};

story::Story cocoaPack(Beats& at) {
    story::Story pack;
    pack.settingsFrom = fixtures::savedState("past-tutorial-stage-12");
    pack.keptKeys.push_back(kMarketBalance);
    story::Launch first;
    first.add(story::kToTheHub, "StageSelectScene");
    first.add(kCloseDeal, "StageSelectScene");
    first.add(kToTheShop, "GizmekScene2");
    at.deals = first.add(kToTheDailyDeals, "GizmekScene2");
    at.notEnough = first.add(kBuyTheStaff, "GizmekScene2");
    at.purchase = first.add(kBuyCocoa, "GizmekScene2");
    first.add(kTenCocoaPack, "GizmekScene2");
    at.cancelled = first.add(kMarketNo, "GizmekScene2");
    at.asked = first.add(kTenCocoaPack, "GizmekScene2");
    at.bought = first.add(kMarketYes, "GizmekScene2");
    at.closed = first.add(kClosePurchase, "GizmekScene2");
    at.staffBought = first.add(kBuyTheStaff, "GizmekScene2");
    // Once the item-got animation is over the greyed button is tapped again.
    at.secondTap = first.add("wait 4\n" + kBuyTheStaff, "GizmekScene2");
    // The next start, an hour later: the shop shows what was bought.
    story::Launch next;
    next.clock = first.clock + 3600;
    next.add(story::kToTheHub, "StageSelectScene");
    next.add(kCloseDeal, "StageSelectScene");
    next.add(kToTheShop, "GizmekScene2");
    at.nextStartDeals = next.add(kToTheDailyDeals, "GizmekScene2");
    pack.launches = {first, next};
    return pack;
}

TEST(CocoaPackStory, ACocoaPackBoughtOnTheMarketPaysForTheItemThatWasTooDear) {
    Beats at{};
    const story::Story pack = cocoaPack(at);
    const story::Played played = story::play(pack);
    ASSERT_EQ(played.error(), "");
    EXPECT_TRUE(played.scenesAsWritten());
    const auto scene = [&played](size_t beat) -> const story::SceneDump& { return played.scene(0, beat); };
    const auto stored = [&played](size_t beat) -> const story::SettingsDump& { return played.settings(0, beat); };
    ASSERT_EQ(played.settingsAtStart(0).integer("cocoa"), kCocoaAtStart);
    ASSERT_FALSE(owns(played.settingsAtStart(0), kStaff));

    // The staff is on offer for five; three are not enough.
    EXPECT_EQ(staffRow(scene(at.deals)), (std::vector<std::string>{"Gale Staff", "Buy"}));
    EXPECT_TRUE(scene(at.deals).showsText(cocoaPanel(kCocoaAtStart)));
    const story::SceneDump& notEnough = scene(at.notEnough);
    ASSERT_NE(notEnough.find("NotEnoughCocoaPopup"), nullptr);
    EXPECT_TRUE(notEnough.showsText("You have " + std::to_string(kCocoaAtStart)));
    EXPECT_TRUE(notEnough.showsText("Use " + std::to_string(kStaffPrice)));
    EXPECT_EQ(stored(at.notEnough).integer("cocoa"), kCocoaAtStart);
    EXPECT_FALSE(owns(stored(at.notEnough), kStaff));

    // The purchase popup: the four packs with their prices.
    const story::SceneDump& purchase = scene(at.purchase);
    ASSERT_NE(purchase.find("PurchasePopupLayer"), nullptr);
    EXPECT_EQ(purchase.find("NotEnoughCocoaPopup"), nullptr);
    for (const char* shown : {"US$0.99", "X10", "US$1.99", "X25", "US$3.99", "X55", "US$7.99", "X130"})
        EXPECT_TRUE(purchase.showsText(shown)) << shown;

    // The market asks; a cancel changes nothing.
    const story::SceneDump& asked = scene(at.asked);
    ASSERT_NE(asked.find("DesktopOverlay"), nullptr);
    EXPECT_TRUE(asked.showsText("Buy com.quorvel.morvax.cocoapack1 for US$0.99?"));
    const story::SceneDump& cancelled = scene(at.cancelled);
    EXPECT_EQ(cancelled.find("DesktopOverlay"), nullptr);
    EXPECT_NE(cancelled.find("PurchasePopupLayer"), nullptr);
    EXPECT_TRUE(cancelled.showsText(cocoaPanel(kCocoaAtStart)));
    EXPECT_EQ(stored(at.cancelled).integer("cocoa"), kCocoaAtStart);
    EXPECT_FALSE(stored(at.cancelled).has(kMarketBalance));

    // Bought: exactly the pack's ten, shown and stored, the framework's balance alike.
    const story::SceneDump& bought = scene(at.bought);
    EXPECT_EQ(bought.find("DesktopOverlay"), nullptr);
    EXPECT_TRUE(bought.showsText(cocoaPanel(kCocoaAtStart + kPackCocoa)));
    EXPECT_EQ(stored(at.bought).integer("cocoa"), kCocoaAtStart + kPackCocoa);
    EXPECT_EQ(stored(at.bought).integer(kMarketBalance), kPackCocoa);
    EXPECT_EQ(scene(at.closed).find("PurchasePopupLayer"), nullptr);

    // The staff for five: charged once, owned, its row greyed.
    const int left = kCocoaAtStart + kPackCocoa - kStaffPrice;
    for (size_t beat : {at.staffBought, at.secondTap}) {
        SCOPED_TRACE(beat);
        EXPECT_EQ(scene(beat).find("NotEnoughCocoaPopup"), nullptr);
        EXPECT_TRUE(scene(beat).showsText(cocoaPanel(left)));
        EXPECT_EQ(staffRow(scene(beat)), (std::vector<std::string>{"Gale Staff", "Owned"}));
        EXPECT_EQ(stored(beat).integer("cocoa"), left);
        EXPECT_TRUE(owns(stored(beat), kStaff));
    }
    EXPECT_EQ(stored(at.secondTap).text("items"), stored(at.staffBought).text("items"));
    EXPECT_EQ(stored(at.secondTap).integer(kMarketBalance), kPackCocoa);

    // The next start keeps it all.
    const story::SceneDump& nextDeals = played.scene(1, at.nextStartDeals);
    EXPECT_TRUE(nextDeals.showsText(cocoaPanel(left)));
    EXPECT_EQ(staffRow(nextDeals), (std::vector<std::string>{"Gale Staff", "Owned"}));

    EXPECT_TRUE(story::survivesKill(pack, played));
}

}  // namespace
