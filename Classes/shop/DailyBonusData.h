// One day of the login bonus calendar: the reward's picture, its cocoa and its frame colour,
// and the five days of the calendar in column order. Leans on the engine's reference counting.
#pragma once

#include <string>

#include "engine/base/Ref.h"

class DailyBonusData : public engine::Ref {
public:
    static constexpr int kDays = 5;

    static DailyBonusData* create(const std::string& imgName, int cocoa, int rarity);
    // The calendar's day `column` (0-4); none outside it.
    static DailyBonusData* forColumn(int column);
    // Today's column for the stored counter "login_bonus_get".
    static int todayColumn(int counter);

    const std::string& getImgName() const { return imgName_; }
    int getCocoa() const { return cocoa_; }
    // 1 gold, 2 silver, 3 copper.
    int getRarity() const { return rarity_; }
    std::string getBgFramename() const;
    std::string getBorderFramename() const;

private:
    DailyBonusData() = default;
    std::string imgName_;
    int cocoa_ = 0;
    int rarity_ = 3;
};
