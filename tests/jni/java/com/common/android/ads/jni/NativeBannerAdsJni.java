package com.common.android.ads.jni;

/** Test double of the Java ad object; fire* methods send its events to the native side. */
public class NativeBannerAdsJni extends jnitest.BannerLikeAd {
    public void start() {
        nativeInit();
    }

    public void setLayout(int layout) {
        record("setLayout(" + layout + ")");
    }

    public void fireLoaded() {
        nativeOnNativeAdsLoaded();
    }

    public void fireFailed(String error) {
        nativeOnNativeAdsFailed(error);
    }

    public void fireClicked() {
        nativeOnNativeAdsClicked();
    }

    public void fireExpanded() {
        nativeOnNativeAdsExpanded();
    }

    public void fireCollapsed() {
        nativeOnNativeAdsCollapsed();
    }

    private native void nativeInit();

    private native void nativeOnNativeAdsLoaded();

    private native void nativeOnNativeAdsFailed(String error);

    private native void nativeOnNativeAdsClicked();

    private native void nativeOnNativeAdsExpanded();

    private native void nativeOnNativeAdsCollapsed();
}
