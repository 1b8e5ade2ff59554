package com.common.android.engine;

import jnitest.CallLog;

/** Test double of the Java audio object: records every call, keeps the music's state. */
public class SoundPlayer {
    private boolean musicOn;
    private boolean musicPaused;
    private int nextEffect = 1;

    private static void record(String call) {
        CallLog.add("SoundPlayer." + call);
    }

    public void preloadMusic(String path) {
        record("preloadMusic(" + path + ")");
    }

    public void playMusic(String path, boolean loop) {
        musicOn = true;
        musicPaused = false;
        record("playMusic(" + path + "," + loop + ")");
    }

    public void stopMusic() {
        musicOn = false;
        record("stopMusic()");
    }

    public void pauseMusic() {
        musicPaused = true;
        record("pauseMusic()");
    }

    public void resumeMusic() {
        musicPaused = false;
        record("resumeMusic()");
    }

    public boolean isMusicPlaying() {
        return musicOn && !musicPaused;
    }

    public void setMusicVolume(float volume) {
        record("setMusicVolume(" + volume + ")");
    }

    public void preloadEffect(String path) {
        record("preloadEffect(" + path + ")");
    }

    public int playEffect(String path, boolean loop, float pitch, float pan, float gain) {
        record("playEffect(" + path + "," + loop + ")");
        return nextEffect++;
    }

    public void stopEffect(int id) {
        record("stopEffect(" + id + ")");
    }

    public void pauseEffect(int id) {
        record("pauseEffect(" + id + ")");
    }

    public void resumeEffect(int id) {
        record("resumeEffect(" + id + ")");
    }

    public void stopAllEffects() {
        record("stopAllEffects()");
    }

    public void pauseAllEffects() {
        record("pauseAllEffects()");
    }

    public void resumeAllEffects() {
        record("resumeAllEffects()");
    }

    public void setEffectsVolume(float volume) {
        record("setEffectsVolume(" + volume + ")");
    }

    public void unloadEffect(String path) {
        record("unloadEffect(" + path + ")");
    }
}
