// An ads back end driven by a test or a script: it records every call it receives, and loads,
// fails, expands and collapses ads on command, delivering each event at once.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Classes/ads/AdsBackend.h"

class ScriptedAdsBackend : public AdsBackend {
public:
    void preload(ADS_TYPE type) override;
    bool show(ADS_TYPE type) override;
    void setAutoShow(ADS_TYPE type, bool autoShow) override;
    bool isAutoShow(ADS_TYPE type) override;
    bool isPreloaded(ADS_TYPE type) override;
    void setVisible(ADS_TYPE type, bool visible) override;
    void remove(ADS_TYPE type) override;
    void setDebugMode(ADS_TYPE type, bool debug) override;
    void setLayout(ADS_TYPE type, int layout) override;

    // Calls in order, as "BannerAds.show" or "BannerAds.setAutoShow(false)".
    const std::vector<std::string>& getCalls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    // A full-screen kind that is ready is shown by the next show(), which uses it up.
    void setReady(ADS_TYPE type, bool ready) { m_ready[type] = ready; }
    bool isReady(ADS_TYPE type) const;
    // When set, a successful full-screen show() also expands the ad before it returns.
    void setExpandOnShow(bool expand) { m_bExpandOnShow = expand; }
    // Whether a banner-like kind is on screen and visible.
    bool isVisible(ADS_TYPE type) const;

    // Events on command. load() makes the kind ready; fail() makes it not ready.
    void load(ADS_TYPE type);
    void fail(ADS_TYPE type, const std::string& error);
    void click(ADS_TYPE type);
    void expand(ADS_TYPE type);
    void collapse(ADS_TYPE type);
    void reward(const std::string& item, int amount, bool isSkipped);

private:
    void record(ADS_TYPE type, const std::string& call);

    std::vector<std::string> m_calls;
    std::map<int, bool> m_ready;
    std::map<int, bool> m_autoShow;
    std::map<int, bool> m_visible;
    bool m_bExpandOnShow = false;
};
