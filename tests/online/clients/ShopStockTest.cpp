// The day's shop stock of a returning player against the emulator's price server: its offers
// follow the six drawn kinds and take the deal's place; an answer that is no price list leaves
// the drawn stock with its deal.
#include "OnlineTestSupport.h"

#include "GameDatas.h"
#include "engine/base/Values.h"
#include "fixtures/ShopFixture.h"
#include "shop/GizmekShopItemGenerator.h"

namespace {

class ShopStockTest : public onlinetest::OnlineTest {
protected:
    void SetUp() override {
        OnlineTest::SetUp();
        std::vector<std::pair<int, int>> table;
        for (int id = 1; id <= 16; ++id) table.emplace_back(id, id % 3 + 1);
        shoptest::useItemTable(table);
    }
    // The stock a returning player gets now, through the price server.
    engine::Array* stock() {
        receiver_ = shoptest::StockReceiver::create();
        generator_ = GizmekShopItemGenerator::create();
        generator_->generate(true, receiver_.get(), &shoptest::StockReceiver::onStock);
        EXPECT_TRUE(onlinetest::pumpUntil([&] { return receiver_->received != nullptr; }));
        return receiver_->received;
    }
    engine::RefPtr<shoptest::StockReceiver> receiver_;
    engine::RefPtr<GizmekShopItemGenerator> generator_;
};

GizmekShopItem* offerAt(engine::Array* stock, size_t index) {
    return static_cast<GizmekShopItem*>(stock->objectAtIndex(index));
}

TEST_F(ShopStockTest, ServerOffersReplaceTheDeal) {
    // Item 9 (rarity 1, gold: list price 20) is free today; item 6 at its list price changes nothing.
    emulator().configure(R"({"prices": [{"price": "0", "itemid": "item_9"}, {"price": "200", "itemid": "item_6"}]})");
    engine::Array* offers = stock();
    ASSERT_NE(offers, nullptr);
    EXPECT_EQ(only("/price/getItemData.php").body, "gamecode=morvax&zeroprice=1");
    ASSERT_EQ(offers->count(), 7u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_FALSE(offerAt(offers, i)->isServerOffer()) << i;
        EXPECT_NE(offerAt(offers, i)->getItem()->getItemId(), 9) << "the server's kind is not drawn again";
    }
    EXPECT_TRUE(offerAt(offers, 6)->isServerOffer());
    EXPECT_EQ(offerAt(offers, 6)->getItem()->getItemId(), 9);
    EXPECT_EQ(offerAt(offers, 6)->getPrice(), 0);
}

TEST_F(ShopStockTest, AnUnreadablePriceListMeansNoServerOffers) {
    emulator().setFault("/price/getItemData.php", "garbage");
    engine::Array* offers = stock();
    ASSERT_NE(offers, nullptr);
    ASSERT_EQ(offers->count(), 7u);
    for (engine::Ref* object : offers->items()) EXPECT_FALSE(static_cast<GizmekShopItem*>(object)->isServerOffer());
    const GizmekShopItem* deal = offerAt(offers, 6);
    EXPECT_EQ(deal->getPrice(), deal->getItem()->getItemData()->getShopPrice() / 2);
}

}  // namespace
