package jnitest;

/** A banner object that lacks remove(): the native side must refuse it. */
public class BannerWithoutRemove {
    public void preload() {
        CallLog.add("BannerWithoutRemove.preload()");
    }

    public void setAutoShow(boolean autoShow) {
        CallLog.add("BannerWithoutRemove.setAutoShow(" + autoShow + ")");
    }

    public void show() {
        CallLog.add("BannerWithoutRemove.show()");
    }

    public boolean isAutoShow() {
        return false;
    }

    public void setVisible(boolean visible) {
        CallLog.add("BannerWithoutRemove.setVisible(" + visible + ")");
    }

    public void setDebugMode(boolean debug) {
        CallLog.add("BannerWithoutRemove.setDebugMode(" + debug + ")");
    }

    public void setLayout(int layout) {
        CallLog.add("BannerWithoutRemove.setLayout(" + layout + ")");
    }
}
