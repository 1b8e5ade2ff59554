package jnitest;

/** Platform services lacking refreshDCIM and with a densityScale of the wrong type. */
public class PlatformServicesWithoutRefresh {
    public void sendMailByIntent(String subject, String body) {}

    public void popAlertDialog(String message) {}

    public void makeToast(String text) {}

    public void showMoreGame() {
        CallLog.add("PlatformServicesWithoutRefresh.showMoreGame()");
    }

    public void go2MarketDetail(String id) {}

    public void rating() {}

    public void contactUs() {}

    public void sendEmailAndAssetPic(String subject, String body, String assetPath) {}

    public void sendEmailAndFilePic(String subject, String body, String filePath) {}

    public String getSdCardPath() {
        return "/sdcard";
    }

    public boolean checkNetworkAvailable() {
        return true;
    }

    public boolean isTabletAvailable() {
        return true;
    }

    public double densityScale() {
        return 1.0;
    }

    public void newsBlast() {}

    public void endSession() {}
}
