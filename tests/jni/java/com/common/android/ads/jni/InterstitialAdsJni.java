package com.common.android.ads.jni;

/** Test double of the Java ad object; fire* methods send its events to the native side. */
public class InterstitialAdsJni extends jnitest.FullScreenAd {
    public void start() {
        nativeInit();
    }

    public void fireLoaded() {
        nativeOnInterstitialLoaded();
    }

    public void fireFailed(String error) {
        nativeOnInterstitialFailed(error);
    }

    public void fireClicked() {
        nativeOnInterstitialClicked();
    }

    public void fireExpanded() {
        nativeOnInterstitialExpanded();
    }

    public void fireCollapsed() {
        nativeOnInterstitialCollapsed();
    }

    private native void nativeInit();

    private native void nativeOnInterstitialLoaded();

    private native void nativeOnInterstitialFailed(String error);

    private native void nativeOnInterstitialClicked();

    private native void nativeOnInterstitialExpanded();

    private native void nativeOnInterstitialCollapsed();
}
