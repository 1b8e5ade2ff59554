// The ads back end of the Android build: each kind's calls go to its Java object.
#pragma once

#include "Classes/ads/AdsBackend.h"

class AdsJni;

class AndroidAdsBackend : public AdsBackend {
public:
    // Makes the one instance AdsManager's back end; every kind's nativeInit calls it.
    static void install();

    void preload(ADS_TYPE type) override;
    bool show(ADS_TYPE type) override;
    void setAutoShow(ADS_TYPE type, bool autoShow) override;
    bool isAutoShow(ADS_TYPE type) override;
    bool isPreloaded(ADS_TYPE type) override;
    void setVisible(ADS_TYPE type, bool visible) override;
    void remove(ADS_TYPE type) override;
    void setDebugMode(ADS_TYPE type, bool debug) override;
    void setLayout(ADS_TYPE type, int layout) override;

private:
    static AdsJni* jniFor(ADS_TYPE type);
};
