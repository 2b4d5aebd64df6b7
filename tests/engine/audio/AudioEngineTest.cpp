// Audio: the null backend's record of requests and the music state the game asks about, and
// the SDL2_mixer backend on SDL's dummy audio driver (no sound device needed) with WAV files
// written by the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/storage/FileUtils.h"
#include "fixtures/LogCapture.h"
#include "fixtures/TempDir.h"

using engine::AudioEngine;

namespace {

// A mono 16-bit PCM WAV of a sine tone.
void writeWav(const std::filesystem::path& path, double seconds) {
    const uint32_t rate = 22050;
    // 0.3 s gives 6615 samples; a fraction is cut off, so 0.05 s gives 1102.
    const uint32_t samples = static_cast<uint32_t>(rate * seconds);
    std::vector<int16_t> pcm(samples);
    // The peak of 8000 is about a quarter of the 16-bit range, so the cast can't overflow.
    for (uint32_t i = 0; i < samples; ++i) pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    // Both helpers write the number's bytes as they lie in memory. WAV fields are little-endian,
    // so this relies on a little-endian machine.
    auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus two bytes per sample. For 6615 samples that is 13266.
    u32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The length of the format fields that follow: PCM, one channel, the rate, bytes per second,
    // bytes per sample and bits per sample. The byte rate and sample size must change together
    // with the channel count or bit depth.
    u32(out, 16);
    u16(out, 1);
    u16(out, 1);
    u32(out, rate);
    u32(out, rate * 2);
    u16(out, 2);
    u16(out, 16);
    out.write("data", 4);
    u32(out, samples * 2);
    out.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
}

class Audio : public ::testing::Test {
protected:
    // Resources from an empty folder of sound files; the engine starts on the null backend.
    void SetUp() override {
        // The folder has to exist before writeWav(), which opens a file but creates no
        // directories.
        std::filesystem::create_directories(root_ / "sound");
        engine::FileUtils::getInstance()->setResourceRoot(root_.string());
    }
    static AudioEngine* audio() { return AudioEngine::getInstance(); }
    bool logged(const std::string& part) const { return log_.contains(part); }

    // Declared before root_, which is initialised from its path; members are built in this order.
    fixtures::TempDir dir_;
    const std::filesystem::path root_{dir_.path()};
    fixtures::LogCapture log_;
};

}  // namespace

TEST_F(Audio, NullBackendRecordsMusicRequestsAndKeepsTheState) {
    EXPECT_FALSE(AudioEngine::isUsingMixer());
    // One call, the exact text it has to leave in the record, and the music state expected right
    // after it. The steps build on each other, so their order is part of the test.
    struct Step {
        void (*act)(AudioEngine*);
        const char* request;
        bool playing, paused;
        const char* current;
    } steps[] = {
        {[](AudioEngine* a) { a->playBackgroundMusic("sound/ui_bgm.mp3", true); }, "play-music sound/ui_bgm.mp3 loop",
         true, false, "sound/ui_bgm.mp3"},
        {[](AudioEngine* a) { a->resumeBackgroundMusic(); }, "resume-music", true, false, "sound/ui_bgm.mp3"},
        {[](AudioEngine* a) { a->pauseBackgroundMusic(); }, "pause-music", false, true, "sound/ui_bgm.mp3"},
        {[](AudioEngine* a) { a->pauseBackgroundMusic(); }, "pause-music", false, true, "sound/ui_bgm.mp3"},
        {[](AudioEngine* a) { a->resumeBackgroundMusic(); }, "resume-music", true, false, "sound/ui_bgm.mp3"},
        {[](AudioEngine* a) { a->playBackgroundMusic("sound/normal_bgm.mp3", true); },
         "play-music sound/normal_bgm.mp3 loop", true, false, "sound/normal_bgm.mp3"},
        {[](AudioEngine* a) { a->pauseBackgroundMusic(); }, "pause-music", false, true, "sound/normal_bgm.mp3"},
        // A new track while paused plays at once.
        {[](AudioEngine* a) { a->playBackgroundMusic("sound/boss_bgm.mp3", false); },
         "play-music sound/boss_bgm.mp3 once", true, false, "sound/boss_bgm.mp3"},
        {[](AudioEngine* a) { a->stopBackgroundMusic(); }, "stop-music", false, false, ""},
        // Nothing to resume or pause after a stop.
        {[](AudioEngine* a) { a->resumeBackgroundMusic(); }, "resume-music", false, false, ""},
        {[](AudioEngine* a) { a->pauseBackgroundMusic(); }, "pause-music", false, false, ""},
    };
    size_t n = 0;
    for (const auto& step : steps) {
        // The number tells repeated requests apart, such as the two pauses in a row.
        SCOPED_TRACE(step.request + std::string(" #") + std::to_string(n));
        step.act(audio());
        ++n;
        // Each call adds exactly one entry, even one that changes nothing, such as resuming music
        // that already plays. The check also makes sure that back() below is this step's own
        // entry.
        ASSERT_EQ(audio()->requests().size(), n);
        EXPECT_EQ(audio()->requests().back(), step.request);
        EXPECT_EQ(audio()->isBackgroundMusicPlaying(), step.playing);
        EXPECT_EQ(audio()->isBackgroundMusicPaused(), step.paused);
        EXPECT_EQ(audio()->currentBackgroundMusic(), step.current);
    }
    // The files don't exist here: the null backend still follows the requests, and says so.
    EXPECT_TRUE(logged("no music file \"sound/ui_bgm.mp3\""));
}

