// What the game calls for platform services: make one on the stack where a service is needed.
// Each operation forwards to SystemFunctionManager; saveToAlbum writes the picture itself.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Image;
}

enum NewsBlastMode {
    kNewsBlastModeDefault = 0,
};

class DeviceServices {
public:
    virtual ~DeviceServices() = default;

    virtual void sendEmail(const char* subject, const char* body);
    virtual void popAlertDialog(const char* message);
    virtual bool checkNetworkAvailable();
    virtual bool isTablet();
    // Writes the image as a JPEG named after the time in milliseconds into folder under the
    // storage root, calls done with the result before returning, then asks the media library
    // to list the file whatever the result.
    virtual void saveToAlbum(engine::Image* image, std::function<void(bool)> done,
                             const std::string& folder);
    // An album picture's file name, as saveToAlbum gives it.
    static bool isAlbumFileName(const std::string& name);
    virtual void showMoreGame();
    virtual void showPrivacy();
    // The mode is not passed on.
    virtual void showNewsBlast(NewsBlastMode mode);
    virtual void endSession();
    virtual void makeToast(const char* text);
    virtual void refreshDCIM(const std::string& path);
    virtual void rating();
    virtual void go2MarketDetail(std::string id);
    virtual void contactUs();
    virtual void sendEmailAndAssetPic(const char* subject, const char* body, const char* assetPath);
    // False when the mail could not be handed over or kept.
    virtual bool sendEmailAndFilePic(const char* subject, const char* body, const char* filePath);
    virtual float densityScale();
    virtual void rateUs();

    // The root of the shared storage; "" while the platform side is not ready.
    std::string getSDCardPath();
};
