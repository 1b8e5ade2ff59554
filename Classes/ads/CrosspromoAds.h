// Singleton handle of the cross-promotion ad.
#pragma once

#include "AdsKind.h"

class CrosspromoAds : public FullScreenAds {
public:
    static CrosspromoAds* getInstance();

private:
    CrosspromoAds() : FullScreenAds(ADS_TYPE_CROSSPROMO) {}
};
