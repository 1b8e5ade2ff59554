// The platform side of the services the game calls (the Java side on Android, the desktop's
// own ways elsewhere). SystemFunctionManager forwards each operation here.
#pragma once

#include <string>

class PlatformServicesBackend {
public:
    virtual ~PlatformServicesBackend() = default;

    virtual void sendEmail(const std::string& subject, const std::string& body) = 0;
    virtual void popAlertDialog(const std::string& message) = 0;
    virtual void makeToast(const std::string& text) = 0;
    virtual void showMoreGame() = 0;
    virtual void go2MarketDetail(const std::string& id) = 0;
    virtual void rating() = 0;
    virtual void contactUs() = 0;
    virtual void sendEmailAndAssetPic(const std::string& subject, const std::string& body,
                                      const std::string& assetPath) = 0;
    // True when the mail was handed over to be sent or kept to be sent later; false when it is
    // lost (the caller tells the player).
    virtual bool sendEmailAndFilePic(const std::string& subject, const std::string& body,
                                     const std::string& filePath) = 0;
    // The root of the shared storage; "" when it cannot be had.
    virtual std::string getSdCardPath() = 0;
    virtual bool checkNetworkAvailable() = 0;
    virtual bool isTabletAvailable() = 0;
    virtual float densityScale() = 0;
    virtual void rateUs() = 0;
    virtual void doNewsBlast() = 0;
    virtual void endSession() = 0;
    // Tells the media library that a picture was written at path.
    virtual void refreshDCIM(const std::string& path) = 0;
};
