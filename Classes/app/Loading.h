// The loading overlay shown while a battle is prepared: a dark veil that takes every touch, the
// hopping hero, and one item of the item table advertised with its name, pictures, enhancements
// and queue icons. Stage selection adds it over its own scene; `scene()` wraps one in a scene of
// its own. Leans on Global (sheets, labels, visible area), GameData's item table, engine::Clock
// and the engine's armatures.
#pragma once

#include <cstdint>

#include "engine/nodes/LayerColor.h"
#include "menus/ItemCard.h"

class ItemData;
namespace engine {
class Scene;
}

class Loading : public engine::LayerColor {
public:
    // Opaque: the screen the battle replaces (a confirmation's text) does not show through.
    static constexpr uint8_t kVeilAlpha = 255;
    static constexpr int kSceneTag = 8;
    static constexpr int kAdvertTag = 9;     // the item's parts, under one node
    static constexpr int kItemNameTag = ItemCard::kNameTag;  // in the advert
    static constexpr int kFrameTag = 15;                    // the card's frame, in the advert
    static constexpr int kArmatureTag = 11;
    static constexpr const char* kArmatureFile = "loadingmorvax.json";
    static constexpr const char* kArmatureName = "loadingmorvax";

    // A new scene holding one overlay.
    static engine::Scene* scene();
    ZV_CREATE_FUNC(Loading)
    bool init() override;
    const char* getClassName() const override { return "Loading"; }

    // Takes every touch, before anything else, and starts the hero.
    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch) override { return true; }

    // The item to advertise at `epochSeconds`: the id the clock points at among 0 .. count - 1,
    // or the next id of the table after it; none only for an empty table.
    static const ItemData* pickItem(int64_t epochSeconds);
    const ItemData* getShownItem() const { return shownItem_; }
    // Shows `item`'s card in place of the one shown.
    void showItem(const ItemData& item);

protected:
    Loading() = default;

private:
    const ItemData* shownItem_ = nullptr;  // a record of the static tables
};
