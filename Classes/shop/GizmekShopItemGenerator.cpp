// GizmekShopItemGenerator: the day seed, the draws, the deal and the server offers.
#include "shop/GizmekShopItemGenerator.h"

#include <cstdlib>
#include <set>
#include <string>

#include "GameDatas.h"
#include "app/Notifications.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/events/NotificationCenter.h"
#include "online/OVCSHelper.h"
#include "online/OVCSResponse.h"
#include "shop/LuckyDraw.h"

namespace {
constexpr uint32_t kSeedMask = 0xFFFFFF;
constexpr int64_t kSecondsPerDay = 86400;

// The item id of a server entry "item_<id>"; -1 for any other text.
int itemIdOf(const std::string& serverId) {
    const size_t underscore = serverId.find('_');
    if (underscore == std::string::npos || serverId.compare(0, underscore, "item") != 0) return -1;
    const std::string digits = serverId.substr(underscore + 1);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::atoi(digits.c_str());
}
}  // namespace

bool GizmekShopItemGenerator::init() {
    seed_ = 1;
    return true;
}

GizmekShopItemGenerator::~GizmekShopItemGenerator() {
    engine::NotificationCenter::getInstance()->removeObserver(this, Notifications::kShopItems);
}

uint32_t GizmekShopItemGenerator::daySeed(int64_t epochSeconds) {
    // The offset of the day itself (summer time included), so the stock turns at local midnight.
    const int64_t local = epochSeconds + engine::Clock::utcOffsetSeconds(epochSeconds);
    int64_t day = local / kSecondsPerDay;
    if (local < 0 && local % kSecondsPerDay != 0) --day;
    return static_cast<uint32_t>(day) & kSeedMask;
}

void GizmekShopItemGenerator::generate(bool askServer, engine::Ref* target, Callback callback, bool fill) {
    auto* notifications = engine::NotificationCenter::getInstance();
    notifications->removeObserver(this, Notifications::kShopItems);
    fill_ = fill;
    target_ = target;
    callback_ = callback;
    items_.clear();
    if (askServer) {
        notifications->addObserver(this, &GizmekShopItemGenerator::getItemInfoCallback, Notifications::kShopItems);
        OVCSHelper::sharedHelper()->getShopItems();
        return;
    }
    if (fill_) fillItems2();
    finish();
}

void GizmekShopItemGenerator::getItemInfoCallback(engine::Ref* object) {
    engine::NotificationCenter::getInstance()->removeObserver(this, Notifications::kShopItems);
    auto* response = dynamic_cast<Ovantis::OVCSResponse*>(object);
    auto* list = response ? dynamic_cast<engine::Array*>(response->getData()) : nullptr;
    if (response && response->getErrorCode() == Ovantis::OVCSResponse::kSuccess && list) {
        addServerOffers(list);
    } else {
        engine::log("shop stock: no price list (error %d); no server offers today",
                    response ? static_cast<int>(response->getErrorCode()) : -1);
    }
    if (fill_) fillItems2();
    finish();
}

void GizmekShopItemGenerator::addServerOffers(engine::Array* shopItems) {
    for (engine::Ref* object : shopItems->items()) {
        auto* entry = dynamic_cast<ShopItem*>(object);
        if (!entry) continue;
        const int itemId = itemIdOf(entry->getItemId());
        if (itemId < 0) continue;
        auto found = GameData::itemDataMap.find(itemId);
        if (found == GameData::itemDataMap.end() || !found->second) {
            engine::log("shop stock: the price list names item %d, which the item table lacks", itemId);
            continue;
        }
        ItemData* data = found->second;
        if (entry->getPrice() < 0) {
            // A price below nothing would pay the player for buying.
            engine::log("shop stock: item %d has a negative server price %d; skipped", itemId, entry->getPrice());
            continue;
        }
        if (entry->getPrice() == data->getShopPrice()) continue;
        items_.pushBack(GizmekShopItem::create(PlayerItem::create(data), entry->getPrice(), true));
    }
}

PlayerItem* GizmekShopItemGenerator::drawItem(LuckyDraw* pool) {
    const engine::Vector<ItemData*>& set = pool->getDrawItemSet();
    if (set.empty()) return nullptr;
    seed_ = (seed_ * (seed_ + 3)) & kSeedMask;
    return PlayerItem::create(set.at(seed_ % set.size()));
}

void GizmekShopItemGenerator::fillItems2() {
    seed_ = daySeed(engine::Clock::now());
    // Two of each rarity, every draw from a fresh pool that leaves out what the stock holds, so
    // the six are different kinds and none the server already offers. They go in front of the
    // server offers; a pool that has run dry gives nothing and the next draw takes its place.
    size_t next = 0;
    for (int rarity : {1, 1, 2, 2, 3, 3}) {
        PlayerItem* item = drawItem(LuckyDraw::create({rarity}, 0, items_));
        if (!item) {
            engine::log("shop stock: no item of rarity %d left to draw", rarity);
            continue;
        }
        items_.insert(next++, GizmekShopItem::create(item, item->getItemData()->getShopPrice(), false));
    }
    if (items_.size() == kDrawnOffers) addDeal();
}

void GizmekShopItemGenerator::addDeal() {
    std::set<int> drawn;
    for (GizmekShopItem* offer : items_) drawn.insert(offer->getItem()->getItemId());
    LuckyDraw* pool = LuckyDraw::create({1, 2, 3}, 0);
    const engine::Vector<ItemData*>& set = pool->getDrawItemSet();
    bool anyLeft = false;
    for (ItemData* data : set) anyLeft = anyLeft || !drawn.count(data->getItemId());
    if (!anyLeft) {
        engine::log("shop stock: no kind left for the deal");
        return;
    }
    // Redraw until the kind is a new one. The generator can settle into a short cycle that never
    // reaches one (its low bits repeat), so the redraws are bounded and the walk then moves on
    // from the last draw to the next new kind of the pool.
    PlayerItem* item = drawItem(pool);
    for (int draws = 1; drawn.count(item->getItemId()) && draws < kMaxDealDraws; ++draws) item = drawItem(pool);
    if (drawn.count(item->getItemId())) {
        size_t index = seed_ % set.size();
        while (drawn.count(set.at(index)->getItemId())) index = (index + 1) % set.size();
        item = PlayerItem::create(set.at(index));
    }
    items_.insert(kDrawnOffers, GizmekShopItem::create(item, item->getItemData()->getShopPrice() / 2, false));
}

void GizmekShopItemGenerator::finish() {
    engine::Array* stock = engine::Array::create();
    for (GizmekShopItem* offer : items_) stock->addObject(offer);
    // The target is let go before the call, so a target that drops this generator in its callback
    // ends no cycle of references; the local handle keeps both alive through the call.
    engine::RefPtr<engine::Ref> target = std::move(target_);
    engine::RefPtr<GizmekShopItemGenerator> self(this);
    Callback callback = callback_;
    callback_ = nullptr;
    if (target && callback) (target.get()->*callback)(stock);
}
