package jnitest;

import java.util.ArrayList;
import java.util.List;

/** Every call the native side makes into a test double, in order, one line each. */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();

    private CallLog() {}

    public static synchronized void add(String call) {
        calls.add(call);
    }

    /** The calls since the last take, joined with newlines; the log is emptied. */
    public static synchronized String take() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }
}
