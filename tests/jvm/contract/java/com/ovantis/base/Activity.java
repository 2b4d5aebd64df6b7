// The host activity as the contract test stands it in: every static method records its call
// and returns a scripted answer; the natives are the game's callback entry points. A few host
// methods are left out on purpose, so the native side meets missing methods too.
package com.ovantis.base;

import zvtest.Recorder;

public class Activity {
    public static native void giveCoins(int coins);
    public static native void unityVideoAward();
    public static native void QuorvLoginstatusChangedCallback(String status);
    public static native void notifyLoginFacebook();

    public static String getBundleString(String key) {
        Recorder.record("Activity.getBundleString (Ljava/lang/String;)Ljava/lang/String;", key);
        return (String) Recorder.answerFor("bundle:" + key);
    }

    public static boolean getBundleBoolean(String key) {
        Recorder.record("Activity.getBundleBoolean (Ljava/lang/String;)Z", key);
        return Boolean.TRUE.equals(Recorder.answerFor("flag:" + key));
    }

    public static String getUDID() {
        Recorder.record("Activity.getUDID ()Ljava/lang/String;");
        return (String) Recorder.answerFor("udid");
    }

    public static String getFacebookToken() {
        Recorder.record("Activity.getFacebookToken ()Ljava/lang/String;");
        return null;
    }

    public static boolean isConnectedInternet() {
        Recorder.record("Activity.isConnectedInternet ()Z");
        return true;
    }

    public static void logEvent(String name) { Recorder.record("Activity.logEvent (Ljava/lang/String;)V", name); }

    public static void logEvent(String name, String value) {
        Recorder.record("Activity.logEvent (Ljava/lang/String;Ljava/lang/String;)V", name, value);
    }

    public static void showLocalNotification(String message, int delay, int id) {
        Recorder.record("Activity.showLocalNotification (Ljava/lang/String;II)V", message, delay, id);
    }

    public static void getMultiplayerMatch(int a, int b, boolean flag) {
        Recorder.record("Activity.getMultiplayerMatch (IIZ)V", a, b, flag);
    }

    public static void cancelLocalNotification(int id) {
        Recorder.record("Activity.cancelLocalNotification (I)V", id);
    }

    public static void setPushLanguage(String code) {
        Recorder.record("Activity.setPushLanguage (Ljava/lang/String;)V", code);
    }

    public static void openURL(String url) { Recorder.record("Activity.openURL (Ljava/lang/String;)V", url); }

    // A host method that fails: the native side must survive it.
    public static void showCBAds() {
        Recorder.record("Activity.showCBAds ()V");
        throw new IllegalStateException("no interstitial today");
    }

    // Same name, other signature than the bridge's "()V": the bridge must not find it.
    public static void share(int wrong) { Recorder.record("Activity.share (I)V", wrong); }
}
