package jnitest;

/** Loads the bridge library into the class loader of the test doubles. */
public final class NativeLibrary {
    private NativeLibrary() {}

    public static void load(String path) {
        System.load(path);
    }
}
