/*
 * Sends the native ad's layout value unchanged to the back end, if one is installed.
 */
#include "NativeAds.h"

#include "AdsBackend.h"

void NativeAds::setLayout(int layout) {
    if (AdsBackend* b = backend()) {
        b->setLayout(m_type, layout);
    }
}
