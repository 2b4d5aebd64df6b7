// The bonus calendar's table.
#include "shop/DailyBonusData.h"

namespace {
// Keeps the five-day reward table and turns a column into a DailyBonusData, whose rarity later
// picks the frame names of its background and border. todayColumn maps the stored counter to a
// column that forColumn accepts.
struct Day {
    const char* picture;
    int cocoa;
    int rarity;
};
constexpr Day kCalendar[DailyBonusData::kDays] = {{"icon_cocoa.png", 1, 3},
                                                  {"today_cocoa2.png", 2, 2},
                                                  {"today_cocoa2.png", 2, 2},
                                                  {"today_cocoa3.png", 3, 1},
                                                  {"today_cocoa3.png", 3, 1}};
const char* rarityName(int rarity) { return rarity == 1 ? "gold" : rarity == 2 ? "silver" : "copper"; }
}  // namespace

// The day is autoreleased, so a caller that keeps it must retain it.
DailyBonusData* DailyBonusData::create(const std::string& imgName, int cocoa, int rarity) {
    auto* day = new DailyBonusData();
    day->imgName_ = imgName;
    day->cocoa_ = cocoa;
    day->rarity_ = rarity;
    day->autorelease();
    return day;
}

DailyBonusData* DailyBonusData::forColumn(int column) {
    if (column < 0 || column >= kDays) return nullptr;
    const Day& day = kCalendar[column];
    return create(day.picture, day.cocoa, day.rarity);
}

// Counter 1 gives column 0, 5 gives 4 and 6 wraps to 0; an unset counter of 0 also gives 4. Adding
// kDays after the first remainder keeps negatives in range: -6 gives -2, then 3.
int DailyBonusData::todayColumn(int counter) { return ((counter + 4) % kDays + kDays) % kDays; }

std::string DailyBonusData::getBgFramename() const { return std::string("item_") + rarityName(rarity_) + "_bg.png"; }

std::string DailyBonusData::getBorderFramename() const {
    return std::string("item_") + rarityName(rarity_) + "_border.png";
}
