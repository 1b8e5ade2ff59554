// The desktop has no ad network: no ad is ever ready, so a full-screen show is refused and a
// load failure follows on the next frame, which ends any wait for an ad at once.
#pragma once

#include <vector>

#include "Classes/ads/AdsBackend.h"

class DesktopAdsBackend : public AdsBackend {
public:
    // Installs one process-wide instance as AdsManager's back end.
    static DesktopAdsBackend* install();

    void preload(ADS_TYPE type) override;
    bool show(ADS_TYPE type) override;
    void setAutoShow(ADS_TYPE type, bool autoShow) override;
    bool isAutoShow(ADS_TYPE type) override;
    bool isPreloaded(ADS_TYPE type) override;
    void setVisible(ADS_TYPE type, bool visible) override;
    void remove(ADS_TYPE type) override;
    void setDebugMode(ADS_TYPE type, bool debug) override;
    void setLayout(ADS_TYPE type, int layout) override;

    // Delivers the events queued before this call; every refused show asks the scheduler to
    // call it at the start of the next frame.
    void pump();
    bool hasPendingEvents() const { return !m_pendingFailures.empty(); }

private:
    std::vector<ADS_TYPE> m_pendingFailures;
};
