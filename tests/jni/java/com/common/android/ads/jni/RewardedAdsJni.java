package com.common.android.ads.jni;

/** Test double of the Java ad object; fire* methods send its events to the native side. */
public class RewardedAdsJni extends jnitest.FullScreenAd {
    public void start() {
        nativeInit();
    }

    public void fireRewarded(String item, int amount, boolean isSkipped) {
        nativeOnRewarded(item, amount, isSkipped);
    }

    public void fireLoaded() {
        nativeOnRewardedLoaded();
    }

    public void fireFailed(String error) {
        nativeOnRewardedFailed(error);
    }

    public void fireClicked() {
        nativeOnRewardedClicked();
    }

    public void fireExpanded() {
        nativeOnRewardedExpanded();
    }

    public void fireCollapsed() {
        nativeOnRewardedCollapsed();
    }

    private native void nativeInit();

    private native void nativeOnRewardedLoaded();

    private native void nativeOnRewardedFailed(String error);

    private native void nativeOnRewardedClicked();

    private native void nativeOnRewardedExpanded();

    private native void nativeOnRewardedCollapsed();

    private native void nativeOnRewarded(String item, int amount, boolean isSkipped);
}
