/*
 * Plays the ad network for a test, which sets up state, lets the game call in, and reads back the
 * recorded calls. Calls from the game are logged and answered from per-kind maps; the event
 * methods go the other way, straight into AdsManager, and are not logged.
 */
#include "ScriptedAdsBackend.h"

#include "Classes/ads/AdsManager.h"

namespace {

const char* boolText(bool value) {
    return value ? "true" : "false";
}

// Uses find because operator[] would insert an entry and cannot be used on a const map. A kind
// never set gets the fallback.
bool lookup(const std::map<int, bool>& flags, ADS_TYPE type, bool fallback) {
    auto it = flags.find(type);
    return it == flags.end() ? fallback : it->second;
}

}  // namespace

void ScriptedAdsBackend::record(ADS_TYPE type, const std::string& call) {
    // A call to setLayout with 3 on a banner is kept as "BannerAds.setLayout(3)".
    m_calls.push_back(std::string(adsTypeName(type)) + "." + call);
}

void ScriptedAdsBackend::preload(ADS_TYPE type) {
    record(type, "preload");
}

bool ScriptedAdsBackend::show(ADS_TYPE type) {
    record(type, "show");
    if (!isFullScreenAdsType(type)) {
        m_visible[type] = true;
        return true;
    }
    // A refused show is still recorded, but no failure event follows; a test sends one with fail.
    if (!isReady(type)) {
        return false;
    }
    // Used up before the expand event, so a handler that calls show again is refused until the
    // next load.
    m_ready[type] = false;
    if (m_bExpandOnShow) {
        AdsManager::getInstance()->onAdsExpanded(type);
    }
    return true;
}

void ScriptedAdsBackend::setAutoShow(ADS_TYPE type, bool autoShow) {
    record(type, std::string("setAutoShow(") + boolText(autoShow) + ")");
    m_autoShow[type] = autoShow;
}

bool ScriptedAdsBackend::isAutoShow(ADS_TYPE type) {
    record(type, "isAutoShow");
    // Auto-show counts as on until setAutoShow says otherwise, while readiness and visibility
    // start as off.
    return lookup(m_autoShow, type, true);
}

bool ScriptedAdsBackend::isPreloaded(ADS_TYPE type) {
    record(type, "isPreloaded");
    return isReady(type);
}

void ScriptedAdsBackend::setVisible(ADS_TYPE type, bool visible) {
    record(type, std::string("setVisible(") + boolText(visible) + ")");
    m_visible[type] = visible;
}

void ScriptedAdsBackend::remove(ADS_TYPE type) {
    record(type, "remove");
    m_visible[type] = false;
}

void ScriptedAdsBackend::setDebugMode(ADS_TYPE type, bool debug) {
    record(type, std::string("setDebugMode(") + boolText(debug) + ")");
}

void ScriptedAdsBackend::setLayout(ADS_TYPE type, int layout) {
    record(type, "setLayout(" + std::to_string(layout) + ")");
}

// Unlike isPreloaded, this query is not recorded, so a test can use it without changing the list
// of calls.
bool ScriptedAdsBackend::isReady(ADS_TYPE type) const {
    return lookup(m_ready, type, false);
}

bool ScriptedAdsBackend::isVisible(ADS_TYPE type) const {
    return lookup(m_visible, type, false);
}

void ScriptedAdsBackend::load(ADS_TYPE type) {
    // Set before the event, so a handler that calls show at once succeeds.
    m_ready[type] = true;
    AdsManager::getInstance()->onAdsLoaded(type);
}

void ScriptedAdsBackend::fail(ADS_TYPE type, const std::string& error) {
    // Cleared before the event, so a handler already sees the kind as not ready.
    m_ready[type] = false;
    AdsManager::getInstance()->onAdsFailed(type, error);
}

void ScriptedAdsBackend::click(ADS_TYPE type) {
    AdsManager::getInstance()->onAdsClicked(type);
}

void ScriptedAdsBackend::expand(ADS_TYPE type) {
    AdsManager::getInstance()->onAdsExpanded(type);
}

void ScriptedAdsBackend::collapse(ADS_TYPE type) {
    AdsManager::getInstance()->onAdsCollapsed(type);
}

// Carries no ad kind and changes none of the maps.
void ScriptedAdsBackend::reward(const std::string& item, int amount, bool isSkipped) {
    AdsManager::getInstance()->onRewarded(item, amount, isSkipped);
}
