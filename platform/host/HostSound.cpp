// The host player behind the engine's audio backend (see HostSound.h). Leans on the host bridge.
#include "platform/host/HostSound.h"

#include <algorithm>
#include <cmath>

#include "platform/host/HostCall.h"

namespace platform::host {
namespace {

constexpr const char* kSoundClass = "com/quorvel/morvax/lib/ZolvaraSound";

// Each signature is a JNI descriptor that has to agree with both the Java method and the values
// passed beside it: "(Ljava/lang/String;Z)V" takes a string, then a boolean, and returns nothing.
MethodKey sound(const char* method, const char* signature) { return {kSoundClass, method, signature}; }

class HostSoundBackend : public engine::AudioBackend {
public:
    bool playMusic(const std::string& path, bool loop) override {
        return callVoid(sound("playBackgroundMusic", "(Ljava/lang/String;Z)V"), {path, loop});
    }
    void stopMusic() override { callVoid(sound("stopBackgroundMusic", "()V")); }
    void pauseMusic() override { callVoid(sound("pauseBackgroundMusic", "()V")); }
    void resumeMusic() override { callVoid(sound("resumeBackgroundMusic", "()V")); }
    bool musicSounding() const override { return callBoolean(sound("isBackgroundMusicPlaying", "()Z")); }
    void setMusicVolume(float volume) override {
        // Clamping comes before scaling, so the host gets a whole percent from 0 to 100: 0.256
        // becomes 26, and 1.7 becomes 100.
        const int percent = int(std::lround(std::clamp(volume, 0.0f, 1.0f) * 100));
        callVoid(sound("setBackgroundMusicVolume", "(I)V"), {int32_t(percent)});
    }
    // Returns 0 when the call fails, the answer holds no int32_t, or the host's id is zero or
    // negative: 7 stays 7, -1 becomes 0. Without the sign test, -1 would turn into a huge unsigned
    // id.
    unsigned playEffect(const std::string& path) override {
        HostValue id;
        if (!callHost(sound("playEffect", "(Ljava/lang/String;)I"), {path}, id)) return 0;
        const int32_t* value = std::get_if<int32_t>(&id);
        return value && *value > 0 ? unsigned(*value) : 0;
    }
    // Ids from playEffect began as positive int32_t values, so casting back loses nothing.
    void stopEffect(unsigned id) override { callVoid(sound("stopEffect", "(I)V"), {int32_t(id)}); }
    void stopAllEffects() override { callVoid(sound("stopAllEffects", "()V")); }
    bool preloadEffect(const std::string& path) override {
        return callBoolean(sound("preloadEffect", "(Ljava/lang/String;)Z"), {path});
    }
    // The phone's own player: a real device, as the mixer is on a desktop.
    bool isMixer() const override { return true; }
};

}  // namespace

std::unique_ptr<engine::AudioBackend> makeHostSoundBackend() { return std::make_unique<HostSoundBackend>(); }

}  // namespace platform::host
