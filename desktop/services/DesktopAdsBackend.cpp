/*
 * Stands in for an ad network by refusing full-screen ads and reporting each refusal as a failure
 * one frame later. show queues the kind and schedules pump, which hands the queue to AdsManager;
 * the remaining calls do nothing or answer false.
 */
#include "DesktopAdsBackend.h"

#include "Classes/ads/AdsManager.h"
#include "engine/app/Director.h"
#include "engine/app/Scheduler.h"
#include "engine/base/Log.h"

namespace {
constexpr const char* kTag = "from jni";
constexpr const char* kNoAdsError = "no ads on the desktop";
}  // namespace

DesktopAdsBackend* DesktopAdsBackend::install() {
    static DesktopAdsBackend* instance = new DesktopAdsBackend();
    AdsManager::getInstance()->setBackend(instance);
    return instance;
}

void DesktopAdsBackend::preload(ADS_TYPE) {}

bool DesktopAdsBackend::show(ADS_TYPE type) {
    // Other kinds count as shown, and no failure is queued for them.
    if (!isFullScreenAdsType(type)) {
        return true;
    }
    engine::log(kTag, engine::LogPriority::Debug, "%s: no ad to show on the desktop",
                adsTypeName(type));
    m_pendingFailures.push_back(type);
    // The instance lives for the whole process, so the pointer outlives the frame.
    engine::Director::getInstance()->getScheduler()->performNextFrame([this]() { pump(); });
    return false;
}

void DesktopAdsBackend::setAutoShow(ADS_TYPE, bool) {}

bool DesktopAdsBackend::isAutoShow(ADS_TYPE) {
    return false;
}

bool DesktopAdsBackend::isPreloaded(ADS_TYPE) {
    return false;
}

void DesktopAdsBackend::setVisible(ADS_TYPE, bool) {}

void DesktopAdsBackend::remove(ADS_TYPE) {}

void DesktopAdsBackend::setDebugMode(ADS_TYPE, bool) {}

void DesktopAdsBackend::setLayout(ADS_TYPE, int) {}

void DesktopAdsBackend::pump() {
    // Failures queued while delivering wait for the next frame.
    std::vector<ADS_TYPE> due;
    // A handler may call show again, which appends to the member; looping over a separate vector
    // keeps the iteration valid. After two refusals in one frame, the first pump delivers both and
    // the second finds nothing.
    due.swap(m_pendingFailures);
    for (ADS_TYPE type : due) {
        AdsManager::getInstance()->onAdsFailed(type, kNoAdsError);
    }
}
