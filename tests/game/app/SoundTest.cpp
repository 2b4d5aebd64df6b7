// Background music by stage, the sound switch and the effects, checked on the audio engine's
// record of requests.
#include <gtest/gtest.h>

#include "app/Global.h"
#include "app/Sound.h"
#include "engine/audio/AudioEngine.h"
#include "game/data/GameDataFixture.h"

namespace {

// Each test starts with no stage, no music, no requests and an empty settings store.
class SoundTest : public ::testing::Test {
protected:
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    // Puts the game at `stage` with that stage's music playing, then forgets the requests.
    void at(int stage) {
        // Set directly so that the change below starts from stage 0 whatever the previous case
        // left. Going from 1 to 1, for example, would request nothing.
        Sound::stage = 0;
        Sound::changeTo(stage);
        // Drops the requests made in getting here, such as the stop and play of going from 0 to 1,
        // so that a test sees just its own.
        audio()->clearRequests();
    }
    std::vector<std::string> requests() const { return audio()->requests(); }
};

using Requests = std::vector<std::string>;
const std::string kStop = "stop-music";
const std::string kMenu = "play-music sound/ui_bgm.mp3 loop";
const std::string kBattle = "play-music sound/normal_bgm.mp3 loop";
const std::string kBoss = "play-music sound/boss_bgm.mp3 loop";

TEST_F(SoundTest, MusicTableByCurrentAndNextStage) {
    struct Case {
        int current, next;
        Requests expected;
    };
    // Both ends decide: 5 to 6 stops the music and plays the boss track, 4 to 6 only stops it, and
    // 1 to 0 requests nothing at all.
    const Case cases[] = {
        {0, 1, {kStop, kMenu}},
        {0, 5, {kStop, kBattle}},
        {0, 6, {kStop, kBoss}},
        {1, 1, {}},
        {1, 5, {kStop, kBattle}},
        {1, 6, {kStop, kBoss}},
        {1, 0, {}},
        {4, 1, {kStop}},
        {4, 5, {kStop}},
        {4, 6, {kStop}},
        {5, 1, {kStop, kMenu}},
        {5, 5, {kStop, kBattle}},
        {5, 6, {kStop, kBoss}},
        {6, 1, {kStop, kMenu}},
        {6, 4, {kStop, kBattle}},
        {7, 5, {kStop}},
    };
    for (const Case& c : cases) {
        at(c.current);
        Sound::changeTo(c.next);
        EXPECT_EQ(requests(), c.expected) << c.current << " -> " << c.next;
        // The stage moves on even in the rows that request nothing or only a stop.
        EXPECT_EQ(Sound::stage, c.next);
    }
}

TEST_F(SoundTest, MenuToMenuNeverRestartsTheMusic) {
    at(1);
    Sound::changeTo(1);
    Sound::changeTo(1);
    EXPECT_TRUE(requests().empty());
    // An empty record shows that nothing was requested again; this shows that the menu track is
    // still the current one.
    EXPECT_EQ(audio()->currentBackgroundMusic(), "sound/ui_bgm.mp3");
}

TEST_F(SoundTest, SwitchingSoundOffAndOnFromAMenu) {
    at(1);
    Global::setSoundOn(false);
    EXPECT_FALSE(Global::isSoundOn());
    // Switching off takes the stage from 1 back to 0, from where a change to 1 requests the music
    // again.
    EXPECT_EQ(Sound::stage, 0);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    Global::setSoundOn(true);
    EXPECT_EQ(audio()->currentBackgroundMusic(), "sound/ui_bgm.mp3");
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(SoundTest, MenuReachedWhileSoundWasOffPlaysWhenSoundComesOn) {
    Global::setSoundOn(false);
    audio()->clearRequests();
    Sound::changeTo(1);
    // With the sound off a change still stops the music and records the stage, but asks for no
    // track.
    EXPECT_EQ(requests(), Requests{kStop});
    EXPECT_EQ(Sound::stage, 1);
    audio()->clearRequests();
    Global::setSoundOn(true);
    // Switching on starts the music by itself, although the stage is already 1 and the test makes
    // no further change.
    EXPECT_EQ(requests(), (Requests{kStop, kMenu}));
}

TEST_F(SoundTest, EffectsOnlyWhenSoundIsOn) {
    for (int sfx = 0; sfx < 5; ++sfx) Sound::playSFX(sfx);
    Sound::playSFX(5);
    Sound::playSFX(-1);
    // Indices 0 to 4 give the five effects in order; 5 and -1, just outside the range, add
    // nothing.
    EXPECT_EQ(requests(), (Requests{"effect sound/touch.mp3", "effect sound/nudge.mp3", "effect sound/danger.mp3",
                                    "effect sound/roll.mp3", "effect sound/vkr_elemental_split_wfx.mp3"}));
    Global::setSoundOn(false);
    audio()->clearRequests();
    Sound::playSFX(0);
    EXPECT_TRUE(requests().empty());
}

}  // namespace
