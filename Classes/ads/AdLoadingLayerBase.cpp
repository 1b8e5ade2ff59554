/*
 * Covers the screen while a full-screen ad is fetched and shown, then calls loadingDoneCallback
 * and removes itself. scheduleShow() queues an action on the running scene; that action makes or
 * reuses the single waiting layer and calls loadAd(), which makes the layer the ad delegate. Ad
 * events only set flags, show a late ad or end the wait on collapse, while a scheduled check
 * compares them with the minimum and maximum times. The current layer, the queued action and the
 * callback are static, so all waits share them.
 */
#include "Classes/ads/AdLoadingLayerBase.h"

#include <utility>

#include "Classes/ads/AdsManager.h"
#include "engine/action/CallFunc.h"
#include "engine/action/Sequence.h"
#include "engine/app/Director.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/Scene.h"

namespace {
constexpr const char* kTimeCheckKey = "_timeCheckSchedule";

// Gives back the hold taken in scheduleShow(). The pointer is emptied before the release, and the
// action itself is not stopped here.
void clearPendingShowAction() {
    if (engine::Action* action = std::exchange(AdLoadingLayerBase::s_adShowAction, nullptr)) {
        action->release();
    }
}
}  // namespace

AdLoadingLayerBase* AdLoadingLayerBase::s_currentInstance = nullptr;
engine::Action* AdLoadingLayerBase::s_adShowAction = nullptr;
bool AdLoadingLayerBase::s_AndroidForeGroundFlag = true;
std::function<void()> AdLoadingLayerBase::loadingDoneCallback;

void AdLoadingLayerBase::resetClassState() {
    clearPendingShowAction();
    s_currentInstance = nullptr;
    s_AndroidForeGroundFlag = true;
    loadingDoneCallback = nullptr;
}

void AdLoadingLayerBase::scheduleShow(std::function<AdLoadingLayerBase*()> make, bool crossPromo,
                                      engine::Node* parent, int zOrder) {
    if (AdsManager::getInstance()->isFullScreenShowing()) {
        return;
    }
    // Drops one request and arms the flag again: after a collapse that cleared it, the first call
    // returns here and the next one goes through.
    if (!s_AndroidForeGroundFlag) {
        s_AndroidForeGroundFlag = true;
        return;
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        engine::logWarn("AdLoadingLayerBase: no running scene to wait over");
        return;
    }
    // The call-back runs only while its scene is running, so the scene outlives it; a parent
    // given by the caller is kept alive until then.
    engine::RefPtr<engine::Node> keptParent(parent);
    auto show = [make = std::move(make), crossPromo, keptParent, zOrder, scene]() {
        // A layer that is already waiting is reused. A new one registers itself as
        // s_currentInstance in init(), which is why the test further down tells whether making it
        // worked.
        if (!s_currentInstance) {
            AdLoadingLayerBase* layer = make();
            engine::Node* host = keptParent ? keptParent.get() : scene;
            if (layer) {
                host->addChild(layer, zOrder);
            }
        }
        clearPendingShowAction();
        if (!s_currentInstance) {
            // Without a layer there is nothing to wait behind: the wait ends now.
            engine::logError("AdLoadingLayerBase: the waiting layer could not be created");
            // Taken out and cleared before the call, so a callback that sets up a new wait does
            // not have its own callback wiped afterwards.
            std::function<void()> done = std::move(loadingDoneCallback);
            loadingDoneCallback = nullptr;
            if (done) {
                done();
            }
            return;
        }
        s_currentInstance->loadAd(crossPromo);
    };
    clearPendingShowAction();
    engine::Action* action = engine::Sequence::create(engine::CallFunc::create(std::move(show)));
    // Retained because s_adShowAction points to it from outside the scene's own bookkeeping;
    // clearPendingShowAction() releases it.
    action->retain();
    s_adShowAction = action;
    scene->runAction(action);
}

bool AdLoadingLayerBase::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // With these defaults a settled ad ends the wait at the next check, and an unsettled one gives
    // up at 5 s.
    m_fLoadingMaxTime = 5.f;
    m_fLoadingMinTime = 0.f;
    m_startTime = engine::Clock::now();
    s_currentInstance = this;

    m_pTouchListener = engine::EventListenerTouchOneByOne::create();
    m_pTouchListener->setSwallowTouches(true);
    m_pTouchListener->onTouchBegan = [](engine::Touch*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        m_pTouchListener, this);
    return true;
}

AdLoadingLayerBase::~AdLoadingLayerBase() {
    AdsManager* ads = AdsManager::getInstance();
    // Only its own registration is withdrawn; another layer may have become the delegate since.
    if (ads->getDelegate() == this) {
        ads->setDelegate(nullptr);
    }
    loadingDoneCallback = nullptr;
    if (s_currentInstance == this) {
        s_currentInstance = nullptr;
    }
}

void AdLoadingLayerBase::onEnter() {
    engine::Layer::onEnter();
    scheduleTimeCheck();
    s_currentInstance = this;
}

