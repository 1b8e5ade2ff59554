package com.common.android.ads.jni;

/** Test double of the Java ad object; fire* methods send its events to the native side. */
public class CrosspromoAdsJni extends jnitest.FullScreenAd {
    public void start() {
        nativeInit();
    }

    public void fireLoaded() {
        nativeOnCrosspromoLoaded();
    }

    public void fireFailed(String error) {
        nativeOnCrosspromoFailed(error);
    }

    public void fireClicked() {
        nativeOnCrosspromoClicked();
    }

    public void fireExpanded() {
        nativeOnCrosspromoExpanded();
    }

    public void fireCollapsed() {
        nativeOnCrosspromoCollapsed();
    }

    private native void nativeInit();

    private native void nativeOnCrosspromoLoaded();

    private native void nativeOnCrosspromoFailed(String error);

    private native void nativeOnCrosspromoClicked();

    private native void nativeOnCrosspromoExpanded();

    private native void nativeOnCrosspromoCollapsed();
}
