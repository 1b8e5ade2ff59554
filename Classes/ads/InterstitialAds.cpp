/*
 * Creates the interstitial handle on first use and never deletes it.
 */
#include "InterstitialAds.h"

InterstitialAds* InterstitialAds::getInstance() {
    static InterstitialAds* instance = new InterstitialAds();
    return instance;
}
