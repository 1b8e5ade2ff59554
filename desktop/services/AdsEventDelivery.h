// Delivers an ad event of any kind to the matching AdsManager handler, for back ends that
// produce events by kind rather than by name.
#pragma once

#include <string>

#include "AdsType.h"

void deliverAdsLoaded(ADS_TYPE type);
void deliverAdsFailed(ADS_TYPE type, const std::string& error);
void deliverAdsClicked(ADS_TYPE type);
void deliverAdsExpanded(ADS_TYPE type);
void deliverAdsCollapsed(ADS_TYPE type);
