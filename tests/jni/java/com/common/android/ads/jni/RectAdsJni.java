package com.common.android.ads.jni;

/** Test double of the Java ad object; fire* methods send its events to the native side. */
public class RectAdsJni extends jnitest.BannerLikeAd {
    public void start() {
        nativeInit();
    }

    public void fireLoaded() {
        nativeOnRectLoaded();
    }

    public void fireFailed(String error) {
        nativeOnRectFailed(error);
    }

    public void fireClicked() {
        nativeOnRectClicked();
    }

    public void fireExpanded() {
        nativeOnRectExpanded();
    }

    public void fireCollapsed() {
        nativeOnRectCollapsed();
    }

    private native void nativeInit();

    private native void nativeOnRectLoaded();

    private native void nativeOnRectFailed(String error);

    private native void nativeOnRectClicked();

    private native void nativeOnRectExpanded();

    private native void nativeOnRectCollapsed();
}
