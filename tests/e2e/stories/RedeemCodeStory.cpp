// A returning player redeems a code against the services emulator: from the hub (the deal of
// the day greets first) the player bar's info button opens the settings menu, its redeem row the
// redeem form; the player taps the box, types a code the service knows and submits it. The
// service's grant, 50 cocoa, shows in the reward animation and is stored while it plays (the
// store's balance and the profile's cocoa in one write); the menu then goes on to the shop, whose
// cocoa panel shows the new balance. Back in the menu the player types the same code again and
// presses the keyboard's return key before submitting: the service refuses the spent code, the
// form says so and nothing more is granted. Killed at any moment, the next start finds the grant
// whole or not at all, never twice.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ServicesEmulator.h"
#include "Story.h"
#include "fixtures/SavedStates.h"

namespace {

// 720 x 1280: the visible area is 1152 x 2048, its centre x 576.
const std::string kInfoButton = "tap 1032 110";  // the player bar's last button
const std::string kRedeemRow = "tap 576 838";    // the main menu's fifth row
const std::string kCodeBox = "tap 576 1274";     // the redeem form's box ...
const std::string kSubmit = "tap 576 974";       // ... and its submit button below it

const std::string kCode = "ZOLGIFT50";
constexpr int kGrant = 50;  // the service's reward for the code
constexpr int kCocoaAtStart = 3;
const std::string kUsedText = "This code has already been used.";

// Whether a sprite of the scene shows the sprite frame `frame`.
bool showsFrame(const story::SceneDump& dump, const std::string& frame) {
    std::function<bool(const rapidjson::Value&)> visit = [&](const rapidjson::Value& node) {
        if (node.HasMember("frame") && node["frame"].IsString() && frame == node["frame"].GetString()) return true;
        if (node.HasMember("children"))
            for (const auto& child : node["children"].GetArray())
                if (visit(child)) return true;
        return false;
    };
    return dump.ok() && visit(dump.tree());
}

struct Beats {
    size_t menu, form, typed, rewarded, shop, secondForm, refused;
};

story::Story redeemCode(onlinetest::ServicesEmulator& emulator, Beats& at) {
    story::Story redeem;
    redeem.settingsFrom = fixtures::savedState("past-tutorial-stage-12");
    // Every run meets the same service: the code known and unspent.
    story::useServices(redeem, emulator, [&emulator] {
        emulator.configure(R"({"redeem": {")" + kCode + R"(": "give:cocoa_)" + std::to_string(kGrant) + R"("}})");
    });
    // The store's own balance moves with the cocoa: a kill must keep the two together.
    redeem.keptKeys.push_back("iap_balance_cocoa_coins");
    story::Launch launch;
    launch.add(story::kToTheHub, "StageSelectScene");
    launch.add("back\nwait 0.5", "StageSelectScene");  // the deal of the day greets the player
    at.menu = launch.add(kInfoButton + "\nwait 2", "ReferralScene");
    at.form = launch.add(kRedeemRow + "\nwait 1", "ReferralScene");
    at.typed = launch.add(kCodeBox + "\ntype " + kCode + "\nwait 0.2", "ReferralScene");
    at.rewarded = launch.add(kSubmit + "\nwait-network 5\nwait 0.5", "ReferralScene");
    at.shop = launch.add("wait 4.5", "GizmekScene2");  // the reward's animation ends in the shop
    launch.add(kInfoButton + "\nwait 2", "ReferralScene");
    at.secondForm = launch.add(kRedeemRow + "\nwait 1\n" + kCodeBox + "\ntype " + kCode + "\nenter", "ReferralScene");
    at.refused = launch.add(kSubmit + "\nwait-network 5\nwait 0.5", "ReferralScene");
    redeem.launches = {launch};
    return redeem;
}

TEST(RedeemCodeStory, ACodeTypedInTheSettingsMenuGrantsItsCocoaOnceAndIsRefusedTheSecondTime) {
    onlinetest::ServicesEmulator& emulator = onlinetest::ServicesEmulator::get();
    ASSERT_TRUE(emulator.running());
    Beats at{};
    const story::Story redeem = redeemCode(emulator, at);
    const story::Played played = story::play(redeem);
    ASSERT_EQ(played.error(), "");
    EXPECT_TRUE(played.scenesAsWritten());
    const auto scene = [&played](size_t beat) -> const story::SceneDump& { return played.scene(0, beat); };
    const auto stored = [&played](size_t beat) -> const story::SettingsDump& { return played.settings(0, beat); };
    ASSERT_EQ(played.settingsAtStart(0).integer("cocoa"), kCocoaAtStart);

    // The settings menu offers the redeem row; the form's box takes what the keyboard types.
    EXPECT_TRUE(scene(at.menu).showsText("Redeem Code"));
    EXPECT_EQ(scene(at.form).count("EditBox"), 1);
    EXPECT_TRUE(scene(at.form).showsText("Enter your redeem code"));
    EXPECT_TRUE(scene(at.typed).showsText(kCode));

    // The grant shows and is stored while it shows: the profile's cocoa and the store's balance.
    const story::SceneDump& rewarded = scene(at.rewarded);
    EXPECT_TRUE(showsFrame(rewarded, "today_cocoa2.png")) << "no cocoa reward on the screen";
    EXPECT_FALSE(rewarded.showsText(kCode));  // the box is emptied
    EXPECT_EQ(stored(at.rewarded).integer("cocoa"), kCocoaAtStart + kGrant);
    EXPECT_EQ(stored(at.rewarded).integer("iap_balance_cocoa_coins"), kGrant);
    // The shop's cocoa panel shows the balance.
    EXPECT_TRUE(scene(at.shop).showsText("X " + std::to_string(kCocoaAtStart + kGrant)));

    // The same code again: the service refuses it, the form says so, nothing more is granted.
    EXPECT_TRUE(scene(at.secondForm).showsText(kCode));
    const story::SceneDump& refused = scene(at.refused);
    EXPECT_TRUE(refused.showsText(kUsedText));
    EXPECT_FALSE(showsFrame(refused, "today_cocoa2.png"));
    EXPECT_EQ(stored(at.refused).integer("cocoa"), kCocoaAtStart + kGrant);
    EXPECT_EQ(stored(at.refused).integer("iap_balance_cocoa_coins"), kGrant);

    // The service heard the code twice and gave it once.
    const auto requests = emulator.requestsTo("/qvgames/apis/redeem.php");
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) EXPECT_EQ(onlinetest::formValue(request.body, "code"), kCode);

    EXPECT_TRUE(story::survivesKill(redeem, played));
}

}  // namespace
