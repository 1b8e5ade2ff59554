/*
 * Hands the native ad's layout number to the back end, if one is installed.
 */
#include "Classes/ads/NativeAds.h"

#include "Classes/ads/AdsBackend.h"

void NativeAds::setLayout(int layout) {
    if (AdsBackend* b = backend()) {
        b->setLayout(m_type, layout);
    }
}
