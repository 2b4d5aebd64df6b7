# The game's sounds, synthesised note by note in plain Python (soft sine and triangle voices with
# gentle envelopes) into 22050 Hz mono WAV files, then encoded to MP3 by lame. The five effects
# are short and soft, faded in and out. The three music tracks are loops exactly as long as their
# bars: a note still sounding at the end of the last bar rings on into the start of the first, so
# the end flows into the start with no rest at the seam (lame's gapless tag lets the player drop
# the encoder's own delay and padding). The synthesis is deterministic; lame gives the same bytes
# for the same input.
import math
import os
import shutil
import subprocess
import wave
from array import array

RATE = 22050
LAME = shutil.which("lame") or "/usr/bin/lame"

NOTE_NAMES = {"C": 0, "C#": 1, "D": 2, "D#": 3, "E": 4, "F": 5, "F#": 6, "G": 7, "G#": 8, "A": 9, "A#": 10, "B": 11}


def freq(note):
    """'A4' -> 440 Hz."""
    name, octave = note[:-1], int(note[-1])
    return 440.0 * 2 ** ((NOTE_NAMES[name] + 12 * (octave - 4) - 9) / 12)


class Track:
    def __init__(self, seconds, loop=False):
        self.buf = [0.0] * int(round(seconds * RATE))
        # A loop's buffer is a circle: what passes its end sounds again from its start.
        self.loop = loop

    def note(self, start, length, f, amp=0.2, attack=0.01, release=0.12, voice="sine", glide=0.0):
        n0 = int(start * RATE)
        n = int((length + release) * RATE)
        a = max(1, int(attack * RATE))
        r = max(1, int(release * RATE))
        sustain_end = n - r
        phase = 0.0
        for i in range(n):
            k = n0 + i
            if k >= len(self.buf):
                if not self.loop:
                    break
                k %= len(self.buf)
            env = i / a if i < a else (1.0 if i < sustain_end else max(0.0, (n - i) / r))
            env *= math.exp(-1.5 * i / RATE)  # a soft natural decay
            f_now = f * (1 + glide * i / n)
            phase += f_now / RATE
            x = phase - math.floor(phase)
            if voice == "sine":
                s = math.sin(2 * math.pi * x)
            elif voice == "tri":
                s = 4 * abs(x - 0.5) - 1
            else:  # bell: a sine with a soft octave partial
                s = 0.8 * math.sin(2 * math.pi * x) + 0.2 * math.sin(4 * math.pi * x)
            self.buf[k] += amp * env * s

    def noise(self, start, length, amp=0.1, seed=1, lowpass=0.1):
        """A soft whoosh: filtered noise from a fixed linear congruential sequence."""
        n0, n = int(start * RATE), int(length * RATE)
        state, y = seed, 0.0
        for i in range(n):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            v = state / 0x3FFFFFFF - 1.0
            y += lowpass * (v - y)
            env = math.sin(math.pi * i / n) ** 2
            k = n0 + i
            if self.loop:
                k %= len(self.buf)
            if k < len(self.buf):
                self.buf[k] += amp * env * y

    def write(self, path, fade=0.02):
        # A loop is not faded: its end leads straight back into its start.
        f = 0 if self.loop else int(fade * RATE)
        total = len(self.buf)
        peak = max(1e-9, max(abs(v) for v in self.buf))
        gain = 0.55 / peak  # every sound peaks at the same soft level
        pcm = array("h")
        for i, v in enumerate(self.buf):
            e = 1.0
            if not f:
                pass
            elif i < f:
                e = i / f
            elif i >= total - f:
                e = (total - 1 - i) / f
            pcm.append(int(max(-1.0, min(1.0, v * gain * e)) * 32767))
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())


def effect_touch():
    t = Track(0.12)
    t.note(0.0, 0.03, freq("E6"), amp=0.3, attack=0.002, release=0.06, voice="sine")
    return t


def effect_nudge():
    t = Track(0.22)
    t.note(0.0, 0.05, freq("G5"), amp=0.3, attack=0.003, release=0.1, voice="bell")
    t.note(0.05, 0.04, freq("C6"), amp=0.22, attack=0.003, release=0.08, voice="bell")
    return t


def effect_danger():
    t = Track(0.45)
    for i, n in enumerate(("C5", "E5", "G5", "C6")):
        t.note(i * 0.06, 0.08, freq(n), amp=0.22, attack=0.005, release=0.15, voice="bell")
    return t


def effect_roll():
    t = Track(0.6)
    for i, n in enumerate(("G4", "B4", "D5", "G5", "B5", "D6")):
        t.note(i * 0.07, 0.06, freq(n), amp=0.18, attack=0.004, release=0.12, voice="tri")
    return t


