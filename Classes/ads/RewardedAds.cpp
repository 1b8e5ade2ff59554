/*
 * Creates the rewarded ad's handle on first use and never deletes it.
 */
#include "RewardedAds.h"

RewardedAds* RewardedAds::getInstance() {
    static RewardedAds* instance = new RewardedAds();
    return instance;
}
