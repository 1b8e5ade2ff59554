/*
 * Sends the banner's layout value unchanged to the back end, if one is installed.
 */
#include "BannerAds.h"

#include "AdsBackend.h"

void BannerAds::setLayout(int layout) {
    if (AdsBackend* b = backend()) {
        b->setLayout(m_type, layout);
    }
}
