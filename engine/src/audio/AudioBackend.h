// The engine's own audio backends: the null one and the device's player (SDL2_mixer, or Web
// Audio in a page). Internal to the audio module.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing; every request succeeds.
std::unique_ptr<AudioBackend> makeNullAudioBackend();
// The device's player (SDL2_mixer, or Web Audio in a page), or none when the audio device or the
// mixer can't be opened (logged).
std::unique_ptr<AudioBackend> makeMixerAudioBackend();

}  // namespace engine
