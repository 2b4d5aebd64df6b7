// Background music and sound effects. One backend at a time: SDL2_mixer on the desktop, or the
// null backend of headless runs, which plays nothing and records what was asked so tests can
// check which music plays. The null backend is the default until `useMixer` succeeds.
//
// Every request is recorded whatever the backend (the latest 1000 are kept), in this form:
//   "play-music sound/ui_bgm.mp3 loop" | "play-music sound/x.mp3 once" | "stop-music" |
//   "pause-music" | "resume-music" | "effect sound/touch.mp3" | "stop-effect 3" | "stop-effects"
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class AudioBackend;

class AudioEngine {
public:
    static AudioEngine* getInstance();

    // Resource names ("sound/bgm_menu.mp3"), resolved through FileUtils. Starting music stops
    // the music playing before it. A file that is missing or can't be decoded is logged, and
    // no music plays then (the null backend, which decodes nothing, only logs a missing file).
    void playBackgroundMusic(const std::string& name, bool loop);
    void stopBackgroundMusic();
    // Pausing music that isn't playing, or resuming music that isn't paused, changes nothing.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while music is started, not paused and (when not looping) not finished.
    bool isBackgroundMusicPlaying() const;
    bool isBackgroundMusicPaused() const { return !currentMusic_.empty() && musicPaused_; }
    // The music last started ("" when stopped or when it could not be started).
    const std::string& currentBackgroundMusic() const { return currentMusic_; }
    // Music volume 0-1 (default 1); kept across tracks.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // Plays an effect once. Returns an id for stopping it (0 when it could not be played).
    unsigned playEffect(const std::string& name);
    void stopEffect(unsigned id);
    void stopAllEffects();
    // Decodes an effect ahead of its first use (false when it can't be).
    bool preloadEffect(const std::string& name);

    // Every request, in order (see the list above).
    const std::vector<std::string>& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

    // Switches to the null backend (headless runs, tests) or to the real mixer (desktop).
    // False when the mixer can't be opened; the null backend stays in place then. Switching
    // stops the music and the effects of the backend left.
    static bool useMixer();
    static void useNull();
    // Plays through a backend the platform brings (a phone's host player); none changes nothing.
    static void useBackend(std::unique_ptr<AudioBackend> backend);
    // Back to how the engine starts: the null backend, nothing playing, full volume, no requests
    // recorded, and missing files reported anew (between tests).
    static void reset();
    static bool isUsingMixer();
    // The music decoders the mixer has ("MP3", "OGG", "WAVE", ...); empty with the null backend.
    static std::vector<std::string> musicDecoders();

private:
    AudioEngine();
    ~AudioEngine();
    void record(std::string request);
    void switchBackend(std::unique_ptr<AudioBackend> backend);
    void reportMissing(const char* what, const std::string& name);

    std::unique_ptr<AudioBackend> backend_;
    std::string currentMusic_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1;
    std::vector<std::string> requests_;
    std::unordered_set<std::string> reportedMissing_;
};

}  // namespace engine
