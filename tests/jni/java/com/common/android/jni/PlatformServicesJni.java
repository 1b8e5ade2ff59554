package com.common.android.jni;

import jnitest.CallLog;

/** Test double of the Java platform-services object: records every call with its arguments. */
public class PlatformServicesJni {
    private String sdCardPath = "/storage/emulated/0";
    private boolean networkAvailable = true;
    private boolean tablet = true;
    private float density = 2.5f;

    public void start() {
        nativeInit();
    }

    public void stop() {
        nativeDestroy();
    }

    public void answerSdCardPath(String path) {
        sdCardPath = path;
    }

    public void answerNetwork(boolean available) {
        networkAvailable = available;
    }

    private static void record(String call) {
        CallLog.add("PlatformServicesJni." + call);
    }

    private static String quoted(String text) {
        return text == null ? "null" : "\"" + text + "\"";
    }

    public void sendMailByIntent(String subject, String body) {
        record("sendMailByIntent(" + quoted(subject) + "," + quoted(body) + ")");
    }

    public void popAlertDialog(String message) {
        record("popAlertDialog(" + quoted(message) + ")");
    }

    public void makeToast(String text) {
        record("makeToast(" + quoted(text) + ")");
    }

    public void showMoreGame() {
        record("showMoreGame()");
    }

    public void go2MarketDetail(String id) {
        record("go2MarketDetail(" + quoted(id) + ")");
    }

    public void rating() {
        record("rating()");
    }

    public void contactUs() {
        record("contactUs()");
    }

    public void sendEmailAndAssetPic(String subject, String body, String assetPath) {
        record("sendEmailAndAssetPic(" + quoted(subject) + "," + quoted(body) + ","
                + quoted(assetPath) + ")");
    }

    public void sendEmailAndFilePic(String subject, String body, String filePath) {
        record("sendEmailAndFilePic(" + quoted(subject) + "," + quoted(body) + ","
                + quoted(filePath) + ")");
    }

    public String getSdCardPath() {
        record("getSdCardPath()");
        return sdCardPath;
    }

    public boolean checkNetworkAvailable() {
        record("checkNetworkAvailable()");
        return networkAvailable;
    }

    public boolean isTabletAvailable() {
        record("isTabletAvailable()");
        return tablet;
    }

    public float densityScale() {
        record("densityScale()");
        return density;
    }

    public void newsBlast() {
        record("newsBlast()");
    }

    public void endSession() {
        record("endSession()");
    }

    public void refreshDCIM(String path) {
        record("refreshDCIM(" + quoted(path) + ")");
    }

    private native void nativeInit();

    private native void nativeDestroy();
}
