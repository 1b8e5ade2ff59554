/*
 * Creates the rect ad's handle on first use and never deletes it.
 */
#include "RectAds.h"

RectAds* RectAds::getInstance() {
    static RectAds* instance = new RectAds();
    return instance;
}
