/*
 * Puts process-wide state back by resetting its owners in a fixed order, with the autorelease pool
 * emptied after the director and again at the end.
 */
#include "ProcessState.h"

#include "AdLoadingLayerBase.h"
#include "AdapterScreen.h"
#include "AdsManager.h"
#include "AudioHelp.h"
#include "BannerAds.h"
#include "CrosspromoAds.h"
#include "FavoriteManager.h"
#include "GameData.h"
#include "HomeLayer.h"
#include "InterstitialAds.h"
#include "NativeAds.h"
#include "RectAds.h"
#include "RewardedAds.h"
#include "SceneManager.h"
#include "SystemFunctionManager.h"
#include "engine/app/Director.h"
#include "engine/app/Settings.h"
#include "engine/base/Ref.h"

namespace {

// Releasing objects can hand more to the pool; a few rounds empty it.
void drainAutoreleasePool() {
    engine::AutoreleasePool& pool = engine::AutoreleasePool::getInstance();
    // The limit of 8 rounds ends the loop even if each drain keeps adding objects; an empty pool
    // takes no round.
    for (int round = 0; round < 8 && pool.size() > 0; ++round) {
        pool.drain();
    }
}

}  // namespace

void resetGameProcessState() {
    // Layers must be gone before the services are. The destructor of AdLoadingLayerBase and
    // StepLayer::onExit() call getInstance(), which would make a new service right after its
    // reset.
    engine::Director::getInstance()->reset();
    drainAutoreleasePool();

    // Class statics first: the ad wait's pending action may still name the ads manager.
    AdLoadingLayerBase::resetClassState();
    HomeLayer::resetClassState();

    SceneManager::resetInstance();
    AudioHelp::resetInstance();
    AdapterScreen::resetInstance();
    AdsManager::resetInstance();
    BannerAds::resetInstance();
    RectAds::resetInstance();
    NativeAds::resetInstance();
    InterstitialAds::resetInstance();
    CrosspromoAds::resetInstance();
    RewardedAds::resetInstance();
    SystemFunctionManager::resetInstance();
    FavoriteManager::resetInstance();

    resetGameDataHandOver();
    engine::Settings::resetInstance();
    drainAutoreleasePool();
}
