/*
 * Puts the game together in a fixed order at launch, and halts or resumes frames and music as the
 * application leaves and returns.
 */
#include "Classes/AppDelegate.h"

#include <cstdlib>

#include "Classes/AdapterScreen.h"
#include "Classes/SceneManager.h"
#include "Classes/StorageTidy.h"
#include "Classes/ads/AdsManager.h"
#include "engine/app/AudioPlayer.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/base/Clock.h"

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // A view that already exists is kept; the design size is only the size of a newly made one.
    if (!director->getOpenGLView()) {
        director->setOpenGLView(
            engine::View::create("My Game", engine::Size(kDesignWidth, kDesignHeight)));
    }
    // Needs the view made above, and has to come before the first scene, because layers copy the
    // visible and window sizes when they are initialised.
    AdapterScreen::getInstance()->setUpScreenAdapter(kDesignWidth, kDesignHeight);
    AdsManager::getInstance()->preloadAllAds();
    std::srand(static_cast<unsigned>(engine::Clock::now().seconds));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    // Before any screen lists or saves a favourite.
    StorageTidy::removeLeftovers();
    SceneManager::getInstance()->enterLoadingScene();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    engine::AudioPlayer::getInstance()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    engine::AudioPlayer::getInstance()->resumeBackgroundMusic();
}