// Leaving the stage cancels the wait: the callback is dropped without being called, and a show
// action still queued is stopped.
void AdLoadingLayerBase::onExit() {
    engine::Layer::onExit();
    unschedule(kTimeCheckKey);
    loadingDoneCallback = nullptr;
    if (s_adShowAction) {
        // The action is stopped on the node it runs on; without a target, the running scene is
        // tried, as that is where scheduleShow() queues it.
        engine::Node* host = s_adShowAction->getTarget();
        if (!host) {
            host = engine::Director::getInstance()->getRunningScene();
        }
        if (host) {
            host->stopAction(s_adShowAction);
        }
        clearPendingShowAction();
    }
}

void AdLoadingLayerBase::scheduleTimeCheck() {
    schedule([this](float dt) { _timeCheckSchedule(dt); }, kTimeCheckKey);
}

void AdLoadingLayerBase::loadAd(bool crossPromo) {
    loadAd(crossPromo ? ADS_TYPE_CROSSPROMO : ADS_TYPE_INTERSTITIAL);
}

// Starts a fresh wait. Flags and clock are reset and the delegate is set before showAds(), so an
// event raised during that call already finds this layer ready.
void AdLoadingLayerBase::loadAd(ADS_TYPE type) {
    m_eAdsType = type;
    m_bAdShowing = false;
    m_bShowRefused = false;
    m_bFinishOnCollapse = false;
    m_bAdSettled = false;
    m_startTime = engine::Clock::now();

    AdsManager* ads = AdsManager::getInstance();
    ads->setDelegate(this);
    // Off the stage no ad is asked for; onEnter() starts the time check once the layer is shown.
    if (!isRunning()) {
        return;
    }
    scheduleTimeCheck();
    if (!ads->showAds(type)) {
        m_bShowRefused = true;
    }
}

// Matters only after showAds() refused: the load event is then the second chance to show the ad.
void AdLoadingLayerBase::onAdsLoaded(ADS_TYPE type) {
    if (type != m_eAdsType || !m_bShowRefused) {
        return;
    }
    if (type == ADS_TYPE_INTERSTITIAL || type == ADS_TYPE_CROSSPROMO) {
        // Once the late ad is on screen the refusal is answered; a further load event (the
        // network fetching the next ad) must not show a second one.
        m_bShowRefused = !AdsManager::getInstance()->showAds(type);
    }
}

// A failure settles the wait without an ad showing, so the next check past the minimum time ends
// it.
void AdLoadingLayerBase::onAdsLoadFailed(std::string, ADS_TYPE type) {
    if (type == m_eAdsType) {
        m_bAdSettled = true;
    }
}

void AdLoadingLayerBase::onAdsExpanded(ADS_TYPE type) {
    if (type == m_eAdsType) {
        m_bAdSettled = true;
        m_bAdShowing = true;
    }
}

// If a check has already seen the ad showing, its collapse ends the wait here. Otherwise only the
// showing flag falls, and the next check past the minimum time finds a settled ad and finishes.
void AdLoadingLayerBase::onAdsCollapsed(ADS_TYPE type) {
    if (type == m_eAdsType) {
        if (m_bFinishOnCollapse) {
            _taskDone();
            return;
        }
        m_bAdShowing = false;
    }
    s_AndroidForeGroundFlag = false;
}

void AdLoadingLayerBase::_timeCheckSchedule(float) {
    const engine::TimeOfDay now = engine::Clock::now();
    // Only whole seconds are compared: from 10.9 to 15.0 counts as 5, though 4.1 s have passed.
    const float elapsed = static_cast<float>(now.seconds - m_startTime.seconds);
    // With a minimum of 2, an ad settled after 1 s still waits until elapsed reaches 2.
    if (elapsed >= m_fLoadingMinTime && m_bAdSettled) {
        _adLoadInTime();
    } else if (elapsed >= m_fLoadingMaxTime) {
        _adLoadTimeOut();
    }
}

void AdLoadingLayerBase::_adLoadInTime() {
    if (!m_bAdShowing) {
        _taskDone();
    } else {
        m_bFinishOnCollapse = true;
    }
}

// Running out of time does not cut off an ad on screen; the wait then ends when it collapses.
void AdLoadingLayerBase::_adLoadTimeOut() {
    if (!m_bAdShowing) {
        _taskDone();
    } else {
        m_bFinishOnCollapse = true;
    }
}

void AdLoadingLayerBase::_taskDone() {
    // Stopped first, so the check cannot ask for the end again before the action below has run.
    unschedule(kTimeCheckKey);
    runAction(engine::CallFunc::create([this]() {
        // A copy, so that a call-back that asks for another wait cannot pull itself away
        // while it runs.
        std::function<void()> done = loadingDoneCallback;
        if (done) {
            done();
        }
        // Comes last because it takes the layer off the stage and may free it.
        removeFromParent();
    }));
}

float AdLoadingLayerBase::getLoadingMaxTime() {
    return m_fLoadingMaxTime;
}

void AdLoadingLayerBase::setLoadingMaxTime(float seconds) {
    m_fLoadingMaxTime = seconds;
}

float AdLoadingLayerBase::getLoadingMinTime() {
    return m_fLoadingMinTime;
}

void AdLoadingLayerBase::setLoadingMinTime(float seconds) {
    m_fLoadingMinTime = seconds;
}
