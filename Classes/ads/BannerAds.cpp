#include "BannerAds.h"

#include "AdsBackend.h"

BannerAds* BannerAds::getInstance() {
    static BannerAds* instance = new BannerAds();
    return instance;
}

void BannerAds::setLayout(int layout) {
    if (AdsBackend* b = backend()) {
        b->setLayout(m_type, layout);
    }
}
