// The audio front end: resolves names through FileUtils, keeps the music state the game asks
// about, records every request and forwards it to the backend in use (null or SDL2_mixer).
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {
constexpr size_t kKeptRequests = 1000;

}  // namespace

// A missing sound is reported once per name: an effect plays on every touch.
void AudioEngine::reportMissing(const char* what, const std::string& name) {
    if (reportedMissing_.insert(name).second) log("AudioEngine: no %s file \"%s\"", what, name.c_str());
}

AudioEngine* AudioEngine::getInstance() {
    // Never destroyed: the mixer must not be closed by a static destructor after SDL has quit.
    static AudioEngine* engine = new AudioEngine();
    return engine;
}

AudioEngine::AudioEngine() : backend_(makeNullAudioBackend()) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::record(std::string request) {
    // A long desktop run plays an effect on every touch; only the latest requests are kept.
    if (requests_.size() >= 2 * kKeptRequests) requests_.erase(requests_.begin(), requests_.end() - kKeptRequests);
    requests_.push_back(std::move(request));
}

void AudioEngine::switchBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_) {
        backend_->stopMusic();
        backend_->stopAllEffects();
    }
    currentMusic_.clear();
    musicPlaying_ = musicPaused_ = false;
    backend_ = std::move(backend);
    backend_->setMusicVolume(musicVolume_);
}

bool AudioEngine::useMixer() {
    auto* self = getInstance();
    if (self->backend_ && self->backend_->isMixer()) return true;
    auto mixer = makeMixerAudioBackend();
    if (!mixer) return false;
    self->switchBackend(std::move(mixer));
    return true;
}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend) getInstance()->switchBackend(std::move(backend));
}

void AudioEngine::useNull() {
    auto* self = getInstance();
    if (self->backend_ && !self->backend_->isMixer()) return;
    self->switchBackend(makeNullAudioBackend());
}

void AudioEngine::reset() {
    auto* self = getInstance();
    self->switchBackend(makeNullAudioBackend());
    self->setBackgroundMusicVolume(1);
    self->requests_.clear();
    self->reportedMissing_.clear();
}

bool AudioEngine::isUsingMixer() { return getInstance()->backend_->isMixer(); }

std::vector<std::string> AudioEngine::musicDecoders() { return getInstance()->backend_->musicDecoders(); }

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    record("play-music " + name + (loop ? " loop" : " once"));
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) reportMissing("music", name);
    if (path.empty() && backend_->isMixer()) {
        backend_->stopMusic();
        currentMusic_.clear();
        musicPlaying_ = musicPaused_ = false;
        return;
    }
    bool started = backend_->playMusic(path.empty() ? name : path, loop);
    currentMusic_ = started ? name : std::string();
    musicPlaying_ = started;
    musicPaused_ = false;
}

void AudioEngine::stopBackgroundMusic() {
    record("stop-music");
    backend_->stopMusic();
    currentMusic_.clear();
    musicPlaying_ = musicPaused_ = false;
}

void AudioEngine::pauseBackgroundMusic() {
    record("pause-music");
    if (!musicPlaying_ || musicPaused_) return;
    backend_->pauseMusic();
    musicPaused_ = true;
}

void AudioEngine::resumeBackgroundMusic() {
    record("resume-music");
    if (!musicPlaying_ || !musicPaused_) return;
    backend_->resumeMusic();
    musicPaused_ = false;
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return musicPlaying_ && !musicPaused_ && backend_->musicSounding();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // NaN compares false both ways and would pass the clamp; it is taken as silence.
    musicVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    backend_->setMusicVolume(musicVolume_);
}

unsigned AudioEngine::playEffect(const std::string& name) {
    record("effect " + name);
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        reportMissing("effect", name);
        if (backend_->isMixer()) return 0;
    }
    return backend_->playEffect(path.empty() ? name : path);
}

void AudioEngine::stopEffect(unsigned id) {
    record("stop-effect " + std::to_string(id));
    backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    record("stop-effects");
    backend_->stopAllEffects();
}

bool AudioEngine::preloadEffect(const std::string& name) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        reportMissing("effect", name);
        return !backend_->isMixer();
    }
    return backend_->preloadEffect(path);
}

}  // namespace engine
