// The daily login bonus: a five-day calendar of cocoa rewards with the days collected so far,
// today's reward revealed with a turn and a burst, and today's cocoa credited (and saved) as
// the popup is built. A touch anywhere, the cross or the back key closes it and calls its
// creator back (the hub then shows the promotion). Leans on MessagePopupLayerCross,
// DailyBonusData, PlayerInfo and the localised formats.
#pragma once

#include <functional>

#include "app/MessagePopupLayerCross.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"

class DailyBonusPopupLayer : public MessagePopupLayerCross {
public:
    using Callback = std::function<void()>;
    static constexpr int kTouchPriority = -128;
    static constexpr int kTodayTag = 50;
    static constexpr int kColumnTagBase = 10;  // the column of day i: this plus i
    static constexpr int kQuestionTag = 2;     // the "?" of a day not yet collected

    static DailyBonusPopupLayer* create(Callback callback);
    const char* getClassName() const override { return "DailyBonusPopupLayer"; }
    bool initWithCallBack(Callback callback);

    // The popup goes, then the creator's callback runs.
    void callbackTarget();
    void closePopup(engine::Ref* sender) override { callbackTarget(); }

    int getTodayColumn() const { return today_; }
    int getCreditedCocoa() const { return credited_; }
    engine::Array* getDays() const { return days_; }

    bool onTouchBegan(engine::Touch*) override { return true; }
    void onTouchEnded(engine::Touch*) override { callbackTarget(); }
    void onExit() override;

protected:
    DailyBonusPopupLayer() = default;

private:
    engine::Node* buildCalendar();
    void addToday(engine::Node* content);
    Callback callback_;
    engine::RefPtr<engine::Array> days_;
    int today_ = 0;
    int credited_ = 0;
    bool closed_ = false;
};
