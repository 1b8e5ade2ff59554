// One frame of the engine's update over a large scene: 10,000 nodes, 1,000 of them running
// actions (moves, turns, fades, scales and call-back chains), stepped at 60 fps.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/render/NullRenderDriver.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Each group counts itself among its kNodesPerGroup nodes: one plain Node and 99 sprites, so 100
// groups give 10,000 nodes besides the scene.
constexpr int kGroups = 100;
constexpr int kNodesPerGroup = 100;
constexpr int kEveryNthRunsAnAction = 10;

Action* actionFor(int index) {
    switch (index % 5) {
        case 0: {
            MoveBy* move = MoveBy::create(0.7f, Point(40.f, 10.f));
            // The reverse undoes the move, so a sprite is back where it began after 1.4 s and does
            // not drift however many frames are run.
            return RepeatForever::create(Sequence::create(move, move->reverse()));
        }
        case 1:
            return RepeatForever::create(RotateBy::create(1.f, 360.f));
        case 2:
            return RepeatForever::create(
                Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.5f)));
        case 3: {
            ScaleBy* grow = ScaleBy::create(1.f, 1.2f);
            return RepeatForever::create(Sequence::create(grow, grow->reverse()));
        }
        default:
            return RepeatForever::create(Sequence::create(
                EaseBounceOut::create(JumpBy::create(0.6f, Point::zero(), 20.f, 2)),
                DelayTime::create(0.1f), CallFunc::create([] {})));
    }
}

// Builds the scene and lets every action run for a while, so the frames measured are typical.
void buildScene(Texture* texture) {
    Director* director = Director::getInstance();
    // The director is a singleton and the benchmark function is entered more than once, so
    // whatever an earlier run left is cleared first.
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    int index = 0;
    for (int g = 0; g < kGroups; ++g) {
        Node* group = Node::create();
        group->setPosition(static_cast<float>(g * 9), 0.f);
        scene->addChild(group, g % 3);
        for (int n = 0; n < kNodesPerGroup - 1; ++n, ++index) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setPosition(static_cast<float>(n * 6), static_cast<float>(g * 6));
            group->addChild(sprite, n % 4);
            // Within a group this picks sprites 0, 10, ... 90, ten of the 99, so 100 groups give
            // 1,000 sprites with an action.
            if (index % kEveryNthRunsAnAction == 0) {
                sprite->runAction(actionFor(index));
            }
        }
        // Counts the group node too, so each group starts at a multiple of 100: after sprites 0 to
        // 98 the next group begins at 100, not 99.
        ++index;
    }
    // 120 steps of 1/60 s are two seconds of scene time, run before the timed loop starts.
    for (int i = 0; i < 120; ++i) {
        director->mainLoop(1.f / 60.f);
    }
}

void BM_UpdateFrame(benchmark::State& state) {
    // Held here until after the final reset, so the texture outlives the sprites that draw with
    // it.
    RefPtr<Texture> texture = Texture::createStandIn(8, 8);
    buildScene(texture.get());
    Director* director = Director::getInstance();
    for (auto _ : state) {
        // The step is fixed, so the scene advances equally per iteration however long a frame
        // really takes.
        director->mainLoop(1.f / 60.f);
    }
    state.counters["running_actions"] =
        static_cast<double>(director->getActionManager()->getTargetCount());
    director->reset();
}
BENCHMARK(BM_UpdateFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void BM_UpdateAndVisitFrame(benchmark::State& state) {
    const uint8_t white[4] = {255, 255, 255, 255};
    RefPtr<Texture> texture = Texture::createWithRGBAData(1, 1, white, true);
    buildScene(texture.get());
    Director* director = Director::getInstance();
    // Draws nothing: measures the walk of the tree and the building of the quads alone.
    Renderer renderer(std::make_unique<NullRenderDriver>(4096));
    // Attached only after buildScene, whose reset and warm-up frames come first.
    director->setRenderer(&renderer);
    for (auto _ : state) {
        director->mainLoop(1.f / 60.f);
    }
    // The renderer is a local and the director outlives it, so the pointer is cleared before this
    // function returns.
    director->setRenderer(nullptr);
    director->reset();
}
BENCHMARK(BM_UpdateAndVisitFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
