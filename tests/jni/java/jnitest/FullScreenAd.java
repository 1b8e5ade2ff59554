package jnitest;

/** The Java methods of an interstitial, cross-promotion or rewarded ad, recording each call. */
public abstract class FullScreenAd {
    private boolean autoShow = true;
    private boolean showAnswer = false;
    private boolean preloaded = false;
    private boolean throwNext = false;

    protected void record(String call) {
        CallLog.add(getClass().getSimpleName() + "." + call);
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("scripted failure in " + call);
        }
    }

    /** What show() answers from now on. */
    public void answerShow(boolean answer) {
        showAnswer = answer;
    }

    public void answerPreloaded(boolean answer) {
        preloaded = answer;
    }

    /** The next call from the native side throws after it is recorded. */
    public void throwOnNextCall() {
        throwNext = true;
    }

    public void preload() {
        record("preload()");
    }

    public void setAutoShow(boolean autoShow) {
        record("setAutoShow(" + autoShow + ")");
        this.autoShow = autoShow;
    }

    public boolean show() {
        record("show()");
        return showAnswer;
    }

    public boolean isAutoShow() {
        record("isAutoShow()");
        return autoShow;
    }

    public boolean isPreloaded() {
        record("isPreloaded()");
        return preloaded;
    }

    public void setDebugMode(boolean debug) {
        record("setDebugMode(" + debug + ")");
    }
}
