// The loading overlay shown while a battle is prepared: a dark veil that takes every touch, the
// hopping hero, and one item of the item table advertised with its name, pictures, enhancements
// and queue icons. Stage selection adds it over its own scene; `scene()` wraps one in a scene of
// its own. Leans on Global (sheets, labels, visible area), GameData's item table, engine::Clock
// and the engine's armatures.
#pragma once

#include <cstdint>

#include "engine/nodes/LayerColor.h"

class ItemData;
namespace engine {
class Scene;
}

class Loading : public engine::LayerColor {
public:
    static constexpr uint8_t kVeilAlpha = 225;
    static constexpr int kSceneTag = 8;
    static constexpr int kAdvertTag = 9;     // the item's parts, under one node
    static constexpr int kItemNameTag = 10;  // in the advert
    // The screen width the advert is laid out for; narrower screens shrink it.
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

protected:
    Loading() = default;

private:
    void showItem(const ItemData& item);
    const ItemData* shownItem_ = nullptr;  // a record of the static tables
};
