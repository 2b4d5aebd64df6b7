// The host's engine view as the contract test stands it in: the natives its renderer and view
// call (surface created, size changed, one frame, touches in surface pixels, keys, pause and
// resume), on the one thread that renders.
package com.quorvel.morvax.lib;

public final class ZolvaraRenderer {
    private ZolvaraRenderer() {}

    public static native void nativeInit(int width, int height);
    public static native void nativeOnSurfaceChanged(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int id, float x, float y);
    public static native void nativeTouchesMove(int id, float x, float y);
    public static native void nativeTouchesEnd(int id, float x, float y);
    public static native void nativeTouchesCancel(int id, float x, float y);
    public static native boolean nativeKeyDown(int keyCode);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}
