// The video-ad plugin and the social kit stand-ins: the listener hears a video's steps in order
// (the reward only for a rewarded video, and only once it has played), a screen that left is
// never called, and shares are refused until the plugin is ready.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "platform/ads/SocialPlugin.h"
#include "platform/ads/VideoAdPlugin.h"

using platform::ads::SocialPlugin;
using platform::ads::VideoAdListener;
using platform::ads::VideoAdPlugin;

namespace {

// Turns each callback into a short text, so one vector comparison checks which steps came, in what
// order and with what arguments. The complete flag chooses between "viewed" and "skipped".
class Listener : public VideoAdListener {
public:
    void onVungleCacheAvailable() override { steps.push_back("cache"); }
    void onVungleStarted() override { steps.push_back("started"); }
    void onVungleFinished() override { steps.push_back("finished"); }
    void onVungleAdViewed(bool complete) override { steps.push_back(complete ? "viewed" : "skipped"); }
    void onVungleAdReward(const std::string& name) override { steps.push_back("reward " + name); }
    std::vector<std::string> steps;
};

class AdsKitTest : public ::testing::Test {
protected:
    // Only the scene is new for each test. The plugins are shared instances, so what one test
    // leaves in them is still there for the next.
    void SetUp() override { engine::Director::getInstance()->runWithScene(engine::Scene::create()); }
    void runFrames(double seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 0.6 s gives 36 frames. Time is simulated, with no real waiting.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i)
            engine::Director::getInstance()->mainLoop(1.0 / 60);
    }
};

TEST_F(AdsKitTest, RewardedVideoReportsEveryStepThenTheReward) {
    Listener listener;
    VideoAdPlugin::getInstance()->setListener(&listener);
    ASSERT_TRUE(VideoAdPlugin::getInstance()->playAd(true, 1.0));
    EXPECT_FALSE(VideoAdPlugin::getInstance()->playAd(false, 1.0));  // one at a time
    // Halfway through the one-second video, so the closing steps must not have come yet.
    runFrames(0.5);
    EXPECT_EQ(listener.steps, (std::vector<std::string>{"cache", "started"}));
    // Brings the total to 1.1 s, just past the end of the video.
    runFrames(0.6);
    EXPECT_EQ(listener.steps, (std::vector<std::string>{"cache", "started", "finished", "viewed", "reward cocoa"}));
    EXPECT_FALSE(VideoAdPlugin::getInstance()->isPlaying());

    listener.steps.clear();
    ASSERT_TRUE(VideoAdPlugin::getInstance()->playAd(false, 0.5));
    runFrames(0.6);
    // No "cache" this time: that step came with setListener, which is not called again. There is
    // no reward either, because playAd was given false.
    EXPECT_EQ(listener.steps, (std::vector<std::string>{"started", "finished", "viewed"}));
}

TEST_F(AdsKitTest, AScreenThatLeftHearsNothing) {
    Listener first;
    Listener second;
    VideoAdPlugin::getInstance()->setListener(&first);
    VideoAdPlugin::getInstance()->setListener(&second);
    VideoAdPlugin::getInstance()->removeListener(&first);  // the earlier screen leaving doesn't unhook the later one
    EXPECT_EQ(VideoAdPlugin::getInstance()->getListener(), &second);
    ASSERT_TRUE(VideoAdPlugin::getInstance()->playAd(true, 0.5));
    // The video goes on without a listener, so its end at 0.5 s has nobody to report to; "started"
    // was heard before leaving.
    VideoAdPlugin::getInstance()->removeListener(&second);  // leaves while the video plays
    runFrames(0.6);
    EXPECT_EQ(second.steps, (std::vector<std::string>{"cache", "started"}));
    // Being hooked up was enough for "cache"; the video started only after the second listener had
    // taken over.
    EXPECT_EQ(first.steps, (std::vector<std::string>{"cache"}));
}

TEST_F(AdsKitTest, SharesNeedTheInitialisedPluginAndALink) {
    SocialPlugin* social = SocialPlugin::getInstance();
    // The plugin is shared, so shares recorded earlier in the process would spoil the count below.
    social->clearShared();
    platform::ads::ShareLink link;
    link.link = "https://www.facebook.com/zolvara.example";
    link.title = "Zol Vara";
    // Starts as true so that the refusal has to change it, which also shows that the callback runs
    // before share returns.
    bool heard = true;
    // Refusal can only be checked before the first init, and something earlier in the same process
    // may already have made that call.
    if (!social->isInitialized()) {
        EXPECT_FALSE(social->share(link, [&](bool ok, const std::string&) { heard = ok; }));
        EXPECT_FALSE(heard);
        social->init();
    }
    // Being initialised is not enough: a link with no address is still refused.
    EXPECT_FALSE(social->shareDialog(platform::ads::ShareLink{}));
    EXPECT_TRUE(social->shareDialog(link));
    EXPECT_TRUE(social->share(link, [&](bool ok, const std::string&) { heard = ok; }));
    EXPECT_TRUE(heard);
    // Only the two accepted shares are recorded, in call order; the refused ones leave no entry.
    ASSERT_EQ(social->shared().size(), 2u);
    EXPECT_EQ(social->shared()[0].via, SocialPlugin::Via::Dialog);
    EXPECT_EQ(social->shared()[1].via, SocialPlugin::Via::Share);
    EXPECT_EQ(social->shared()[1].link.title, "Zol Vara");
}

}  // namespace
