// Music switching by stage and the sound effects.
#include "app/Sound.h"

#include "app/Global.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

int Sound::stage = Sound::STAGE_NONE;

namespace {
constexpr const char* kEffects[] = {
    "sound/touch.mp3", "sound/nudge.mp3", "sound/danger.mp3", "sound/roll.mp3", "sound/vkr_elemental_split_wfx.mp3",
};
constexpr int kEffectCount = static_cast<int>(sizeof kEffects / sizeof kEffects[0]);

void restart(const char* music) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->stopBackgroundMusic();
    if (music) audio->playBackgroundMusic(music, true);
}
}  // namespace

const char* Sound::effectFile(int sfx) { return sfx >= 0 && sfx < kEffectCount ? kEffects[sfx] : nullptr; }

void Sound::changeTo(int next) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    const int current = stage;
    stage = next;
    if (!Global::isSoundOn()) {
        engine::log("Sound is Off");
        audio->stopBackgroundMusic();
        return;
    }
    engine::log("Sound is On");
    if (current > STAGE_BOSS) {
        engine::log("Sound is default");
        audio->stopBackgroundMusic();
        return;
    }
    const bool toBattle = next == STAGE_BATTLE_A || next == STAGE_BATTLE;
    const bool toBoss = next == STAGE_BOSS;
    const char* track = toBattle ? kBattleMusic : toBoss ? kBossMusic : kMenuMusic;
    if (current == STAGE_BATTLE_A) {
        // Coming from the first battle stage the music only stops.
        restart(nullptr);
    } else if (current >= 1 && current <= 3 && !toBattle && !toBoss && audio->isBackgroundMusicPlaying()) {
        // Menu to menu: the menu music goes on. When nothing is playing (the stage was stored
        // while sound was off) the menu music starts, so turning sound on is never silent.
    } else {
        restart(track);
    }
}

void Sound::startBGM() { changeTo(stage); }

void Sound::playSFX(int sfx) {
    const char* file = effectFile(sfx);
    if (!file || !Global::isSoundOn()) return;
    engine::AudioEngine::getInstance()->playEffect(file);
}
