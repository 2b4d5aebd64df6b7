// LuckyDraw: building a pool from the item table.
#include "shop/LuckyDraw.h"

#include <algorithm>
#include <set>

#include "GameDatas.h"
#include "shop/GizmekShopItem.h"

LuckyDraw* LuckyDraw::create(std::initializer_list<int> rarities, int cocoaCost,
                             const engine::Vector<GizmekShopItem*>& exclude) {
    auto* draw = new LuckyDraw();
    draw->cocoaCost_ = cocoaCost;
    draw->setItemSetContainsRarity(rarities, exclude);
    draw->autorelease();
    return draw;
}

void LuckyDraw::setItemSetContainsRarity(const std::vector<int>& rarities,
                                         const engine::Vector<GizmekShopItem*>& exclude) {
    std::set<int> excluded;
    for (GizmekShopItem* offer : exclude) excluded.insert(offer->getItem()->getItemId());
    itemSet_.clear();
    // The table is keyed by item id, so the walk is in ascending id.
    for (const auto& [id, data] : GameData::itemDataMap) {
        if (!data || id < kFirstSellableItemId || excluded.count(id)) continue;
        if (std::find(rarities.begin(), rarities.end(), data->getRarity()) == rarities.end()) continue;
        itemSet_.pushBack(data);
    }
}
