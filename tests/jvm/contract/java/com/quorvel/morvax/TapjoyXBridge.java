// The Tapjoy offer wall's bridge class as the contract test stands it in.
package com.quorvel.morvax;

import zvtest.Recorder;

public class TapjoyXBridge {
    public static native void earnedTapPoints(int points);

    public static void onPause() { Recorder.record("TapjoyXBridge.onPause ()V"); }
}
