// The host's sound player as the phone library calls it: every call is recorded; effects get
// ids counting from 1; the music plays from playBackgroundMusic until it is stopped.
package com.quorvel.morvax.lib;

import zvtest.Recorder;

public final class ZolvaraSound {
    private static int nextEffect = 1;
    private static boolean musicPlaying = false;

    private ZolvaraSound() {}

    public static void playBackgroundMusic(String path, boolean loop) {
        Recorder.record("ZolvaraSound.playBackgroundMusic (Ljava/lang/String;Z)V", path, loop);
        musicPlaying = true;
    }

    public static void stopBackgroundMusic() {
        Recorder.record("ZolvaraSound.stopBackgroundMusic ()V");
        musicPlaying = false;
    }

    public static void pauseBackgroundMusic() { Recorder.record("ZolvaraSound.pauseBackgroundMusic ()V"); }

    public static void resumeBackgroundMusic() { Recorder.record("ZolvaraSound.resumeBackgroundMusic ()V"); }

    public static boolean isBackgroundMusicPlaying() { return musicPlaying; }

    public static void setBackgroundMusicVolume(int percent) {
        Recorder.record("ZolvaraSound.setBackgroundMusicVolume (I)V", percent);
    }

    public static int playEffect(String path) {
        Recorder.record("ZolvaraSound.playEffect (Ljava/lang/String;)I", path);
        return nextEffect++;
    }

    public static void stopEffect(int id) { Recorder.record("ZolvaraSound.stopEffect (I)V", id); }

    public static void stopAllEffects() { Recorder.record("ZolvaraSound.stopAllEffects ()V"); }

    public static boolean preloadEffect(String path) {
        Recorder.record("ZolvaraSound.preloadEffect (Ljava/lang/String;)Z", path);
        return true;
    }
}
