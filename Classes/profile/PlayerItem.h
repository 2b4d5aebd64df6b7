// One owned item (or a shop offer, or a reward): a node carrying an item kind of the item table
// with its active and passive enhancements, drawn as a framed picture with a grey cover shown
// while its active enhancement is spent for the battle. Only the item id is ever saved; the
// rest is rebuilt from the item table. Leans on ItemData and the engine's nodes.
#pragma once

#include <array>

#include "engine/core/Node.h"

class ItemData;
namespace engine {
class Sprite;
class LayerGradient;
}  // namespace engine

class PlayerItem : public engine::Node {
public:
    enum ACTIVE_ENHANCEMENT_TYPE {
        ACTIVE_NONE = 0,
        ACTIVE_EARTH = 1,
        ACTIVE_LIGHTING = 2,
        ACTIVE_WIND = 3,
        ACTIVE_WEAK_LIGHTING = 4,
        ACTIVE_WEAK_EARTH = 5,
        ACTIVE_WEAK_WIND = 6,
        ACTIVE_NUDGE = 7,
        ACTIVE_FIRE = 8,
        ACTIVE_WATER = 9,
        ACTIVE_WEAK_FIRE = 10,
        ACTIVE_WEAK_WATER = 11,
    };
    enum PASSIVE_ENHANCEMENT_TYPE {
        PASSIVE_NONE = 0,
        PASSIVE_EARTH = 1,
        PASSIVE_LIGHTING = 2,
        PASSIVE_WIND = 3,
        PASSIVE_ELEMENT = 4,
        PASSIVE_SPIN = 5,
        PASSIVE_SPIN_RECOVER = 6,
        PASSIVE_FIRE = 7,
        PASSIVE_WATER = 8,
    };

    // An item of the record's kind; none when `data` is none.
    static PlayerItem* create(ItemData* data);
    bool initWithData(ItemData* data);
    const char* getClassName() const override { return "PlayerItem"; }
    ~PlayerItem() override;

    virtual ItemData* getItemData() const { return itemData_; }
    virtual int getItemId() const { return itemId_; }
    // True for every rarity but 0 (the rarity itself is the record's).
    virtual bool getRarity() const { return rarity_; }
    // The active enhancement can still be fired in this battle.
    virtual bool getUseable() const { return useable_; }
    // The record's eight queue icon codes (shared with the record).
    virtual const std::array<int, 8>* getSlotOrder() const { return slotOrder_; }
    // Picture parts; none when the rarity has no look or the frame is not loaded.
    virtual engine::Sprite* getBackground() const { return background_; }
    virtual engine::Sprite* getFrame() const { return frame_; }
    virtual engine::Sprite* getImg() const { return img_; }
    virtual int getActiveType() const { return activeType_; }
    virtual int getPassiveType() const { return passiveType_; }
    virtual int getActiveValue() const { return activeValue_; }
    virtual int getPassiveValue() const { return passiveValue_; }
    virtual engine::LayerGradient* getBlockLayer() const { return blockLayer_; }

    // Usable again, cover hidden (start of a battle).
    void reset();
    // Spent for this battle, cover shown.
    void setUsed();
    // Whether the grey cover is showing.
    bool isBlocked() const;

    // Frame names of the enhancement icons: the lit or the dimmed look; null for codes without one.
    static const char* activeEnhancementFrame(int code, bool lit);
    static const char* passiveEnhancementFrame(int code, bool lit);
    // Sprites of those icons (autoreleased); an empty sprite for codes without an icon or when
    // the frame is not loaded, so callers can always place the result.
    static engine::Sprite* getActiveEnhancementTypeSprite(int code, bool lit);
    static engine::Sprite* getPassiveEnhancementTypeSprite(int code, bool lit);

    // Picture layout in design units: the frame is this wide, the background and the picture
    // this square, centred on the node's origin.
    static constexpr float kFrameWidth = 220;
    static constexpr float kPictureSize = 180;
    static constexpr int kBlockLayerZ = 3000;

private:
    PlayerItem() = default;
    void setupSprite();

    engine::RefPtr<ItemData> itemData_;
    int itemId_ = 0;
    bool rarity_ = false;
    bool useable_ = true;
    const std::array<int, 8>* slotOrder_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::Sprite* frame_ = nullptr;
    engine::Sprite* img_ = nullptr;
    int activeType_ = 0;
    int passiveType_ = 0;
    int activeValue_ = 0;
    int passiveValue_ = 0;
    engine::LayerGradient* blockLayer_ = nullptr;
};
