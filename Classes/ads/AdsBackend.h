// The platform side that really loads and shows ads (the Java side on Android, none on the
// desktop, a scripted one in tests). Events come back through AdsManager's handlers.
#pragma once

#include "Classes/ads/AdsType.h"

class AdsBackend {
public:
    virtual ~AdsBackend() = default;

    virtual void preload(ADS_TYPE type) = 0;
    // Banner-like kinds always answer true; full-screen kinds answer whether an ad is now showing.
    virtual bool show(ADS_TYPE type) = 0;
    virtual void setAutoShow(ADS_TYPE type, bool autoShow) = 0;
    virtual bool isAutoShow(ADS_TYPE type) = 0;
    virtual bool isPreloaded(ADS_TYPE type) = 0;
    virtual void setVisible(ADS_TYPE type, bool visible) = 0;
    virtual void remove(ADS_TYPE type) = 0;
    virtual void setDebugMode(ADS_TYPE type, bool debug) = 0;
    virtual void setLayout(ADS_TYPE type, int layout) = 0;
};
