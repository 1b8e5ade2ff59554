/*
 * Creates the cross-promotion handle on first use and never deletes it.
 */
#include "CrosspromoAds.h"

CrosspromoAds* CrosspromoAds::getInstance() {
    static CrosspromoAds* instance = new CrosspromoAds();
    return instance;
}
