// The test's window into the native side: makes the game's host calls and reads what the
// callbacks did (notifications posted, cocoa in the profile), and what the running game shows.
package zvtest;

public final class Probe {
    private Probe() {}

    // A fresh settings store in `dataDir`, a fresh profile, and a recorder of notifications.
    public static native void setUp(String dataDir);
    // Notifications posted since the last call, one line each: "name" or "name=int:N" / "name=str:HEX"
    // (HEX: the payload's UTF-8 bytes).
    public static native String[] takeNotifications();
    public static native int cocoa();
    // The installed host backend's name.
    public static native String backendName();

    // "true|text" / "false|text": the result and the caller's buffer of Ovantis::getBundleString.
    public static native String getBundleString(String key, int bufferSize);
    public static native boolean getBundleBoolean(String key);
    public static native String getUDID();
    public static native String getUDIDFromNativeThread();
    public static native String getFacebookToken();
    // `count` rounds of a text call and a two-text call in one native call; how many answered.
    public static native int manyCalls(int count);
    public static native boolean isConnectedInternet();
    public static native boolean isWebViewShowing();
    public static native void logEvent(String name);
    public static native void logEventValue(String name, String value);
    public static native void logEventNumber(String name, int number);
    public static native void showLocalNotification(String message, int delay, int id);
    public static native void getMultiplayerMatch(int a, int b, boolean flag);
    public static native void openFBSession(boolean allowLoginUI);
    public static native void showCBAds();
    public static native void share();
    public static native void poll();
    public static native void tapjoyPause();
    public static native void metapsShowOffer();
    // True when a Java exception is pending on this thread right now (it never should be).
    public static native boolean exceptionPending();

    // Virtual time from `epochSeconds` on; it moves only through advanceClock.
    public static native void useVirtualClock(double epochSeconds);
    public static native void advanceClock(double seconds);
    // The engine view's record: application objects made, surfaces created, "gles2" or "null".
    public static native int applicationsCreated();
    public static native int surfacesCreated();
    public static native String rendererName();
    public static native long totalFrames();
    // The step the last frame took, in seconds.
    public static native double lastFrameDelta();
    public static native float visibleWidth();
    // The running scene's class name, "none" without one.
    public static native String runningScene();
    public static native int settingInt(String key, int fallback);
    // The game's sound, asked through the engine's audio.
    public static native void playMusic(String name, boolean loop);
    public static native void pauseMusic();
    public static native void resumeMusic();
    public static native void stopMusic();
    public static native boolean musicPlaying();
    public static native int playEffect(String name);
    public static native void setMusicVolume(float volume);
}
