// Singleton handle of the cross-promotion ad.
#pragma once

#include "AdsKind.h"
#include "SingleTon.h"

class CrosspromoAds : public FullScreenAds, public SingleTon<CrosspromoAds> {
public:
private:
    friend class SingleTon<CrosspromoAds>;
    CrosspromoAds() : FullScreenAds(ADS_TYPE_CROSSPROMO) {}
    ~CrosspromoAds() = default;
};
