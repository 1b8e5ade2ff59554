// One tap (began and ended) dispatched through 500 scene-graph touch listeners, of which only
// the back-most claims it, so every listener is asked.
#include <benchmark/benchmark.h>

#include "engine/app/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kListeners = 500;

void BM_TapThroughSceneGraphListeners(benchmark::State& state) {
    using namespace engine;
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0.f);
    EventDispatcher* dispatcher = director->getEventDispatcher();

    // The listeners hold a reference to this counter, so it must outlive them. The reset at the
    // end comes while it is still in scope.
    int ended = 0;
    for (int i = 0; i < kListeners; ++i) {
        Node* node = Node::create();
        node->setContentSize(Size(10.f, 10.f));
        // The nodes get z orders 0 to 6 in turn, so dispatch order differs from the order of
        // creation.
        scene->addChild(node, i % 7);
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        // Node 0 alone claims the touch. It is moved to z order -1 below, behind all the others,
        // so 499 listeners refuse before it is asked.
        const bool claims = i == 0;
        listener->onTouchBegan = [claims](Touch* touch) {
            return claims && touch->getLocation().x >= 0.f;
        };
        listener->onTouchEnded = [&ended](Touch*) { ++ended; };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    }
    scene->getChildren().front()->setLocalZOrder(-1);

    const Point at(5.f, 5.f);
    for (auto _ : state) {
        dispatcher->dispatchTouch(TouchPhase::Began, 0, at, at);
        dispatcher->dispatchTouch(TouchPhase::Ended, 0, at, at);
    }
    // Each iteration must end exactly one touch, so 1000 iterations need a count of 1000. Any
    // other count turns the timing into an error.
    if (ended != static_cast<int>(state.iterations()))
        state.SkipWithError("the tap was lost");
    director->reset();
}
BENCHMARK(BM_TapThroughSceneGraphListeners)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
