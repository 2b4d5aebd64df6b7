// A new player's next days, from the store the tutorial left: one launch a day, each at 20:00
// UTC. That is four hours before the login bonus's day ends (midnight UTC), so a day later is
// plainly a new day for it, and the local day of the stock (whose countdown runs to the local
// midnight) turns between two launches in any time zone. Day by day
// the hub greets the player with that day's login bonus (the days collected so far, today's
// reward, its cocoa credited and stored), a second launch the same day shows none, a missed day
// starts the calendar again at day 1; the stamina a lost battle took is back the next evening;
// the shop's daily deals keep their stock within a day and change it the next. Killed at any
// moment, the next start keeps the cocoa, the bonus counter and the stamina as far as they were
// shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Story.h"
#include "fixtures/SavedStates.h"
#include "shop/CountdownText.h"

namespace {

constexpr long kDay = 86400;
// 2023-11-15 20:00 UTC: the evening after the tutorial of "tutorial-done" (played at 1700000000,
// 2023-11-14 22:13 UTC, already 06:13 of the 15th at UTC+8).
constexpr long kFirstEvening = 1700078400;

// The login bonus calendar: the cocoa of days 1 to 5, and the counter the game stores for each.
constexpr int kReward[5] = {1, 2, 2, 3, 3};
int storedCounter(int day) { return day % 5; }

// Level 2's most stamina (PlayerLevel.xml), which a night fills again; mission 4 costs 2.
constexpr int kFullStamina = 11;
constexpr int kMission4Cost = 2;

struct Day {
    const char* what;
    long clock;
    int bonusDay;  // the calendar's day that greets the player, 0 for none
    bool battle;   // mission 4 played and lost; the defeat's hints lead to the shop
};

const std::vector<Day> kDays = {
    {"the evening after the tutorial", kFirstEvening, 2, true},
    {"five minutes later, the same day", kFirstEvening + 300, 0, false},
    {"the next evening", kFirstEvening + kDay, 3, false},
    {"a day missed: the calendar starts again", kFirstEvening + 3 * kDay, 1, false},
    {"the next evening", kFirstEvening + 4 * kDay, 2, false},
    {"the next evening", kFirstEvening + 5 * kDay, 3, false},
    {"the next evening", kFirstEvening + 6 * kDay, 4, false},
    {"the next evening", kFirstEvening + 7 * kDay, 5, false},
};

// The login bonus's day (UTC); at 20:00 it is the shop's and the stock's day as well.
bool sameDay(long a, long b) { return a / kDay == b / kDay; }

// 720 x 1280: the visible area is 1152 x 2048, its centre x 576. The splash (the profile catches up on the stamina the night gave back, and stores it) and the
// title: its first touch skips the intro, the second goes into the game.
const std::string kToTheTitle = "wait 6.5\nwait-network 10\nwait 1";
const std::string kToTheHub = "tap 576 1024\nwait 0.2\ntap 576 1024\nwait 2";

// Where a day's beats stand in its launch.
struct DayBeats {
    size_t greeting = 0;   // the hub as the title left the player there
    size_t promotion = 0;  // the deal of the day over the hub
    size_t hub = 0;        // the deal of the day closed with the back key
    size_t battle = 0;     // the battle under way (battle days)
    size_t deals = 0;      // the shop's daily deals
    size_t dealsEnd = 0;   // and scrolled to their end
    size_t home = 0;       // back on the hub through the player bar
};

struct NextDays {
    story::Story story;
    std::vector<DayBeats> beats;
};

NextDays nextDays() {
    NextDays days;
    days.story.settingsFrom = fixtures::savedState("tutorial-done");
    for (const Day& day : kDays) {
        story::Launch launch;
        launch.clock = day.clock;
        DayBeats at;
        auto beat = [&launch](const std::string& action, const std::string& scene) {
            launch.beats.push_back({action, scene});
            return launch.beats.size() - 1;
        };
        beat(kToTheTitle, "TitleScene");
        at.greeting = beat(kToTheHub, "StageSelectScene");
        // A touch anywhere closes the bonus; the deal of the day follows it, or greets alone.
        at.promotion = day.bonusDay ? beat("tap 576 1024\nwait 1", "StageSelectScene") : at.greeting;
        at.hub = beat("back\nwait 0.5", "StageSelectScene");
        if (day.battle) {
            // Mission 4 at the top of the list, then the confirmation's yes.
            at.battle = beat("tap 400 1640\nwait 1\ntap 840 880\nwait 4", "GameSceneTTT");
            beat("end-battle lost\nwait 2", "GameSceneTTT");
            // The defeat's close cross, its two hints, and the shop they lead to.
            beat("tap 976 1950\nwait 1\ntap 576 1400\nwait 1\ntap 576 1400\nwait 3", "GizmekScene2");
        } else {
            beat("tap 806 150\nwait 3", "GizmekScene2");  // the player bar's shop button
        }
        at.deals = beat("tap 576 1600\nwait 1", "GizmekScene2");  // the daily deal banner, first of the menu
        at.dealsEnd = beat("drag 576 800 576 1500 0.5\nwait 1", "GizmekScene2");  // the list's last rows
        at.home = beat("tap 120 110\nwait 3", "StageSelectScene");                // the player bar's mission button
        days.story.launches.push_back(launch);
        days.beats.push_back(at);
    }
    return days;
}

// --- Reading the dumps ---------------------------------------------------------------------------

using story::forEachNode;
using story::isClass;

int tagOf(const rapidjson::Value& node) { return node.HasMember("tag") ? node["tag"].GetInt() : -1; }

std::string textOf(const rapidjson::Value& node) {
    return node.HasMember("text") && node["text"].IsString() ? node["text"].GetString() : "";
}

// Every label's text under the first node of that class (none without one).
std::vector<std::string> textsUnder(const story::SceneDump& dump, const char* className) {
    std::vector<std::string> texts;
    if (const rapidjson::Value* root = dump.find(className))
        forEachNode(*root, [&](const rapidjson::Value& node) {
            if (node.HasMember("text")) texts.push_back(textOf(node));
        });
    return texts;
}

bool contains(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& shown : texts)
        if (shown == text) return true;
    return false;
}