TEST_F(Audio, NullBackendRecordsEffects) {
    unsigned a = audio()->playEffect("sound/touch.mp3");
    unsigned b = audio()->playEffect("sound/nudge.mp3");
    // Zero is what playEffect returns on failure, as the mixer test shows. The null backend hands
    // out real ids even though these files don't exist.
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    audio()->stopEffect(a);
    audio()->stopAllEffects();
    std::vector<std::string> expected{"effect sound/touch.mp3", "effect sound/nudge.mp3",
                                      "stop-effect " + std::to_string(a), "stop-effects"};
    EXPECT_EQ(audio()->requests(), expected);
    // Effects leave the music alone.
    EXPECT_EQ(audio()->currentBackgroundMusic(), "");
}

TEST_F(Audio, TheRequestRecordKeepsTheLatestOnly) {
    // With the music request below that makes 2501 requests, more than the 2000 the record may
    // hold.
    for (int i = 0; i < 2500; ++i) audio()->playEffect("sound/touch.mp3");
    audio()->playBackgroundMusic("sound/ui_bgm.mp3", true);
    EXPECT_LE(audio()->requests().size(), 2000u);
    // Only a range is checked, so the record may drop old entries in blocks, as long as at least
    // 1000 remain and the newest comes last.
    EXPECT_GE(audio()->requests().size(), 1000u);
    EXPECT_EQ(audio()->requests().back(), "play-music sound/ui_bgm.mp3 loop");
}

// The volume stays in 0..1 whatever a setting or a sum hands over, a NaN included (it would
// reach the mixer as an undefined integer otherwise).
TEST_F(Audio, MusicVolumeStaysBetweenSilentAndFull) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-1, 0}, {7, 1}, {inf, 1}, {-inf, 0}, {nan, 0}};
    for (auto [asked, kept] : cases) {
        // Starting from 0.5 each time shows whether a bad value was really brought into range or
        // merely ignored, which would leave 0.5. NaN has to end as 0.
        audio()->setBackgroundMusicVolume(0.5f);
        audio()->setBackgroundMusicVolume(asked);
        EXPECT_EQ(audio()->getBackgroundMusicVolume(), kept) << asked;
    }
    // The engine is shared, so full volume is put back for whatever uses it next.
    audio()->setBackgroundMusicVolume(1);
}

TEST_F(Audio, MixerPlaysLoopsPausesAndStopsOnTheDummyDevice) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    writeWav(root_ / "sound" / "loop.wav", 0.3);
    writeWav(root_ / "sound" / "blip.wav", 0.05);
    {
        // The inner block closes the stream, so the text is on disk before the mixer opens the
        // file.
        std::ofstream garbage(root_ / "sound" / "broken.mp3", std::ios::binary);
        garbage << "this is not audio";
    }
    // Has to follow the setenv above, because SDL picks its audio driver when audio is
    // initialised.
    ASSERT_TRUE(AudioEngine::useMixer());
    ASSERT_TRUE(AudioEngine::isUsingMixer());
    auto decoders = AudioEngine::musicDecoders();
    EXPECT_NE(std::find(decoders.begin(), decoders.end(), "MP3"), decoders.end()) << "mp3 is the game's sound format";

    audio()->playBackgroundMusic("sound/loop.wav", true);
    EXPECT_EQ(audio()->currentBackgroundMusic(), "sound/loop.wav");
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // A looping track outlives its length.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The track is 0.3 s long and the wait was 0.5 s, so it is in its second round by now.
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->currentBackgroundMusic(), "");

    // A track played once ends by itself.
    audio()->playBackgroundMusic("sound/blip.wav", false);
    // Polls with a generous limit, since the moment a 0.05 s track ends depends on the device's
    // timing. The loop normally leaves early, and the deadline only keeps a failure from hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (audio()->isBackgroundMusicPlaying() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    unsigned effect = audio()->playEffect("sound/blip.wav");
    EXPECT_NE(effect, 0u);
    audio()->stopEffect(effect);
    EXPECT_TRUE(audio()->preloadEffect("sound/loop.wav"));

    // Missing and undecodable files: logged, nothing plays, nothing breaks.
    audio()->playBackgroundMusic("sound/loop.wav", true);
    // A good track is playing at this point, so this shows that a failed request also ends the old
    // music and clears its name. The null backend differs: it reports a missing file as playing.
    audio()->playBackgroundMusic("sound/missing.mp3", true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->currentBackgroundMusic(), "");
    EXPECT_TRUE(logged("no music file \"sound/missing.mp3\""));
    audio()->playBackgroundMusic("sound/broken.mp3", true);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(logged("can't decode music"));
    // Effects report failure through the id 0, and preloadEffect through false.
    EXPECT_EQ(audio()->playEffect("sound/missing.mp3"), 0u);
    EXPECT_EQ(audio()->playEffect("sound/broken.mp3"), 0u);
    EXPECT_FALSE(audio()->preloadEffect("sound/broken.mp3"));

    // Every request was recorded on the mixer too.
    EXPECT_EQ(audio()->requests().front(), "play-music sound/loop.wav loop");

    // Puts the null backend back, which the other tests here expect to start on. It has no
    // decoders to list.
    AudioEngine::useNull();
    EXPECT_FALSE(AudioEngine::isUsingMixer());
    EXPECT_TRUE(AudioEngine::musicDecoders().empty());
}