def effect_split():
    t = Track(1.3)
    t.noise(0.0, 0.7, amp=0.35, seed=7, lowpass=0.08)
    for n in ("C4", "G4", "C5", "E5"):
        t.note(0.35, 0.45, freq(n), amp=0.14, attack=0.02, release=0.4, voice="bell")
    return t


def music(chords, bar, melody, bass_voice="sine", lead_voice="bell", tempo_notes=0.25, lead_amp=0.13, beat=None):
    """A loop of chord bars with a melody over them, as long as its bars: the last bar's notes ring
    on into the first. `beat` adds a soft pulse: a low thump on each bar and a brush of noise on
    every beat."""
    seconds = bar * len(chords)
    t = Track(seconds, loop=True)
    start = 0.0
    if beat:
        steps = int(round(bar * len(chords) / beat))
        for i in range(steps):
            at = start + i * beat
            if i % int(round(bar / beat)) == 0:
                t.note(at, 0.06, 55.0, amp=0.22, attack=0.004, release=0.12, voice="sine", glide=-0.3)
            t.noise(at, 0.05, amp=0.05, seed=11 + i % 3, lowpass=0.6)
    for i, chord in enumerate(chords):
        b0 = start + i * bar
        t.note(b0, bar * 0.8, freq(chord[0]), amp=0.16, attack=0.03, release=0.15, voice=bass_voice)
        for j, n in enumerate(chord[1:]):
            t.note(b0 + 0.02 * j, bar * 0.75, freq(n), amp=0.05, attack=0.12, release=0.2, voice="sine")
    for k, n in enumerate(melody):
        if n is None:
            continue
        t.note(start + k * tempo_notes, tempo_notes * 0.7, freq(n), amp=lead_amp, attack=0.01, release=0.1,
               voice=lead_voice)
    return t


def music_menu():
    chords = [("C3", "E4", "G4"), ("A2", "C4", "E4"), ("F2", "A3", "C4"), ("G2", "B3", "D4")] * 2
    melody = ["E5", None, "G5", None, "A5", "G5", "E5", None, "C5", None, "D5", "E5", "D5", None, None, None,
              "F5", None, "E5", None, "D5", "C5", "A4", None, "B4", None, "D5", None, "C5", None, None, None] * 2
    return music(chords, 2.0, melody, tempo_notes=0.25)


def music_battle():
    chords = [("A2", "C4", "E4"), ("F2", "A3", "C4"), ("C3", "E4", "G4"), ("G2", "B3", "D4")] * 2
    melody = ["A4", "C5", "E5", "C5", "A4", "C5", "E5", "G5", "F5", "E5", "C5", "A4", "F4", "A4", "C5", None,
              "E5", "G5", "C6", "G5", "E5", "C5", "G4", None, "D5", "B4", "G4", "B4", "D5", "G5", None, None] * 2
    return music(chords, 1.6, melody, bass_voice="tri", tempo_notes=0.2, lead_amp=0.11, beat=0.4)


def music_boss():
    chords = [("D2", "F3", "A3"), ("A#1", "D3", "F3"), ("C2", "E3", "G3"), ("A1", "C#3", "E3")] * 2
    melody = ["D5", None, "F5", "E5", "D5", None, "A4", None, "A#4", None, "D5", "C5", "A#4", "A4", "F4", None,
              "G4", None, "C5", "A#4", "G4", None, "E4", None, "A4", "C#5", "E5", None, "A4", None, None, None] * 2
    return music(chords, 1.6, melody, bass_voice="tri", tempo_notes=0.2, lead_amp=0.12, beat=0.4)


SOUNDS = {
    "touch.mp3": effect_touch,
    "nudge.mp3": effect_nudge,
    "danger.mp3": effect_danger,
    "roll.mp3": effect_roll,
    "vkr_elemental_split_wfx.mp3": effect_split,
    "ui_bgm.mp3": music_menu,
    "normal_bgm.mp3": music_battle,
    "boss_bgm.mp3": music_boss,
}


def make(name, folder):
    """Synthesises one sound and encodes it; runs in a worker process of the generator."""
    wav = os.path.join(folder, name[:-4] + ".wav")
    SOUNDS[name]().write(wav)
    result = subprocess.run([LAME, "--quiet", "-m", "m", "-b", "64", wav, os.path.join(folder, name)])
    os.remove(wav)
    if result.returncode != 0:
        raise SystemExit(f"assetgen: lame failed on {name}")
    return name
