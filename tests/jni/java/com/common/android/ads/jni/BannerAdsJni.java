package com.common.android.ads.jni;

/** Test double of the Java ad object; fire* methods send its events to the native side. */
public class BannerAdsJni extends jnitest.BannerLikeAd {
    public void start() {
        nativeInit();
    }

    public void setLayout(int layout) {
        record("setLayout(" + layout + ")");
    }

    public void fireLoaded() {
        nativeOnBannerLoaded();
    }

    public void fireFailed(String error) {
        nativeOnBannerFailed(error);
    }

    public void fireClicked() {
        nativeOnBannerClicked();
    }

    public void fireExpanded() {
        nativeOnBannerExpanded();
    }

    public void fireCollapsed() {
        nativeOnBannerCollapsed();
    }

    private native void nativeInit();

    private native void nativeOnBannerLoaded();

    private native void nativeOnBannerFailed(String error);

    private native void nativeOnBannerClicked();

    private native void nativeOnBannerExpanded();

    private native void nativeOnBannerCollapsed();
}
