// One item kind of the item table ("item.xml"): its picture, rarity, the eight icons it feeds
// into the battle's queue and its active and passive enhancements. Also turns those codes into
// sprite frame names and localised descriptions for the screens. Leans on engine::Ref and, for
// the descriptions, on StaticData.
#pragma once

#include <array>
#include <string>

#include "engine/base/Ref.h"

class ItemData : public engine::Ref {
public:
    static ItemData* create();
    bool init() { return true; }

    virtual int getItemId() const { return itemId_; }
    virtual int getImgId() const { return imgId_; }
    virtual int getPassiveType() const { return passiveType_; }
    virtual int getActiveType() const { return activeType_; }
    virtual int getRarity() const { return rarity_; }
    virtual int getValuePassive() const { return valuePassive_; }
    virtual int getValueActive() const { return valueActive_; }

    // The table's name ("Name" of item.xml), at most 100 characters.
    const std::string& getName() const { return name_; }
    // The name the screens show: the text of "item_name_<id>" in the player's language, or the
    // table's name when the text tables lack the item.
    std::string getLocalisedName() const;
    // Icon codes of the battle queue, index 0-7; each normally 1..8 (6 is the blocked cell).
    const std::array<int, 8>& getSlotOrder() const { return slotOrder_; }

    // --- Presentation ----------------------------------------------------------------------
    // Each writes the text into `out`; where noted a code with nothing to show leaves `out` as it was.
    void getItemFramename(std::string& out) const;    // "item_%02d.png"
    void getBarFramename(std::string& out) const;     // rarity 1-3 only, else unchanged
    void getBgFramename(std::string& out) const;      // rarity 1, 2, else copper
    void getBorderFramename(std::string& out) const;  // rarity 1, 2, else copper
    void getActiveFramename(std::string& out) const;  // 0 -> "", unknown -> unchanged
    void getPassiveFramename(std::string& out) const;
    // Frame of the queue icon in slot `index` (0-7); codes without a frame leave `out` unchanged.
    void getSlotFramename(std::string& out, int index) const;
    void getActiveDesc(std::string& out) const;
    void getPassiveDesc(std::string& out) const;
    // Price in cocoa: 20 for gold, 5 for silver, 2 for anything else.
    int getShopPrice() const;

    // Frame names by code, shared with PlayerItem and the screens; null for codes without one.
    static const char* activeFrameForCode(int code);
    static const char* passiveFrameForCode(int code);
    static const char* slotFrameForCode(int code);

    // Filled by the loader.
    void setItemId(int v) { itemId_ = v; }
    void setImgId(int v) { imgId_ = v; }
    void setPassiveType(int v) { passiveType_ = v; }
    void setActiveType(int v) { activeType_ = v; }
    void setRarity(int v) { rarity_ = v; }
    void setValuePassive(int v) { valuePassive_ = v; }
    void setValueActive(int v) { valueActive_ = v; }
    void setName(const std::string& name);
    void setSlot(int index, int code);

protected:
    ItemData() = default;

private:
    std::array<int, 8> slotOrder_{};
    std::string name_;
    int itemId_ = 0;
    int imgId_ = 0;
    int passiveType_ = 0;
    int valuePassive_ = 0;
    int activeType_ = 0;
    int valueActive_ = 0;
    int rarity_ = 0;
};
