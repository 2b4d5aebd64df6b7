// The rewarded video's one unpaid video.
#include "app/RewardedVideo.h"

#include "app/HostBridge.h"
#include "engine/base/Log.h"

namespace RewardedVideo {
namespace {
// A video was started and its reward is not claimed yet.
bool unpaid = false;
}  // namespace

bool play() {
    if (!Ovantis::showUnityAvailable()) return false;
    unpaid = true;
    Ovantis::showUnityRewardAds();
    return true;
}

bool claimReward() {
    if (!unpaid) {
        engine::log("rewarded video: a reward report with no unpaid video; nothing granted");
        return false;
    }
    unpaid = false;
    return true;
}

void forget() { unpaid = false; }

}  // namespace RewardedVideo
