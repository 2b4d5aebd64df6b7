// The day's shop stock: the six kinds drawn for a local day and the half-price deal, computed by
// hand for two dates in two time zones; the price server's offers taking the deal's place; and
// the tables where a pool runs dry or the deal's redraws would never end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameDatas.h"
#include "engine/base/Clock.h"
#include "engine/base/Values.h"
#include "engine/core/Director.h"
#include "fixtures/ShopFixture.h"
#include "game/data/GameDataFixture.h"
#include "online/OVCSHelper.h"
#include "online/OVCSResponse.h"
#include "shop/GizmekShopItemGenerator.h"
#include "shop/LuckyDraw.h"

namespace {

struct Offer {
    int itemId;
    int price;
    bool server;
    bool operator==(const Offer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Offer& offer) {
    return out << "{" << offer.itemId << ", " << offer.price << (offer.server ? ", server}" : "}");
}

// Items 1 and 2 are the starting equipment; then five gold, four silver and five copper kinds.
constexpr std::pair<int, int> kShopTable[] = {
    {1, 1}, {2, 2},  {3, 1},  {4, 2},  {5, 3},  {6, 1},  {7, 2},  {8, 3},
    {9, 1}, {10, 2}, {11, 3}, {12, 1}, {13, 2}, {14, 3}, {15, 1}, {16, 3},
};

class GizmekShopItemGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        if (tz) savedTz_ = tz;
        shoptest::useItemTable(std::vector<std::pair<int, int>>(std::begin(kShopTable), std::end(kShopTable)));
    }
    void TearDown() override {
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void at(const char* zone, int year, int month, int day, int hour, int minute) {
        setenv("TZ", zone, 1);
        tzset();
        std::tm utc{};
        utc.tm_year = year - 1900;
        utc.tm_mon = month - 1;
        utc.tm_mday = day;
        utc.tm_hour = hour;
        utc.tm_min = minute;
        engine::Clock::setVirtual(static_cast<double>(timegm(&utc)));
    }
    static std::vector<Offer> offers(const engine::Vector<GizmekShopItem*>& items) {
        std::vector<Offer> out;
        for (GizmekShopItem* offer : items)
            out.push_back({offer->getItem()->getItemId(), offer->getPrice(), offer->isServerOffer()});
        return out;
    }
    static std::vector<Offer> offers(engine::Array* stock) {
        std::vector<Offer> out;
        for (engine::Ref* object : stock->items()) {
            auto* offer = static_cast<GizmekShopItem*>(object);
            out.push_back({offer->getItem()->getItemId(), offer->getPrice(), offer->isServerOffer()});
        }
        return out;
    }
    std::optional<std::string> savedTz_;
};

// Worked by hand: the seed is the local day number; each draw sets seed = seed * (seed + 3)
// mod 2^24 and takes pool[seed mod pool size] from a pool that leaves out what the stock holds.
//
// 2026-03-10 23:30 UTC in Ho Chi Minh City (UTC+7) is 06:30 on 11 March: day 20523.
//   gold   [3 6 9 12 15]  seed 1824698  -> index 3 -> 12;  [3 6 9 15]  seed 5864018  -> 2 -> 9
//   silver [4 7 10 13]    seed 8565050  -> 2 -> 10;        [4 7 13]    seed 2184402  -> 0 -> 4
//   copper [5 8 11 14 16] seed 10648250 -> 0 -> 5;         [8 11 14 16] seed 2441042 -> 2 -> 14
//   deal over all 14 kinds: seed 13448250 -> index 4 -> 7 (silver, half of 5 is 2)
// 2026-07-01 04:30 UTC in New York (summer time, UTC-4) is 00:30 on 1 July: day 20635.
//   gold 3, 12; silver 10, 7; copper 14, 11; the deal draws 7 (taken), then 13 (silver: 2)
TEST_F(GizmekShopItemGeneratorTest, TheDaysSixKindsAndTheDealForTwoDatesAndZones) {
    struct Case {
        const char* zone;
        int month, day, hour, minute;
        uint32_t seed;
        std::vector<Offer> stock;
    };
    const Case cases[] = {
        {"Asia/Ho_Chi_Minh",
         3,
         10,
         23,
         30,
         20523,
         {{12, 20, false},
          {9, 20, false},
          {10, 5, false},
          {4, 5, false},
          {5, 2, false},
          {14, 2, false},
          {7, 2, false}}},
        {"America/New_York",
         7,
         1,
         4,
         30,
         20635,
         {{3, 20, false},
          {12, 20, false},
          {10, 5, false},
          {7, 5, false},
          {14, 2, false},
          {11, 2, false},
          {13, 2, false}}},
    };
    for (const Case& c : cases) {
        at(c.zone, 2026, c.month, c.day, c.hour, c.minute);
        EXPECT_EQ(GizmekShopItemGenerator::daySeed(engine::Clock::now()), c.seed) << c.zone;
        shoptest::StockReceiver* receiver = shoptest::StockReceiver::create();
        GizmekShopItemGenerator* generator = GizmekShopItemGenerator::create();
        generator->generate(false, receiver, &shoptest::StockReceiver::onStock);
        ASSERT_EQ(receiver->calls, 1) << c.zone;
        EXPECT_EQ(offers(receiver->received), c.stock) << c.zone;
        // A second device in the same zone on the same day gets the same stock.
        GizmekShopItemGenerator* other = GizmekShopItemGenerator::create();
        other->fillItems2();
        EXPECT_EQ(offers(other->getItems()), c.stock) << c.zone;
    }
}

TEST_F(GizmekShopItemGeneratorTest, TheStockTurnsAtLocalMidnight) {
    // 23:59 and 00:01 local time in Ho Chi Minh City are 16:59 and 17:01 UTC.
    at("Asia/Ho_Chi_Minh", 2026, 3, 10, 16, 59);
    const uint32_t before = GizmekShopItemGenerator::daySeed(engine::Clock::now());
    at("Asia/Ho_Chi_Minh", 2026, 3, 10, 17, 1);
    EXPECT_EQ(GizmekShopItemGenerator::daySeed(engine::Clock::now()), before + 1);
    // In summer time the turn is at local midnight too, not an hour later.
    at("America/New_York", 2026, 7, 1, 3, 59);
    const uint32_t summerBefore = GizmekShopItemGenerator::daySeed(engine::Clock::now());
    at("America/New_York", 2026, 7, 1, 4, 1);
    EXPECT_EQ(GizmekShopItemGenerator::daySeed(engine::Clock::now()), summerBefore + 1);
}

Ovantis::OVCSResponse* priceList(const std::vector<std::pair<int, std::string>>& entries) {
    engine::Array* list = engine::Array::create();
    for (const auto& [price, id] : entries) list->addObject(ShopItem::create(price, id));
    return Ovantis::OVCSResponse::create(Ovantis::OVCSResponse::kSuccess, list);
}

TEST_F(GizmekShopItemGeneratorTest, ServerOffersFollowTheSixAndReplaceTheDeal) {
    at("Asia/Ho_Chi_Minh", 2026, 3, 10, 23, 30);
    GizmekShopItemGenerator* generator = GizmekShopItemGenerator::create();
    fixtures::LogCapture log;
    // Item 9 free and item 13 at 3 instead of 5; item 4 at its list price adds nothing; the rest
    // is skipped: a negative price, an id the table lacks, texts that name no item.
    generator->getItemInfoCallback(priceList({{0, "item_9"},
                                              {3, "item_13"},
                                              {5, "item_4"},
                                              {-2, "item_6"},
                                              {1, "item_99"},
                                              {1, "bonus_3"},
                                              {1, "item_"},
                                              {1, "item_1x"},
                                              {1, ""}}));
    // Worked by hand as above, with 9 and 13 out of the pools:
    //   gold [3 6 12 15] -> 12, [3 6 15] -> 15; silver [4 7 10] -> 10, [4 7] -> 4; copper 5, 14.
    const std::vector<Offer> expected = {{12, 20, false}, {15, 20, false}, {10, 5, false}, {4, 5, false},
                                         {5, 2, false},   {14, 2, false},  {9, 0, true},   {13, 3, true}};
    EXPECT_EQ(offers(generator->getItems()), expected);
    EXPECT_TRUE(log.contains("negative server price")) << "the skipped negative price is logged";
    EXPECT_TRUE(log.contains("item 99"));
}

TEST_F(GizmekShopItemGeneratorTest, AFailedPriceListGivesTheDrawnStockAndTheDeal) {
    at("Asia/Ho_Chi_Minh", 2026, 3, 10, 23, 30);
    for (Ovantis::OVCSResponse* response :
         {Ovantis::OVCSResponse::create(Ovantis::OVCSResponse::kRefused),
          Ovantis::OVCSResponse::create(Ovantis::OVCSResponse::kSuccess, engine::String::create("not a list"))}) {
        GizmekShopItemGenerator* generator = GizmekShopItemGenerator::create();
        generator->getItemInfoCallback(response);
        ASSERT_EQ(generator->getItems().size(), 7u);
        EXPECT_EQ(offers(generator->getItems())[6], (Offer{7, 2, false}));
    }
}

TEST_F(GizmekShopItemGeneratorTest, WithoutFillTheStockIsTheServerOffersAlone) {
    shoptest::StockReceiver* receiver = shoptest::StockReceiver::create();
    GizmekShopItemGenerator* generator = GizmekShopItemGenerator::create();
    generator->generate(false, receiver, &shoptest::StockReceiver::onStock, false);
    ASSERT_EQ(receiver->calls, 1);
    EXPECT_EQ(receiver->received->count(), 0u);
}

TEST_F(GizmekShopItemGeneratorTest, PoolsLeaveOutTheStartingItemsAndWhatIsOffered) {
    engine::Vector<GizmekShopItem*> offered;
    offered.pushBack(GizmekShopItem::create(PlayerItem::create(GameData::itemDataMap[6]), 20, false));
    std::vector<int> ids;
    for (ItemData* data : LuckyDraw::create({1, 2}, 0, offered)->getDrawItemSet()) ids.push_back(data->getItemId());
    EXPECT_EQ(ids, (std::vector<int>{3, 4, 7, 9, 10, 12, 13, 15}));
    EXPECT_EQ(LuckyDraw::create({1}, 0)->getCocoaCost(), 0);
}

TEST_F(GizmekShopItemGeneratorTest, ADryPoolGivesNoOfferAndNoDeal) {
    // No gold to sell: the two gold draws give nothing, the four others still come, and with
    // fewer than six drawn there is no deal.
    shoptest::useItemTable({{1, 1}, {2, 2}, {4, 2}, {5, 3}, {7, 2}, {8, 3}, {10, 2}, {11, 3}});
    at("Asia/Ho_Chi_Minh", 2026, 3, 10, 23, 30);
    GizmekShopItemGenerator* generator = GizmekShopItemGenerator::create();
    generator->fillItems2();
    std::vector<Offer> stock = offers(generator->getItems());
    ASSERT_EQ(stock.size(), 4u);
    for (const Offer& offer : stock) EXPECT_NE(GameData::itemDataMap[offer.itemId]->getRarity(), 1);

    // Exactly six sellable kinds: all six are drawn and nothing is left for the deal.
    shoptest::useItemTable({{3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 3}, {8, 3}});
    GizmekShopItemGenerator* full = GizmekShopItemGenerator::create();
    full->fillItems2();
    EXPECT_EQ(full->getItems().size(), 6u);
}

TEST_F(GizmekShopItemGeneratorTest, TheDealsRedrawsEndWhenTheGeneratorCycles) {
    // Eight sellable kinds: a pool of eight sees only seed mod 8, whose value the generator never
    // changes once it is even. On day 20523 the six are 5 3 6 7 10 8 and every redraw gives 5, so
    // unbounded redraws would never end; after the bounded ones the walk goes on from 5 through
    // 6, 7, 8 to 9, the first kind not drawn (copper: half of 2 is 1).
    shoptest::useItemTable({{3, 1}, {4, 1}, {5, 1}, {6, 2}, {7, 2}, {8, 3}, {9, 3}, {10, 3}});
    at("Asia/Ho_Chi_Minh", 2026, 3, 10, 23, 30);
    GizmekShopItemGenerator* generator = GizmekShopItemGenerator::create();
    generator->fillItems2();
    const std::vector<Offer> expected = {{5, 20, false}, {3, 20, false}, {6, 5, false}, {7, 5, false},
                                         {10, 2, false}, {8, 2, false},  {9, 1, false}};
    EXPECT_EQ(offers(generator->getItems()), expected);
}

}  // namespace
