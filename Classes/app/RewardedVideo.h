// The rewarded video, paid once per video watched. The phone reports a watched video through the
// host's reward notification and, for some ad networks, through the video-ad plugin's reward
// callback too: the first report of a video claims its reward and any later one is the same video
// heard again. The game's screens start the video here and ask here before they pay; the claim is
// process-wide because the screen that hears the reward may not be the one that started the video
// (the hub is built anew while it plays). Main thread only. Leans on the host bridge.
#pragma once

namespace RewardedVideo {

// Starts a rewarded video through the host; false, with nothing started, when none is available.
bool play();
// True for the first report of the video started last: the caller grants the reward. False
// (logged) for a video already paid, or when no video was started.
bool claimReward();
// Forgets the video in flight (a fresh process; tests).
void forget();

}  // namespace RewardedVideo
