// Sound in a page: the browser's Web Audio decodes the game's sound files (read from the page's
// file system) and plays them: one music track through its own gain, effects each on a source
// of their own. Browsers keep an audio context suspended until the player first touches the
// page, so the context is resumed on the first pointer, touch or key; what was asked before
// sounds from then on (music) or is skipped (effects already over). A file decodes once and is
// kept. Every call returns at once; decoding finishes later, and what was asked meanwhile
// (start, stop, pause) is applied when it has. Leans on emscripten (EM_JS).
#include <emscripten.h>

#include <memory>
#include <string>

#include "audio/AudioBackend.h"
#include "engine/base/Log.h"

namespace {

// The page's sound state, one object for the page: context, gains, decoded buffers, the music
// and the effects playing.
EM_JS(void, zv_audio_setup, (), {
    if (Module.zvAudio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    const audio = {
        context : Context ? new Context() : null,
        buffers : new Map(),  // path -> Promise of an AudioBuffer (null when it can't be decoded)
        effects : new Map(),  // id -> source
        music : null,         // {path, loop, source, startedAt, offset, paused, ended, token}
        token : 0,
    };
    Module.zvAudio = audio;
    if (!audio.context) return;
    audio.musicGain = audio.context.createGain();
    audio.musicGain.connect(audio.context.destination);
    const resume = () => {
        if (audio.context.state === "suspended") audio.context.resume();
    };
    for (const name of [ "pointerdown", "touchstart", "keydown" ]) window.addEventListener(name, resume, true);
    audio.decode = (path) => {
        if (!audio.buffers.has(path)) {
            let bytes = null;
            try {
                bytes = FS.readFile(path);
            } catch (e) {
            }
            audio.buffers.set(path, bytes ? audio.context.decodeAudioData(bytes.buffer.slice(0)).catch(() => null)
                                          : Promise.resolve(null));
        }
        return audio.buffers.get(path);
    };
    audio.startMusic = () => {
        const music = audio.music;
        if (!music || !music.buffer || music.paused || music.source) return;
        const source = audio.context.createBufferSource();
        source.buffer = music.buffer;
        source.loop = music.loop;
        source.connect(audio.musicGain);
        source.onended = () => {
            if (audio.music === music && music.source === source && !music.loop) {
                music.source = null;
                music.ended = true;
            }
        };
        music.startedAt = audio.context.currentTime - music.offset;
        source.start(0, music.offset % music.buffer.duration);
        music.source = source;
    };
})

EM_JS(int, zv_audio_available, (), { return Module.zvAudio.context ? 1 : 0; })

EM_JS(int, zv_audio_file_exists, (const char* path), {
    try {
        return FS.analyzePath(UTF8ToString(path)).exists ? 1 : 0;
    } catch (e) {
        return 0;
    }
})

EM_JS(void, zv_audio_play_music, (const char* pathText, int loop), {
    const audio = Module.zvAudio;
    const path = UTF8ToString(pathText);
    if (audio.music && audio.music.source) audio.music.source.stop();
    const music = {path, loop : !!loop, source : null, buffer : null, offset : 0, paused : false, ended : false};
    audio.music = music;
    audio.decode(path).then((buffer) => {
        if (audio.music !== music) return;
        if (!buffer) {
            music.ended = true;
            return;
        }
        music.buffer = buffer;
        audio.startMusic();
    });
})

EM_JS(void, zv_audio_stop_music, (), {
    const audio = Module.zvAudio;
    if (audio.music && audio.music.source) audio.music.source.stop();
    audio.music = null;
})

EM_JS(void, zv_audio_pause_music, (), {
    const music = Module.zvAudio.music;
    if (!music || music.paused) return;
    music.paused = true;
    if (music.source) {
        music.offset = Module.zvAudio.context.currentTime - music.startedAt;
        const source = music.source;
        music.source = null;
        source.stop();
    }
})

EM_JS(void, zv_audio_resume_music, (), {
    const music = Module.zvAudio.music;
    if (!music || !music.paused) return;
    music.paused = false;
    Module.zvAudio.startMusic();
})

EM_JS(int, zv_audio_music_sounding, (), {
    const music = Module.zvAudio.music;
    return music && !music.ended ? 1 : 0;
})

EM_JS(void, zv_audio_set_music_volume, (float volume), { Module.zvAudio.musicGain.gain.value = volume; })

EM_JS(void, zv_audio_play_effect, (const char* pathText, int id), {
    const audio = Module.zvAudio;
    const path = UTF8ToString(pathText);
    audio.effects.set(id, null);  // asked for; a stop before it decodes removes it
    audio.decode(path).then((buffer) => {
        if (!audio.effects.has(id)) return;
        // Nobody can hear it while the context waits for the first touch: an effect is of its moment.
        if (!buffer || audio.context.state !== "running") {
            audio.effects.delete(id);
            return;
        }
        const source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.connect(audio.context.destination);
        source.onended = () => audio.effects.delete(id);
        audio.effects.set(id, source);
        source.start();
    });
})

EM_JS(void, zv_audio_stop_effect, (int id), {
    const audio = Module.zvAudio;
    const source = audio.effects.get(id);
    audio.effects.delete(id);
    if (source) source.stop();
})

EM_JS(void, zv_audio_stop_all_effects, (), {
    const audio = Module.zvAudio;
    for (const source of audio.effects.values())
        if (source) source.stop();
    audio.effects.clear();
})

EM_JS(void, zv_audio_preload, (const char* path), { Module.zvAudio.decode(UTF8ToString(path)); })

class WebAudioBackend : public engine::AudioBackend {
public:
    bool playMusic(const std::string& path, bool loop) override {
        if (!zv_audio_file_exists(path.c_str())) return false;
        zv_audio_play_music(path.c_str(), loop ? 1 : 0);
        return true;
    }
    void stopMusic() override { zv_audio_stop_music(); }
    void pauseMusic() override { zv_audio_pause_music(); }
    void resumeMusic() override { zv_audio_resume_music(); }
    bool musicSounding() const override { return zv_audio_music_sounding() != 0; }
    void setMusicVolume(float volume) override { zv_audio_set_music_volume(volume); }
    unsigned playEffect(const std::string& path) override {
        if (!zv_audio_file_exists(path.c_str())) return 0;
        const unsigned id = nextEffect_++;
        zv_audio_play_effect(path.c_str(), int(id));
        return id;
    }
    void stopEffect(unsigned id) override { zv_audio_stop_effect(int(id)); }
    void stopAllEffects() override { zv_audio_stop_all_effects(); }
    bool preloadEffect(const std::string& path) override {
        if (!zv_audio_file_exists(path.c_str())) return false;
        zv_audio_preload(path.c_str());
        return true;
    }
    bool isMixer() const override { return true; }
    std::vector<std::string> musicDecoders() const override { return {"MP3", "OGG", "WAVE"}; }

private:
    unsigned nextEffect_ = 1;
};

}  // namespace

namespace engine {

std::unique_ptr<AudioBackend> makeMixerAudioBackend() {
    zv_audio_setup();
    if (!zv_audio_available()) {
        log("audio: this browser has no Web Audio");
        return nullptr;
    }
    return std::make_unique<WebAudioBackend>();
}

}  // namespace engine
