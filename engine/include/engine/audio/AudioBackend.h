// What an audio backend does for AudioEngine: the null backend (nothing is played), the
// device's own player ("the mixer": SDL2_mixer on a desktop, Web Audio in a page), or one a
// platform brings (a phone's host player, through AudioEngine::useBackend). Paths given here are
// resolved full paths. Calls come from the main thread and must return at once.
#pragma once

#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Whether the last music started is still sounding (a track played once ends by itself).
    virtual bool musicSounding() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    // 0 when the effect can't be played.
    virtual unsigned playEffect(const std::string& path) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool preloadEffect(const std::string& path) = 0;
    virtual bool isMixer() const { return false; }
    virtual std::vector<std::string> musicDecoders() const { return {}; }
};

}  // namespace engine
