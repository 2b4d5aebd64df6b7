// The null audio backend of headless runs and tests: nothing is decoded or played, and every
// request succeeds, so a run without a sound device behaves like one with it.
#include "audio/AudioBackend.h"

namespace engine {
namespace {

class NullAudioBackend final : public AudioBackend {
public:
    bool playMusic(const std::string&, bool) override { return sounding_ = true; }
    void stopMusic() override { sounding_ = false; }
    void pauseMusic() override {}
    void resumeMusic() override {}
    bool musicSounding() const override { return sounding_; }
    void setMusicVolume(float) override {}
    unsigned playEffect(const std::string&) override { return ++nextEffect_; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    bool preloadEffect(const std::string&) override { return true; }

private:
    bool sounding_ = false;
    unsigned nextEffect_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> makeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace engine
