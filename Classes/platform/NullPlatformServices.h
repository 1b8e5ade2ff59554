// A platform side that does nothing but name a storage root: for programs and tests that run the
// game's saving code with no mail, album or pages behind it.
#pragma once

#include <string>

#include "Classes/platform/PlatformServicesBackend.h"

class NullPlatformServices : public PlatformServicesBackend {
public:
    std::string root;

    void sendEmail(const std::string&, const std::string&) override {}
    void popAlertDialog(const std::string&) override {}
    void makeToast(const std::string&) override {}
    void showMoreGame() override {}
    void go2MarketDetail(const std::string&) override {}
    void rating() override {}
    void contactUs() override {}
    void sendEmailAndAssetPic(const std::string&, const std::string&, const std::string&) override {
    }
    bool sendEmailAndFilePic(const std::string&, const std::string&, const std::string&) override {
        return false;
    }
    std::string getSdCardPath() override { return root; }
    bool checkNetworkAvailable() override { return false; }
    bool isTabletAvailable() override { return false; }
    float densityScale() override { return 1.f; }
    void rateUs() override {}
    void doNewsBlast() override {}
    void endSession() override {}
    void refreshDCIM(const std::string&) override {}
};
