// The host contract with a real JVM: loads the game's shared library (JNI_OnLoad runs), calls
// its native entry points as the host activity would, and has the native side call the host
// classes, checking each call's method, signature and arguments. Then it plays the host's
// engine view: surface created (twice), frames on a virtual clock, a touch, the back key,
// pause and resume, with the real game running. Exit code 0 when all hold.
//   java -cp CLASSES zvtest.ContractDriver LIBRARY PROBE_LIBRARY DATA_DIR
package zvtest;

import com.ovantis.base.Activity;
import com.ovantis.facebook.FacebookHelper;
import com.quorvel.morvax.MetapsXBridge;
import com.quorvel.morvax.TapjoyXBridge;
import com.quorvel.morvax.lib.ZolvaraRenderer;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;
import java.util.List;

public final class ContractDriver {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) ++failures;
    }

    private static void checkEquals(Object expected, Object actual, String what) {
        boolean ok = expected == null ? actual == null : expected.equals(actual);
        check(ok, what + (ok ? "" : " (expected " + expected + ", got " + actual + ")"));
    }

    private static String hex(String text) {
        StringBuilder out = new StringBuilder();
        for (byte b : text.getBytes(StandardCharsets.UTF_8)) out.append(String.format("%02x", b & 0xff));
        return out.toString();
    }

    private static List<String> calls() { return Recorder.take(); }

    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[1]);
        Probe.setUp(args[2]);
        checkEquals("jni", Probe.backendName(), "JNI_OnLoad installed the JNI host");

        // --- Entry points called by the host --------------------------------------------------
        Activity.giveCoins(50);
        checkEquals(List.of("givecoin=int:50"), Arrays.asList(Probe.takeNotifications()), "giveCoins 50 posts givecoin");
        Activity.unityVideoAward();
        checkEquals(List.of("reward_unityvideo_callback"), Arrays.asList(Probe.takeNotifications()),
                    "unityVideoAward posts the reward without a payload");
        String status = "เข้าสู่ระบบแล้ว ✓ 🎉";
        Activity.QuorvLoginstatusChangedCallback(status);
        checkEquals(List.of("quorv_login=str:" + hex(status)), Arrays.asList(Probe.takeNotifications()),
                    "a Thai and emoji log-in status arrives as its exact UTF-8");
        FacebookHelper.sendAccessToken("EAAB");
        checkEquals(List.of("FacebookHelper_getaccesstoken=str:" + hex("EAAB")), Arrays.asList(Probe.takeNotifications()),
                    "sendAccessToken posts the token");
        int before = Probe.cocoa();
        TapjoyXBridge.earnedTapPoints(0);
        checkEquals(before, Probe.cocoa(), "earnedTapPoints 0 adds nothing");
        checkEquals(0, Probe.takeNotifications().length, "earnedTapPoints 0 posts nothing");
        TapjoyXBridge.earnedTapPoints(5);
        MetapsXBridge.earnedTapPoints(2);
        checkEquals(before + 7, Probe.cocoa(), "Tapjoy and Metaps points become cocoa");
        checkEquals(0, Probe.takeNotifications().length, "offer-wall points post nothing");
        calls();

        // --- Host calls made by the native side ------------------------------------------------
        Recorder.answer("bundle:AdMobFsId", "unit-ไทย-🎉");
        Recorder.answer("bundle:Empty", "");
        checkEquals("true|unit-ไทย-🎉", Probe.getBundleString("AdMobFsId", 100), "getBundleString copies the text");
        checkEquals(List.of("Activity.getBundleString (Ljava/lang/String;)Ljava/lang/String; [AdMobFsId]"), calls(),
                    "getBundleString's method, signature and argument");
        checkEquals("false|", Probe.getBundleString("Missing", 100), "a missing key: false with an empty buffer");
        checkEquals("false|", Probe.getBundleString("Empty", 100), "an empty value: false with an empty buffer");
        checkEquals("true|unit-", Probe.getBundleString("AdMobFsId", 8), "a small buffer keeps whole characters");
        calls();
        Recorder.answer("flag:SdkInfo", Boolean.TRUE);
        check(Probe.getBundleBoolean("SdkInfo"), "getBundleBoolean true");
        check(!Probe.getBundleBoolean("Other"), "getBundleBoolean false");
        calls();

        Probe.logEventNumber("buy_Coins", 25);
        Probe.logEvent("get_free_video");
        Probe.logEventValue("liked", "Zol Vara");
        checkEquals(List.of("Activity.logEvent (Ljava/lang/String;Ljava/lang/String;)V [buy_Coins, 25]",
                            "Activity.logEvent (Ljava/lang/String;)V [get_free_video]",
                            "Activity.logEvent (Ljava/lang/String;Ljava/lang/String;)V [liked, Zol Vara]"),
                    calls(), "the three logEvent forms");

        Probe.showLocalNotification("พลังงานเต็มแล้ว", 12003, 0);
        Probe.getMultiplayerMatch(2, 4, true);
        Probe.openFBSession(true);
        Probe.tapjoyPause();
        Probe.metapsShowOffer();
        checkEquals(List.of("Activity.showLocalNotification (Ljava/lang/String;II)V [พลังงานเต็มแล้ว, 12003, 0]",
                            "Activity.getMultiplayerMatch (IIZ)V [2, 4, true]",
                            "FacebookHelper.openFBSession (Z)V [true]",
                            "TapjoyXBridge.onPause ()V []",
                            "MetapsXBridge.showOffer ()V []"),
                    calls(), "texts, ints, booleans and the other host classes");

        Recorder.answer("udid", "device-42");
        checkEquals("device-42", Probe.getUDID(), "getUDID");
        checkEquals("device-42", Probe.getUDIDFromNativeThread(), "a native thread is attached for its call");
        checkEquals("", Probe.getFacebookToken(), "a null text answer is empty");
        check(Probe.isConnectedInternet(), "isConnectedInternet");
        calls();
        // Local references are released after each call: -Xcheck:jni warns (and the test fails
        // on the warning) if a native call keeps more than its small allowance.
        checkEquals(500, Probe.manyCalls(500), "500 rounds of host calls in one native call");
        checkEquals(1000, calls().size(), "each of them reached the host");

        // --- Failures stay on the native side ---------------------------------------------------
        check(!Probe.isWebViewShowing(), "a missing boolean method answers false");
        Probe.poll();
        Probe.share();  // only share(int) exists
        check(!Probe.exceptionPending(), "missing methods leave no pending exception");
        checkEquals(List.of(), calls(), "missing methods call nothing");
        Probe.showCBAds();
        check(!Probe.exceptionPending(), "a host method that throws leaves no pending exception");
        checkEquals("device-42", Probe.getUDID(), "calls still work after a failure");
        calls();

        engineView();

        System.out.println(failures == 0 ? "host contract holds" : failures + " failure(s)");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static final int kWidth = 720, kHeight = 1280;  // a 1152 x 2048 design screen
    private static final double kFrame = 1.0 / 60;

    // `count` frames of the host's render callback, the clock moving one frame before each.
    private static void frames(int count) {
        for (int i = 0; i < count; ++i) {
            Probe.advanceClock(kFrame);
            ZolvaraRenderer.nativeRender();
        }
    }

    // A few milliseconds of real time, for answers that come from outside the virtual clock.
    private static void realPause() {
        try {
            Thread.sleep(5);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private static long countCalls(List<String> calls, String prefix) {
        return calls.stream().filter(c -> c.startsWith(prefix)).count();
    }

    // The game as the host's GL view runs it. No GL context is current in this JVM, so the
    // null renderer draws; everything else is the real game on the JNI host.
    private static void engineView() {
        Probe.useVirtualClock(1700000000.0);
        long framesBefore = Probe.totalFrames();
        ZolvaraRenderer.nativeRender();
        ZolvaraRenderer.nativeOnResume();  // the host resumes once before its first surface
        check(!ZolvaraRenderer.nativeKeyDown(4), "before launch the back key is left to the host");
        checkEquals(framesBefore, Probe.totalFrames(), "no frame before the first surface");
        checkEquals(0, Probe.applicationsCreated(), "no application before the first surface");

        ZolvaraRenderer.nativeInit(kWidth, kHeight);
        checkEquals(1, Probe.applicationsCreated(), "the first surface launches the one application");
        checkEquals("null", Probe.rendererName(), "with no GL context current the null renderer draws");
        checkEquals(List.of(), Arrays.asList(Probe.takeNotifications()), "launch posts no come-to-foreground");
        check(countCalls(calls(), "Activity.getBundleString") > 0, "launch reads the host's bundle settings");

        // Splash, promotion event, then the first run's language screen. The splash and the event
        // layer wait for web answers (here: failures, nothing listens), which take real time.
        for (int i = 0; i < 2000 && !"LanguageScene".equals(Probe.runningScene()); ++i) {
            frames(1);
            if (i >= 360) realPause();
        }
        checkEquals("LanguageScene", Probe.runningScene(), "a first run reaches the language screen");
        checkEquals(1152.0f, Probe.visibleWidth(), "the surface's pixels set the design width");
        long before = Probe.totalFrames();
        frames(3);
        checkEquals(before + 3, Probe.totalFrames(), "one engine frame per render callback");
        check(Math.abs(Probe.lastFrameDelta() - kFrame) < 1e-9, "a frame steps by the clock's time since the last");
        Probe.advanceClock(5.0);
        ZolvaraRenderer.nativeRender();
        check(Math.abs(Probe.lastFrameDelta() - 0.25) < 1e-9, "a stall steps the game by a quarter second at most");

        // The context was lost and comes back: same application, same screen, the event posted.
        Probe.takeNotifications();
        ZolvaraRenderer.nativeInit(kWidth, kHeight);
        checkEquals(1, Probe.applicationsCreated(), "a surface created again makes no new application");
        checkEquals(2, Probe.surfacesCreated(), "both surfaces were seen");
        checkEquals(List.of("event_come_to_foreground"), Arrays.asList(Probe.takeNotifications()),
                    "a surface created again posts the come-to-foreground event");
        frames(3);
        checkEquals("LanguageScene", Probe.runningScene(), "the game goes on where it was");

        // The Thai row, at design (visible width / 2, 700), in the surface's pixels.
        calls();
        float scale = kHeight / 2048.0f;
        float x = Probe.visibleWidth() / 2 * scale, y = kHeight - 700 * scale;
        ZolvaraRenderer.nativeTouchesBegin(0, x, y);
        ZolvaraRenderer.nativeTouchesEnd(0, x, y);
        frames(3);
        checkEquals(4, Probe.settingInt("current_lang", 1), "the Thai row stores current_lang 4");
        check(calls().contains("Activity.setPushLanguage (Ljava/lang/String;)V [TH]"),
              "the Thai row hands TH to the host");
        ZolvaraRenderer.nativeTouchesBegin(1, 10, 10);
        ZolvaraRenderer.nativeTouchesCancel(1, 10, 10);
        frames(1);

        check(ZolvaraRenderer.nativeKeyDown(4), "the back key is the game's");
        check(!ZolvaraRenderer.nativeKeyDown(82), "other keys are left to the host");

        // Pause saves and schedules the local notifications; resume cancels them and posts the event.
        calls();
        Probe.takeNotifications();
        ZolvaraRenderer.nativeOnPause();
        ZolvaraRenderer.nativeOnPause();  // a second pause is not a second background
        List<String> scheduled = calls();
        checkEquals(1L, countCalls(scheduled.stream().filter(c -> c.endsWith(", 1]")).toList(),
                                   "Activity.showLocalNotification"), "one pause schedules the three-day notification once");
        checkEquals(1L, countCalls(scheduled.stream().filter(c -> c.endsWith(", 2]")).toList(),
                                   "Activity.showLocalNotification"), "one pause schedules the week notification once");
        ZolvaraRenderer.nativeOnResume();
        checkEquals(3L, countCalls(calls(), "Activity.cancelLocalNotification"), "resume cancels the three");
        checkEquals(List.of("event_come_to_foreground"), Arrays.asList(Probe.takeNotifications()),
                    "resume posts the come-to-foreground event");
        frames(2);
        checkEquals(1, Probe.applicationsCreated(), "still the one application");
        sound();
    }

    // The phone plays the game's sound through the host activity's player, with the sound
    // files' full paths and the volume in percent.
    private static void sound() {
        calls();
        Probe.playMusic("sound/normal_bgm.mp3", true);
        List<String> played = calls();
        check(played.size() == 1 && played.get(0).startsWith("ZolvaraSound.playBackgroundMusic (Ljava/lang/String;Z)V [/")
                  && played.get(0).endsWith("/sound/normal_bgm.mp3, true]"),
              "music plays through the host's player by its full path, looping: " + played);
        check(Probe.musicPlaying(), "the host's player reports the music playing");
        Probe.pauseMusic();
        Probe.pauseMusic();  // paused already: nothing more
        Probe.resumeMusic();
        checkEquals(List.of("ZolvaraSound.pauseBackgroundMusic ()V []", "ZolvaraSound.resumeBackgroundMusic ()V []"),
                    calls(), "pause and resume reach the host's player once each");
        Probe.setMusicVolume(0.25f);
        checkEquals(List.of("ZolvaraSound.setBackgroundMusicVolume (I)V [25]"), calls(), "the volume goes over in percent");
        int first = Probe.playEffect("sound/roll.mp3"), second = Probe.playEffect("sound/nudge.mp3");
        check(first > 0 && second > first, "effects get the host player's ids (" + first + ", " + second + ")");
        List<String> effects = calls();
        check(effects.size() == 2 && effects.get(0).endsWith("/sound/roll.mp3]") && effects.get(1).endsWith("/sound/nudge.mp3]"),
              "each effect is played by the host by its full path: " + effects);
        checkEquals(0, Probe.playEffect("sound/no-such-file.mp3"), "a missing file plays nothing");
        Probe.stopMusic();
        check(calls().contains("ZolvaraSound.stopBackgroundMusic ()V []"), "stopping the music reaches the host's player");
        check(!Probe.musicPlaying(), "stopped music is not playing");
    }
}