// The bonus popup as a player reads it: the days before today collected (their name bright,
// their picture shown), today and the days to come dimmed behind a "?", today's day large and
// its cocoa under the turning reward.
::testing::AssertionResult showsCalendar(const story::SceneDump& dump, int today) {
    const rapidjson::Value* popup = dump.find("DailyBonusPopupLayer");
    if (!popup) return ::testing::AssertionFailure() << "no bonus popup";
    std::string wrong;
    for (int day = 1; day <= 5; ++day) {
        const bool collected = day < today;
        const std::string name = "Day " + std::to_string(day);
        int names = 0, opacity = -1;
        bool question = false;
        forEachNode(*popup, [&](const rapidjson::Value& node) {
            if (textOf(node) == name && names++ == 0) opacity = node["opacity"].GetInt();
            if (tagOf(node) == 10 + day - 1)  // the day's column
                forEachNode(node, [&](const rapidjson::Value& inner) { question = question || textOf(inner) == "?"; });
        });
        if (opacity != (collected ? 255 : 110))
            wrong += "  " + name + "'s name at opacity " + std::to_string(opacity) + "\n";
        if (question == collected) wrong += "  " + name + (collected ? " hides its reward\n" : " shows its reward\n");
        if (names != (day == today ? 2 : 1))  // today's name once more, large, above the reward
            wrong += "  " + name + " written " + std::to_string(names) + " times\n";
    }
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
    const std::string cocoa = std::string("+") + std::to_string(kReward[today - 1]) + " Cocoa";
    if (!contains(textsUnder(dump, "DailyBonusPopupLayer"), cocoa)) wrong += "  no \"" + cocoa + "\"\n";
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the calendar of day " << today << " is not shown:\n" << wrong;
}

// The names of the daily deals, in the list's order.
std::vector<std::string> dealNames(const story::SceneDump& dump) {
    std::vector<std::string> names;
    if (const rapidjson::Value* deals = dump.find("DailyDealLayer"))
        forEachNode(*deals, [&](const rapidjson::Value& node) {
            if (!isClass(node, "DailyDealCell")) return;
            forEachNode(node, [&](const rapidjson::Value& inner) {
                if (isClass(inner, "Label") && tagOf(inner) != 2000) names.push_back(textOf(inner));  // not "Buy"
            });
        });
    return names;
}

std::string shopCountdown(const story::SceneDump& dump) {
    std::string text;
    if (const rapidjson::Value* deals = dump.find("DailyDealLayer"))
        for (const auto& child : (*deals)["children"].GetArray())
            if (tagOf(child) == 1003) text = textOf(child);
    return text;
}

