// The host's Facebook log-in class as the contract test stands it in.
package com.ovantis.facebook;

import zvtest.Recorder;

public class FacebookHelper {
    public static native void sendAccessToken(String token);

    public static void openFBSession(boolean allowLoginUI) {
        Recorder.record("FacebookHelper.openFBSession (Z)V", allowLoginUI);
    }
}
