// Item records and their presentation: frame names for the pictures and icons, localised
// descriptions of the enhancements, the shop price.
#include "data/ItemData.h"

#include <cstdio>

#include "text/StaticData.h"

namespace {
// One row of the active table: the icon's frame, the key of its description, and whether the
// item's value is put into that text.
struct ActiveCode {
    const char* frame;
    const char* descKey;
    // When false, getActiveDesc returns the text as it stands and the item's active value never
    // shows, as for codes 4, 5, 6, 10 and 11.
    bool formatted;
};
// Index = active code; 0 is "none".
constexpr ActiveCode kActiveCodes[] = {
    {"", "", false},
    {"icon_a_earth.png", "item_active_text_00", true},
    {"icon_a_lighting.png", "item_active_text_01", true},
    {"icon_a_wind.png", "item_active_text_02", true},
    {"icon_a_weak_lighting.png", "item_active_text_05", false},
    {"icon_a_weak_earth.png", "item_active_text_03", false},
    {"icon_a_weak_wind.png", "item_active_text_04", false},
    {"icon_a_nudge2.png", "item_active_text_06", true},
    {"icon_a_fire.png", "item_active_text_07", true},
    {"icon_a_water.png", "item_active_text_08", true},
    {"icon_a_weak_fire.png", "item_active_text_09", false},
    {"icon_a_weak_water.png", "item_active_text_10", false},
};
// Needs no flag like ActiveCode's, since getPassiveDesc puts the value into every passive text.
struct PassiveCode {
    const char* frame;
    const char* descKey;
};
// Index = passive code, 0 being "none". The numbers in the text keys don't follow the codes (code
// 1 uses passive_att_01, code 2 passive_att_00), so a row's position must not change to suit its
// key.
constexpr PassiveCode kPassiveCodes[] = {
    {"", ""},
    {"icon_b_earth.png", "passive_att_01"},
    {"icon_b_lighting.png", "passive_att_00"},
    {"icon_b_wind.png", "passive_att_02"},
    {"icon_b_element.png", "passive_att_05"},
    {"icon_b_spin5.png", "passive_att_04"},
    {"icon_b_spin3.png", "passive_att_03"},
    {"icon_b_fire.png", "passive_att_06"},
    {"icon_b_water.png", "passive_att_07"},
};
// Index = icon type; the blocked cell (6) and the empty cell have no picture.
constexpr const char* kSlotFrames[] = {
    nullptr,          "icon_earth.png", "icon_lighting.png", "icon_wind.png",  "icon_5element.png",
    "icon_cocoa.png", nullptr,          "icon_fire.png",     "icon_water.png",
};

// The counts come from the tables, so a row added at the end widens the range checks below by
// itself.
constexpr int kActiveCount = static_cast<int>(sizeof kActiveCodes / sizeof kActiveCodes[0]);
constexpr int kPassiveCount = static_cast<int>(sizeof kPassiveCodes / sizeof kPassiveCodes[0]);
constexpr int kSlotCount = static_cast<int>(sizeof kSlotFrames / sizeof kSlotFrames[0]);
constexpr size_t kMaxNameCharacters = 100;
}  // namespace

ItemData* ItemData::create() {
    auto* record = new ItemData();
    return engine::createWithInit(record, record->init());
}

void ItemData::setName(const std::string& name) {
    // Keep at most 100 characters without cutting a UTF-8 sequence in two.
    size_t characters = 0, i = 0;
    while (i < name.size()) {
        // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character and
        // is counted.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80) {
            // Tested before counting, so the loop stops on the first byte of character 101, with
            // all bytes of character 100 already passed. 99 ASCII letters, a two-byte letter and
            // more text give i = 101.
            if (characters == kMaxNameCharacters) break;
            ++characters;
        }
        ++i;
    }
    name_ = name.substr(0, i);
}

// An index outside 0-7 is ignored, but the code is stored unchecked; slotFrameForCode does the
// range check when it is read.
void ItemData::setSlot(int index, int code) {
    if (index >= 0 && index < 8) slotOrder_[index] = code;
}

// Code 0 gives null, not the empty name in its row, so callers need only test for null.
const char* ItemData::activeFrameForCode(int code) {
    return code >= 1 && code < kActiveCount ? kActiveCodes[code].frame : nullptr;
}
const char* ItemData::passiveFrameForCode(int code) {
    return code >= 1 && code < kPassiveCount ? kPassiveCodes[code].frame : nullptr;
}
const char* ItemData::slotFrameForCode(int code) {
    return code >= 0 && code < kSlotCount ? kSlotFrames[code] : nullptr;
}

void ItemData::getItemFramename(std::string& out) const {
    char buffer[32];
    // Two digits are a minimum: image 7 gives "item_07.png", image 123 "item_123.png". Any int
    // fits the buffer.
    std::snprintf(buffer, sizeof buffer, "item_%02d.png", imgId_);
    out = buffer;
}

void ItemData::getBarFramename(std::string& out) const {
    switch (rarity_) {
        case 1: out = "item_gold_bar.png"; break;
        case 2: out = "item_silver_bar.png"; break;
        case 3: out = "item_copper_bar.png"; break;
        // The caller's string keeps its old content here, so one reused between items would still
        // hold the previous bar; the background and border fall back to copper instead.
        default: break;
    }
}

void ItemData::getBgFramename(std::string& out) const {
    out = rarity_ == 1 ? "item_gold_bg.png" : rarity_ == 2 ? "item_silver_bg.png" : "item_copper_bg.png";
}

void ItemData::getBorderFramename(std::string& out) const {
    out = rarity_ == 1 ? "item_gold_border.png" : rarity_ == 2 ? "item_silver_border.png" : "item_copper_border.png";
}

void ItemData::getActiveFramename(std::string& out) const {
    // Code 0 is tested apart because the lookup returns null for it as well as for unknown codes,
    // and only 0 may clear the text.
    if (activeType_ == 0)
        out.clear();
    else if (const char* frame = activeFrameForCode(activeType_))
        out = frame;
}

void ItemData::getPassiveFramename(std::string& out) const {
    if (passiveType_ == 0)
        out.clear();
    else if (const char* frame = passiveFrameForCode(passiveType_))
        out = frame;
}

void ItemData::getSlotFramename(std::string& out, int index) const {
    if (index < 0 || index >= 8) return;
    if (const char* frame = slotFrameForCode(slotOrder_[index])) out = frame;
}

std::string ItemData::getLocalisedName() const {
    // The id is not padded: item 7 looks up "item_name_7".
    std::string text = StaticData::stringFromKey("item_name_" + std::to_string(itemId_));
    return text.empty() ? name_ : text;
}

void ItemData::getActiveDesc(std::string& out) const {
    if (activeType_ == 0) {
        out.clear();
        return;
    }
    // Keeps a negative code or one past the table from indexing it; the text is then left
    // unchanged.
    if (activeType_ < 1 || activeType_ >= kActiveCount) return;
    const ActiveCode& code = kActiveCodes[activeType_];
    std::string text = StaticData::stringFromKey(code.descKey);
    out = code.formatted ? StaticData::formatInteger(text, valueActive_) : text;
}

void ItemData::getPassiveDesc(std::string& out) const {
    if (passiveType_ == 0) {
        out.clear();
        return;
    }
    if (passiveType_ < 1 || passiveType_ >= kPassiveCount) return;
    out = StaticData::formatInteger(StaticData::stringFromKey(kPassiveCodes[passiveType_].descKey), valuePassive_);
}

int ItemData::getShopPrice() const { return rarity_ == 1 ? 20 : rarity_ == 2 ? 5 : 2; }
