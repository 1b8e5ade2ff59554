/*
 * Hands the banner's layout number to the back end, if one is installed.
 */
#include "Classes/ads/BannerAds.h"

#include "Classes/ads/AdsBackend.h"

void BannerAds::setLayout(int layout) {
    if (AdsBackend* b = backend()) {
        b->setLayout(m_type, layout);
    }
}
