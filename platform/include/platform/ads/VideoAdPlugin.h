// The video-ad plugin's stand-in (the Vungle network): one listener at a time hears a video's
// cache, start, finish, view and reward. On the desktop a video is a short overlay; a rewarded
// one reports its reward when it ends. Screens set themselves as the listener when they enter
// the stage and must clear it (`removeListener`) when they leave, so no call reaches a screen
// that is gone. Main thread only. Leans on DesktopOverlay and the director's scheduler.
#pragma once

#include <string>

namespace platform::ads {

class VideoAdListener {
public:
    virtual ~VideoAdListener() = default;
    virtual void onVungleCacheAvailable() {}
    virtual void onVungleStarted() {}
    virtual void onVungleFinished() {}
    virtual void onVungleAdViewed(bool isComplete) {}
    virtual void onVungleAdReward(const std::string& name) {}
};

class VideoAdPlugin {
public:
    static VideoAdPlugin* getInstance();

    void setListener(VideoAdListener* listener);
    // Clears the listener only when it is `listener` (a later screen may have taken over).
    void removeListener(VideoAdListener* listener);
    VideoAdListener* getListener() const { return listener_; }

    // The desktop always has a video ready.
    bool isAdAvailable() const { return true; }
    // Plays a video for `seconds`: started now; finished, viewed and (when `rewarded`) the reward
    // "cocoa" when it ends. False while another video plays.
    bool playAd(bool rewarded, double seconds = 3.0);
    bool isPlaying() const { return playing_; }

private:
    VideoAdPlugin() = default;
    VideoAdListener* listener_ = nullptr;
    bool playing_ = false;
};

}  // namespace platform::ads
