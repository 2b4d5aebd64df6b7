// The Metaps offer wall's bridge class as the contract test stands it in.
package com.quorvel.morvax;

import zvtest.Recorder;

public class MetapsXBridge {
    public static native void earnedTapPoints(int points);

    public static void showOffer() { Recorder.record("MetapsXBridge.showOffer ()V"); }
}
