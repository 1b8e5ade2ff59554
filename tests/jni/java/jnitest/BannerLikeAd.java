package jnitest;

/** The Java methods of a banner, rect or native banner ad, recording each call. */
public abstract class BannerLikeAd {
    private boolean autoShow = true;

    protected void record(String call) {
        CallLog.add(getClass().getSimpleName() + "." + call);
    }

    public void preload() {
        record("preload()");
    }

    public void setAutoShow(boolean autoShow) {
        record("setAutoShow(" + autoShow + ")");
        this.autoShow = autoShow;
    }

    public void show() {
        record("show()");
    }

    public boolean isAutoShow() {
        record("isAutoShow()");
        return autoShow;
    }

    public void setVisible(boolean visible) {
        record("setVisible(" + visible + ")");
    }

    public void remove() {
        record("remove()");
    }

    public void setDebugMode(boolean debug) {
        record("setDebugMode(" + debug + ")");
    }
}
