#include "NativeAds.h"

#include "AdsBackend.h"

NativeAds* NativeAds::getInstance() {
    static NativeAds* instance = new NativeAds();
    return instance;
}

void NativeAds::setLayout(int layout) {
    if (AdsBackend* b = backend()) {
        b->setLayout(m_type, layout);
    }
}
