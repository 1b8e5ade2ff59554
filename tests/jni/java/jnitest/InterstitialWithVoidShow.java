package jnitest;

/** An interstitial object whose show() returns nothing: the native side must refuse it. */
public class InterstitialWithVoidShow {
    public void preload() {
        CallLog.add("InterstitialWithVoidShow.preload()");
    }

    public void setAutoShow(boolean autoShow) {
        CallLog.add("InterstitialWithVoidShow.setAutoShow(" + autoShow + ")");
    }

    public void show() {
        CallLog.add("InterstitialWithVoidShow.show()");
    }

    public boolean isAutoShow() {
        return false;
    }

    public boolean isPreloaded() {
        return true;
    }

    public void setDebugMode(boolean debug) {
        CallLog.add("InterstitialWithVoidShow.setDebugMode(" + debug + ")");
    }
}
