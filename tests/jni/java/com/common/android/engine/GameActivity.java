package com.common.android.engine;

import jnitest.CallLog;

/**
 * Test double of the game's activity: calls the natives the way the real activity and its GL
 * surface view do (on one thread here), and records what the native side asks of it.
 */
public class GameActivity {
    /** One frame at 60 frames a second, in the nanoseconds of System.nanoTime. */
    public static final long FRAME_NANOS = 16_666_667L;
    public static final int KEY_BACK = 6;

    private final AssetReader assets = new AssetReader();
    private final SoundPlayer sound = new SoundPlayer();
    private long clock = 1_000_000_000L;
    private boolean finished;

    public AssetReader assets() {
        return assets;
    }

    public SoundPlayer sound() {
        return sound;
    }

    public boolean isFinished() {
        return finished;
    }

    public void create(String contentRoot, String writablePath, String storagePath) {
        assets.setRoot(contentRoot);
        nativeInit(assets, sound, writablePath, storagePath);
    }

    public void surfaceCreated(int width, int height) {
        nativeSurfaceCreated();
        nativeSurfaceChanged(width, height);
    }

    public void surfaceChanged(int width, int height) {
        nativeSurfaceChanged(width, height);
    }

    public void drawFrames(int count) {
        for (int i = 0; i < count; ++i) {
            clock += FRAME_NANOS;
            nativeDrawFrame(clock);
        }
    }

    /** Time passes with no frame drawn (the activity in the background). */
    public void sleep(long nanos) {
        clock += nanos;
    }

    public void touch(int action, int pointerId, float x, float y) {
        nativeTouch(action, pointerId, x, y);
    }

    public void back() {
        nativeKey(KEY_BACK);
    }

    public void pause() {
        nativePause();
    }

    public void resume() {
        nativeResume();
    }

    public void destroy() {
        nativeDestroy();
    }

    public void finishGame() {
        finished = true;
        CallLog.add("GameActivity.finishGame()");
    }

    private native void nativeInit(AssetReader assets, SoundPlayer sound, String writablePath,
                                   String storagePath);
    private native void nativeSurfaceCreated();
    private native void nativeSurfaceChanged(int width, int height);
    private native void nativeDrawFrame(long nanoTime);
    private native void nativeTouch(int action, int pointerId, float x, float y);
    private native void nativeKey(int keyCode);
    private native void nativePause();
    private native void nativeResume();
    private native void nativeDestroy();
}
