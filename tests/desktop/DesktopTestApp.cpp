/*
 * Sets up a scene with a background, a marker and a corner square at launch, then records what the
 * engine delivers to it. The design size comes first, because the corner square is placed by it
 * and touches are reported in it. The listeners append to public vectors and move the marker, so a
 * test can compare its records with the pictures after the run. Going to the background stops the
 * director's animation and returning starts it again.
 */
#include "DesktopTestApp.h"

#include <algorithm>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"

namespace desktoptest {

using engine::Director;
using engine::EventListenerTouchOneByOne;
using engine::Point;
using engine::TouchPhase;

bool DesktopTestApp::applicationDidFinishLaunching() {
    ++launches;
    Director* director = Director::getInstance();
    engine::View* view = director->getOpenGLView();
    frameSize = view->getFrameSize();
    // Taking the smaller ratio keeps both design sides at 960 x 640 or more. A frame of 800 x 600
    // gives min(0.8333, 0.9375) = 0.8333, so the design size is 960 x 720.
    const float scale = std::min(frameSize.width / 960.f, frameSize.height / 640.f);
    view->setDesignResolutionSize(frameSize.width / scale, frameSize.height / scale,
                                  engine::ResolutionPolicy::ShowAll);
    designSize = view->getDesignResolutionSize();

    engine::Scene* scene = engine::Scene::create();
    engine::LayerColor* background = engine::LayerColor::create(kBackground);
    scene->addChild(background);
    m_marker = engine::LayerColor::create(kMarker, kMarkerSide, kMarkerSide);
    m_marker->setPosition(100.f, 100.f);
    scene->addChild(m_marker);
    engine::LayerColor* corner = engine::LayerColor::create(kMarker, kMarkerSide, kMarkerSide);
    corner->setPosition(designSize.width - kMarkerSide, designSize.height - kMarkerSide);
    scene->addChild(corner);

    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    EventListenerTouchOneByOne* cornerListener = EventListenerTouchOneByOne::create();
    cornerListener->onTouchBegan = [this, corner](engine::Touch* touch) {
        // Returning false leaves the touch unclaimed by this listener, so a tap elsewhere adds no
        // hit.
        if (!corner->getBoundingBox().containsPoint(touch->getLocation()))
            return false;
        cornerHits.push_back(touch->getLocation());
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(cornerListener, corner);

    auto record = [this](TouchPhase phase, engine::Touch* touch) {
        touches.push_back({phase, touch->getLocation(), touch->getLocationInView()});
        const float half = kMarkerSide / 2.f;
        // A layer's position is its lower-left corner, so half a side is taken off to centre the
        // square: a touch at (300, 300) puts it at (270, 270).
        m_marker->setPosition(touch->getLocation() - Point(half, half));
    };
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    // The callbacks hold copies of record, because the local one is gone once this method returns.
    listener->onTouchBegan = [record](engine::Touch* touch) {
        record(TouchPhase::Began, touch);
        // The touch has to be claimed here, or its moves, end and cancel would not reach this
        // listener.
        return true;
    };
    listener->onTouchMoved = [record](engine::Touch* touch) { record(TouchPhase::Moved, touch); };
    listener->onTouchEnded = [record](engine::Touch* touch) { record(TouchPhase::Ended, touch); };
    listener->onTouchCancelled = [record](engine::Touch* touch) {
        record(TouchPhase::Cancelled, touch);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, background);

    engine::EventListenerKeyboard* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [this](int code) {
        keys.push_back("pressed " + std::to_string(code));
    };
    keyboard->onKeyReleased = [this](int code) {
        keys.push_back("released " + std::to_string(code));
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keyboard, background);

    director->runWithScene(scene);
    return true;
}

void DesktopTestApp::applicationDidEnterBackground() {
    ++backgrounds;
    Director::getInstance()->stopAnimation();
}

void DesktopTestApp::applicationWillEnterForeground() {
    ++foregrounds;
    Director::getInstance()->startAnimation();
}

}  // namespace desktoptest
