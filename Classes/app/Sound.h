// Which background music plays and the sound effects. The music follows the stage the game last
// switched to: menu screens share one looping track that is never restarted between them, every
// change into a battle restarts the battle track, and sound switched off silences everything.
// The splash, the language choice and the title start no music on purpose: the game stays quiet
// until the hub's player bar starts the menu track or a battle starts its own.
// Leans on engine::AudioEngine and on Global for the sound switch.
#pragma once

class Sound {
public:
    enum STAGE { STAGE_NONE = 0, STAGE_MENU = 1, STAGE_BATTLE_A = 4, STAGE_BATTLE = 5, STAGE_BOSS = 6 };
    enum SFX { SFX_TOUCH = 0, SFX_NUDGE = 1, SFX_DANGER = 2, SFX_ROLL = 3, SFX_SPLIT = 4 };

    Sound() = delete;

    // Switches the music to the track of `stage` (see the table in Sound.cpp) and stores it.
    static void changeTo(int stage);
    // Restarts the music of the stored stage.
    static void startBGM();
    // Plays an effect once when sound is on; other values play nothing.
    static void playSFX(int sfx);
    // The effect file of an SFX value, or null.
    static const char* effectFile(int sfx);

    static constexpr const char* kMenuMusic = "sound/ui_bgm.mp3";
    static constexpr const char* kBattleMusic = "sound/normal_bgm.mp3";
    static constexpr const char* kBossMusic = "sound/boss_bgm.mp3";

    // The stage of the music last switched to; 0 at start.
    static int stage;
};
