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

    /** The calls since the last take, each ended by U+001E (text may hold newlines); emptied. */
    public static synchronized String take() {
        StringBuilder all = new StringBuilder();
        for (String call : calls) {
            all.append(call).append('\u001e');
        }
        calls.clear();
        return all.toString();
    }
}
