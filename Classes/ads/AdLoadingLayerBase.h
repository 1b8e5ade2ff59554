// The wait for a full-screen ad: a layer that covers the screen and swallows every touch, asks
// for the ad, and removes itself once the ad has been shown and closed, when no ad can be had,
// or after the longest wait; then the caller's loadingDoneCallback runs.
#pragma once

#include <functional>

#include "Classes/ads/AdsManagerDelegate.h"
#include "Classes/ads/AdsType.h"
#include "engine/base/Clock.h"
#include "engine/scene/Layer.h"

namespace engine {
class Action;
class EventListenerTouchOneByOne;
}  // namespace engine

class AdLoadingLayerBase : public engine::Layer, public AdsManagerDelegate {
public:
    // Puts a waiting layer of class T over `parent` (the running scene when null) on the next
    // frame and asks for a cross-promotion ad (or an interstitial). Nothing happens while a
    // full-screen ad is on screen, and the first request after one has closed is swallowed.
    // An existing waiting layer is reused and its request restarted.
    template <class T>
    static void showLoading(bool crossPromo, engine::Node* parent, int zOrder) {
        scheduleShow([]() -> AdLoadingLayerBase* { return T::create(); }, crossPromo, parent,
                     zOrder);
    }

    // The live waiting layer, or null.
    static AdLoadingLayerBase* s_currentInstance;
    // The pending one-shot action that will create the layer, or null; it holds a reference.
    static engine::Action* s_adShowAction;
    // Cleared when a full-screen ad closes; the next request only sets it again.
    static bool s_AndroidForeGroundFlag;
    // What must happen when the wait ends; the caller sets it right after asking for the wait.
    static std::function<void()> loadingDoneCallback;

    // Back to the state at program start (for a fresh run inside one process).
    static void resetClassState();

    bool init() override;
    ~AdLoadingLayerBase() override;
    void onEnter() override;
    void onExit() override;

    void loadAd(bool crossPromo);
    void loadAd(ADS_TYPE type);

    void onAdsLoaded(ADS_TYPE type) override;
    void onAdsLoadFailed(std::string error, ADS_TYPE type) override;
    void onAdsExpanded(ADS_TYPE type) override;
    void onAdsCollapsed(ADS_TYPE type) override;

    virtual void _timeCheckSchedule(float dt);
    virtual void _adLoadInTime();
    virtual void _adLoadTimeOut();
    virtual void _taskDone();
    virtual float getLoadingMaxTime();
    virtual void setLoadingMaxTime(float seconds);
    virtual float getLoadingMinTime();
    virtual void setLoadingMinTime(float seconds);

    ADS_TYPE getRequestedType() const { return m_eAdsType; }
    bool isAdShowing() const { return m_bAdShowing; }
    bool isShowRefused() const { return m_bShowRefused; }
    bool isFinishOnCollapse() const { return m_bFinishOnCollapse; }
    bool isAdSettled() const { return m_bAdSettled; }

protected:
    AdLoadingLayerBase() = default;

private:
    static void scheduleShow(std::function<AdLoadingLayerBase*()> make, bool crossPromo,
                             engine::Node* parent, int zOrder);
    void scheduleTimeCheck();

    float m_fLoadingMaxTime = 5.f;
    float m_fLoadingMinTime = 0.f;
    engine::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
    engine::TimeOfDay m_startTime;
    ADS_TYPE m_eAdsType = ADS_TYPE_CROSSPROMO;
    bool m_bAdShowing = false;
    bool m_bShowRefused = false;
    bool m_bFinishOnCollapse = false;
    bool m_bAdSettled = false;
};
