// Background music and sound effects. One backend at a time: SDL2_mixer on the desktop, or the
// null backend of headless runs, which plays nothing and records what was asked so tests can
// check which music plays.
#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Resource names ("sound/bgm_menu.mp3"), resolved through FileUtils.
    void playBackgroundMusic(const std::string& name, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // The music last started ("" when stopped).
    const std::string& currentBackgroundMusic() const { return currentMusic_; }
    // Returns an id for stopping it (0 when it could not be played).
    unsigned playEffect(const std::string& name);
    void stopAllEffects();

    // Every request, in order ("play-music sound/a.mp3 loop", "pause-music", "effect sound/touch.mp3", ...).
    const std::vector<std::string>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

    // Switches to the null backend (headless runs, tests) or to the real mixer (desktop).
    // False when the mixer can't be opened; the null backend stays in place then.
    static bool useMixer();
    static void useNull();

private:
    AudioEngine() = default;
    std::string currentMusic_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    std::vector<std::string> requests_;
};

}  // namespace engine