TEST(NextDaysStory, EachNewDayBringsItsLoginBonusFullStaminaAndTheDaysStockTheSameDayNothingMore) {
    const NextDays days = nextDays();
    const story::Played played = story::play(days.story);
    ASSERT_EQ(played.error(), "");
    EXPECT_TRUE(played.scenesAsWritten());

    std::vector<std::string> previousStock;
    for (size_t l = 0; l < kDays.size(); ++l) {
        const Day& day = kDays[l];
        const DayBeats& at = days.beats[l];
        SCOPED_TRACE("launch " + std::to_string(l) + ", " + day.what);
        const bool newDay = l == 0 || !sameDay(kDays[l - 1].clock, day.clock);
        const story::SettingsDump& start = played.settingsAtStart(l);
        const story::SettingsDump& greeted = played.settings(l, at.greeting);
        const story::SceneDump& hub = played.scene(l, at.greeting);

        // The login bonus: shown, credited and stored on a new day, only then.
        if (day.bonusDay) {
            EXPECT_TRUE(showsCalendar(hub, day.bonusDay));
            EXPECT_EQ(greeted.integer("login_bonus_get"), storedCounter(day.bonusDay));
            EXPECT_EQ(greeted.integer("cocoa"), start.integer("cocoa") + kReward[day.bonusDay - 1]);
            EXPECT_GE(greeted.integer("last_login_bonus_time"), day.clock);
            EXPECT_LT(greeted.integer("last_login_bonus_time"), day.clock + 60);
        } else {
            EXPECT_EQ(hub.count("DailyBonusPopupLayer"), 0);
            for (const char* key : {"login_bonus_get", "last_login_bonus_time", "cocoa"})
                EXPECT_EQ(greeted.valueText(key), start.valueText(key)) << key;
        }
        // The deal of the day once a run, after the bonus; the back key closes it on the hub.
        EXPECT_EQ(played.scene(l, at.promotion).count("PromotionLayer"), 1);
        EXPECT_EQ(played.scene(l, at.hub).count("PromotionLayer"), 0);
        EXPECT_EQ(
            played.scene(l, at.home).count("PromotionLayer") + played.scene(l, at.home).count("DailyBonusPopupLayer"),
            0);

        // Stamina: full again after a night (one point every half hour), else as it was left.
        const int stamina = newDay ? kFullStamina : played.settings(l - 1, days.beats[l - 1].home).integer("stamina");
        EXPECT_EQ(greeted.integer("stamina"), stamina);
        EXPECT_TRUE(contains(textsUnder(hub, "PlayerBarLayer"), std::to_string(stamina)));
        // The recovery period moves on by whole half hours, so the one under way stays counted.
        const int recovered = greeted.integer("savetime");
        const int before = start.integer("savetime");
        EXPECT_EQ((recovered - before) % 1800, 0) << before << " -> " << recovered;
        EXPECT_GT(recovered, day.clock - 1800);
        EXPECT_LE(recovered, day.clock);
        if (day.battle) {
            EXPECT_EQ(played.settings(l, at.battle).integer("stamina"), stamina - kMission4Cost);
        }

        // The daily deals: six drawn items, the day's own; the countdown runs to the local midnight.
        const story::SceneDump& deals = played.scene(l, at.deals);
        // Read down the list: its first rows, then its last ones scrolled into view.
        std::vector<std::string> stock = dealNames(deals);
        for (const std::string& name : dealNames(played.scene(l, at.dealsEnd)))
            if (std::find(stock.begin(), stock.end(), name) == stock.end()) stock.push_back(name);
        EXPECT_EQ(stock.size(), 6u) << deals.scene();
        if (l > 0) {
            if (newDay)
                EXPECT_NE(stock, previousStock);
            else
                EXPECT_EQ(stock, previousStock);
        }
        previousStock = stock;
        const std::string hoursLeft = countdownHms(nextLocalMidnight(day.clock) - day.clock - 1).substr(0, 3);
        EXPECT_EQ(shopCountdown(deals).substr(0, 3), hoursLeft) << shopCountdown(deals);
        const std::string cocoa = "X " + std::to_string(played.settings(l, at.deals).integer("cocoa"));
        EXPECT_TRUE(contains(textsUnder(deals, "PlayerBarLayer"), cocoa)) << cocoa;
    }

    EXPECT_TRUE(story::survivesKill(days.story, played));
}

}  // namespace
