// Singleton handle of the cross-promotion ad.
#pragma once

#include "Classes/SingleTon.h"
#include "Classes/ads/AdsKind.h"

// Adds no behaviour to FullScreenAds: it only fixes the type sent with each back-end call.
class CrosspromoAds : public FullScreenAds, public SingleTon<CrosspromoAds> {
public:
private:
    friend class SingleTon<CrosspromoAds>;
    CrosspromoAds() : FullScreenAds(ADS_TYPE_CROSSPROMO) {}
    ~CrosspromoAds() = default;
};
