// Sound on a phone: the game's music and effects played by the host activity's own player,
// reached through the host bridge like the ads and the purchases. The host class
// "com/quorvel/morvax/lib/ZolvaraSound" has these static methods (paths are the resolved full
// paths of the game's sound files, volume is 0 to 100):
//   playBackgroundMusic (Ljava/lang/String;Z)V    path, loop
//   stopBackgroundMusic ()V, pauseBackgroundMusic ()V, resumeBackgroundMusic ()V
//   isBackgroundMusicPlaying ()Z                  false once a track played once has ended
//   setBackgroundMusicVolume (I)V
//   playEffect (Ljava/lang/String;)I              an id above 0, or 0 when it can't be played
//   stopEffect (I)V, stopAllEffects ()V
//   preloadEffect (Ljava/lang/String;)Z
// A host without the class plays nothing: every call is a failed lookup, and the game goes on.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace platform::host {

std::unique_ptr<engine::AudioBackend> makeHostSoundBackend();

}  // namespace platform::host
