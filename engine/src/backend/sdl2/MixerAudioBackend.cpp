// The SDL2_mixer audio backend: one music stream (MP3, OGG or WAV, looping or once) and
// effects on 16 mixing channels, decoded once and kept. Leans on SDL2's audio subsystem; with
// SDL_AUDIODRIVER=dummy it runs without a sound device. Part of the desktop module
// (DesktopModule.h).
#include <SDL.h>
#include <SDL_mixer.h>

#include <unordered_map>

#include "audio/AudioBackend.h"
#include "backend/DesktopModule.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// Sets both the mixer's channel count and the length of channelEffect_, which must agree.
constexpr int kChannels = 16;

// Plays effects by id: each play gets a new id, stored in the slot of the channel it runs on, and
// stopEffect() finds the channel through it.
class MixerAudioBackend final : public AudioBackend {
public:
    bool open() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("AudioEngine: SDL audio can't start: %s", SDL_GetError());
            return false;
        }
        sdlAudio_ = true;
        int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
        // Mix_Init returns the decoders it could load. A missing one is only logged, so files in
        // other formats can still play.
        int got = Mix_Init(wanted);
        mixInit_ = got != 0;
        if (!(got & MIX_INIT_MP3)) log("AudioEngine: the mixer has no MP3 decoder: %s", Mix_GetError());
        if (!(got & MIX_INIT_OGG)) log("AudioEngine: the mixer has no OGG decoder: %s", Mix_GetError());
        // 44100 Hz in stereo with a buffer of 1024 sample frames, about 23 ms of sound.
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            log("AudioEngine: the mixer can't open the audio device: %s", Mix_GetError());
            return false;
        }
        audioOpen_ = true;
        Mix_AllocateChannels(kChannels);
        channelEffect_.assign(kChannels, 0);
        return true;
    }

    // Playback stops before any data is freed, and music and chunks are freed before the mixer
    // closes. The flags record how far open() got, so a partial start is undone correctly.
    ~MixerAudioBackend() override {
        if (audioOpen_) {
            Mix_HaltMusic();
            Mix_HaltChannel(-1);
        }
        if (music_) Mix_FreeMusic(music_);
        for (auto& [path, chunk] : chunks_) {
            if (chunk) Mix_FreeChunk(chunk);
        }
        if (audioOpen_) Mix_CloseAudio();
        if (mixInit_) Mix_Quit();
        if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool playMusic(const std::string& path, bool loop) override {
        // Only one piece of music is held, so the old one is stopped and freed before the new one
        // loads; if loading fails, there is silence.
        stopMusic();
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            log("AudioEngine: can't decode music \"%s\": %s", path.c_str(), Mix_GetError());
            return false;
        }
        // -1 repeats without end, 1 plays once.
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
            log("AudioEngine: can't play music \"%s\": %s", path.c_str(), Mix_GetError());
            stopMusic();
            return false;
        }
        return true;
    }

    void stopMusic() override {
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    void pauseMusic() override { Mix_PauseMusic(); }
    void resumeMusic() override { Mix_ResumeMusic(); }
    // The mixer counts paused music as playing, so this stays true during a pause.
    bool musicSounding() const override { return music_ && Mix_PlayingMusic(); }
    // Maps 0 to 1 onto 0 to 128, rounding to nearest: 0.7 gives 89.6, plus 0.5 is 90.1, so 90.
    void setMusicVolume(float volume) override { Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f)); }

    unsigned playEffect(const std::string& path) override {
        Mix_Chunk* chunk = load(path);
        if (!chunk) return 0;
        // -1 asks for the first free channel. If all are busy the effect is dropped; no running
        // one is cut off.
        int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel < 0 || channel >= kChannels) {
            log("AudioEngine: no free channel for \"%s\": %s", path.c_str(), Mix_GetError());
            return 0;
        }
        unsigned id = ++nextEffect_;
        // The counter wraps after 4294967295; the second step then gives 1.
        if (id == 0) id = ++nextEffect_;  // 0 means "not played"
        channelEffect_[size_t(channel)] = id;
        return id;
    }

    void stopEffect(unsigned id) override {
        for (int c = 0; c < kChannels; ++c) {
            // Empty slots hold 0, so id 0 must not match. An id whose channel has since been
            // reused is no longer found, so a late stop can't silence a newer effect.
            if (id != 0 && channelEffect_[size_t(c)] == id) {
                // A finished effect leaves its id in the slot, so the channel may already be
                // silent.
                if (Mix_Playing(c)) Mix_HaltChannel(c);
                channelEffect_[size_t(c)] = 0;
            }
        }
    }
    void stopAllEffects() override {
        Mix_HaltChannel(-1);
        channelEffect_.assign(kChannels, 0);
    }
    // Fills the cache, so the first play needs no decoding.
    bool preloadEffect(const std::string& path) override { return load(path) != nullptr; }
    bool isMixer() const override { return true; }
    std::vector<std::string> musicDecoders() const override {
        std::vector<std::string> names;
        for (int i = 0; i < Mix_GetNumMusicDecoders(); ++i) names.emplace_back(Mix_GetMusicDecoder(i));
        return names;
    }

private:
    // Decoded chunks stay in the cache until the destructor, so no chunk is freed while a channel
    // plays it.
    Mix_Chunk* load(const std::string& path) {
        auto found = chunks_.find(path);
        if (found != chunks_.end()) return found->second;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) log("AudioEngine: can't decode effect \"%s\": %s", path.c_str(), Mix_GetError());
        // A file that failed stays failed for the run: no decoding attempt on every touch.
        chunks_.emplace(path, chunk);
        return chunk;
    }

    bool sdlAudio_ = false, mixInit_ = false, audioOpen_ = false;
    Mix_Music* music_ = nullptr;
    // A null value marks a file that couldn't be decoded.
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelEffect_;
    unsigned nextEffect_ = 0;
};

}  // namespace

}  // namespace engine

// Returns null if the mixer can't start, with the partly opened backend cleaned up by the
// unique_ptr. On success the caller owns the returned object.
extern "C" engine::AudioBackend* zv_desktop_make_mixer() {
    auto backend = std::make_unique<engine::MixerAudioBackend>();
    if (!backend->open()) return nullptr;
    return backend.release();
}
