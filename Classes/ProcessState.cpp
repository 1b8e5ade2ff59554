/*
 * Returns the game's process-wide state to its starting point so that a fresh run can begin in the
 * same process. The director is reset first, then class statics, singletons, handed-over game data
 * and settings, with the autorelease pool emptied near the start and at the end.
 */
#include "Classes/ProcessState.h"

#include "Classes/AdapterScreen.h"
#include "Classes/AudioHelp.h"
#include "Classes/FavoriteManager.h"
#include "Classes/GameData.h"
#include "Classes/HomeLayer.h"
#include "Classes/SceneManager.h"
#include "Classes/ads/AdLoadingLayerBase.h"
#include "Classes/ads/AdsManager.h"
#include "Classes/ads/BannerAds.h"
#include "Classes/ads/CrosspromoAds.h"
#include "Classes/ads/InterstitialAds.h"
#include "Classes/ads/NativeAds.h"
#include "Classes/ads/RectAds.h"
#include "Classes/ads/RewardedAds.h"
#include "Classes/platform/SystemFunctionManager.h"
#include "engine/app/Director.h"
#include "engine/app/Settings.h"
#include "engine/base/Ref.h"

namespace {

// Releasing objects can hand more to the pool; a few rounds empty it.
void drainAutoreleasePool() {
    engine::AutoreleasePool& pool = engine::AutoreleasePool::getInstance();
    // The cap of eight stops objects that keep refilling the pool from looping forever; whatever
    // is left then stays in it.
    for (int round = 0; round < 8 && pool.size() > 0; ++round) {
        pool.drain();
    }
}

}  // namespace

void resetGameProcessState() {
    // Comes first so that anything the director lets go of can still reach the singletons reset
    // below.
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
    // Picks up what the resets above may have put into the pool.
    drainAutoreleasePool();
}
