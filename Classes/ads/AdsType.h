// The kinds of ad the game knows; values outside the range are ignored by every operation.
#pragma once

enum ADS_TYPE : int {
    ADS_TYPE_BANNER = 0xAA0,
    ADS_TYPE_RECT = 0xAA1,
    ADS_TYPE_INTERSTITIAL = 0xAA2,
    ADS_TYPE_CROSSPROMO = 0xAA3,
    ADS_TYPE_REWARDED = 0xAA4,
    ADS_TYPE_NATIVE = 0xAA5,
};

inline bool isKnownAdsType(int type) {
    return type >= ADS_TYPE_BANNER && type <= ADS_TYPE_NATIVE;
}

// Interstitial, cross-promotion and rewarded ads cover the whole screen while they show.
inline bool isFullScreenAdsType(int type) {
    return type == ADS_TYPE_INTERSTITIAL || type == ADS_TYPE_CROSSPROMO ||
           type == ADS_TYPE_REWARDED;
}

// "BannerAds", "RectAds", ...; "UnknownAds" outside the range. For log lines.
const char* adsTypeName(int type);
