// One draw pool of the shop: the sellable item kinds of the item table with the given rarities,
// in ascending item id, leaving out the starting equipment (items 1 and 2) and the kinds already
// offered in an exclusion list. Draws themselves are the stock generator's. Leans on GameData
// (the item table) and GizmekShopItem.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "shop/GizmekShopItem.h"

class ItemData;

class LuckyDraw : public engine::Ref {
public:
    // Items 1 and 2 are what every player starts with; the shop never sells them.
    static constexpr int kFirstSellableItemId = 3;

    // The kinds offered in `exclude` are left out.
    static LuckyDraw* create(std::initializer_list<int> rarities, int cocoaCost,
                             const engine::Vector<GizmekShopItem*>& exclude);
    static LuckyDraw* create(std::initializer_list<int> rarities, int cocoaCost) {
        return create(rarities, cocoaCost, {});
    }

    // The pool, in ascending item id.
    const engine::Vector<ItemData*>& getDrawItemSet() const { return itemSet_; }
    int getCocoaCost() const { return cocoaCost_; }
    void setCocoaCost(int cost) { cocoaCost_ = cost; }

    void setItemSetContainsRarity(const std::vector<int>& rarities, const engine::Vector<GizmekShopItem*>& exclude);

private:
    LuckyDraw() = default;
    engine::Vector<ItemData*> itemSet_;
    int cocoaCost_ = 0;
};
