// The fade through a colour: what it draws, and what runs while it does.
#include "engine/scene/TransitionFade.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderDriver.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// Keeps two corners of every quad drawn in the last frame.
class QuadRecorder : public NullRenderDriver {
public:
    struct DrawnQuad {
        ClipVertex bottomLeft;
        ClipVertex topRight;
    };
    void clear(const Color4F&) override { quads.clear(); }
    void draw(const DrawCommand& command) override {
        for (size_t i = 0; i < command.quadCount; ++i) {
            quads.push_back({command.vertices[i * 4], command.vertices[i * 4 + 3]});
        }
    }
    std::vector<DrawnQuad> quads;
};

class TransitionFadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_view = View::create("test", Size(960.f, 640.f));
        director()->setOpenGLView(m_view.get());
        auto driver = std::make_unique<QuadRecorder>();
        m_recorder = driver.get();
        m_renderer = std::make_unique<Renderer>(std::move(driver));
        // Every frame drawn whole, each quad once: what the fade draws, not how a frame drawn
        // through its damage cuts it into parts.
        m_renderer->setFullRedraw(true);
        director()->setRenderer(m_renderer.get());
    }
    void TearDown() override {
        director()->reset();
        director()->setRenderer(nullptr);
        director()->setOpenGLView(nullptr);
    }
    static Director* director() { return Director::getInstance(); }
    static Scene* solidScene(const Color4B& color) {
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(color));
        return scene;
    }
    void frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i) {
            director()->mainLoop(dt);
        }
    }

    RefPtr<View> m_view;
    QuadRecorder* m_recorder = nullptr;
    std::unique_ptr<Renderer> m_renderer;
};

TEST_F(TransitionFadeTest, DrawsTheShownSceneUnderAFullWindowCoverOfTheColour) {
    director()->runWithScene(solidScene(Color4B{255, 0, 0, 255}));
    director()->pushScene(
        TransitionFade::create(1.2f, solidScene(Color4B{0, 0, 255, 255}), Color3B::white()));
    struct Moment {
        int frames;     // of 0.1 s after the push
        uint8_t blue;   // of the scene under the cover: 0 while the red one shows
        uint8_t cover;  // the cover's (premultiplied) alpha
    };
    // The cover ramps up over the first 0.6 s and down over the second; the frame that starts
    // the fade is drawn before it has counted any time.
    const Moment moments[] = {{1, 0, 0}, {4, 0, 128}, {8, 255, 213}, {11, 255, 85}};
    int done = 0;
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.frames);
        frames(moment.frames - done);
        done = moment.frames;
        // A cover with nothing of its colour yet is left out: it would change no pixel.
        ASSERT_EQ(m_recorder->quads.size(), moment.cover ? 2u : 1u);
        const auto& scene = m_recorder->quads[0].bottomLeft;
        EXPECT_EQ(scene.b, moment.blue);
        EXPECT_EQ(scene.r, 255 - moment.blue);
        if (!moment.cover)
            continue;
        const auto& cover = m_recorder->quads[1];
        EXPECT_NEAR(cover.bottomLeft.a, moment.cover, 1);
        EXPECT_EQ(cover.bottomLeft.r, cover.bottomLeft.a);  // white, premultiplied
        EXPECT_EQ(cover.bottomLeft.x, -1.f);
        EXPECT_EQ(cover.bottomLeft.y, -1.f);
        EXPECT_EQ(cover.topRight.x, 1.f);
        EXPECT_EQ(cover.topRight.y, 1.f);
    }
    frames(4);
    EXPECT_FALSE(director()->isSceneTransitioning());
    ASSERT_EQ(m_recorder->quads.size(), 1u);
    EXPECT_EQ(m_recorder->quads[0].bottomLeft.b, 255);
}

TEST_F(TransitionFadeTest, IncomingSceneRunsDuringTheFadeAndSettlesAtItsEnd) {
    director()->runWithScene(Scene::create());
    Scene* incoming = Scene::create();
    Node* mover = Node::create();
    incoming->addChild(mover);
    mover->runAction(MoveBy::create(0.5f, Point(50.f, 0.f)));
    director()->pushScene(TransitionFade::create(1.2f, incoming, Color3B::white()));
    frames(1);

    // Its actions run, and a node added meanwhile enters at once but settles with the scene.
    frames(5);
    EXPECT_EQ(mover->getPositionX(), 50.f);
    Node* late = Node::create();
    incoming->addChild(late);
    EXPECT_TRUE(late->isRunning());
    EXPECT_FALSE(late->isTransitionFinished());
    frames(8);
    EXPECT_EQ(director()->getRunningScene(), incoming);
    EXPECT_TRUE(late->isTransitionFinished());
}

TEST_F(TransitionFadeTest, TexturesOnlyTheCacheHoldsGoOnceTheOutgoingSceneHasGone) {
    TextureCache* cache = TextureCache::getInstance();
    cache->removeAllTextures();
    const std::vector<uint8_t> pixels(4, 255);
    auto sceneShowing = [&](const char* key) {
        Scene* scene = Scene::create();
        scene->addChild(Sprite::createWithTexture(
            cache->addImage(Image::createWithRGBAData(1, 1, pixels), key)));
        return scene;
    };
    director()->runWithScene(sceneShowing("home"));
    director()->pushScene(sceneShowing("kitchen"));
    frames(1);
    cache->addImage(Image::createWithRGBAData(1, 1, pixels), "loaded and let go");
    director()->replaceScene(TransitionFade::create(1.2f, sceneShowing("table"), Color3B::white()));
    // The fade draws the kitchen and the table: nothing is dropped while it runs.
    frames(10);
    ASSERT_TRUE(director()->isSceneTransitioning());
    EXPECT_EQ(cache->getTextureCount(), 4u);
    frames(4);
    ASSERT_FALSE(director()->isSceneTransitioning());
    EXPECT_NE(cache->getTextureForKey("home"), nullptr);  // under the table, still on the stack
    EXPECT_NE(cache->getTextureForKey("table"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("kitchen"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("loaded and let go"), nullptr);
    // Back to home: the table's picture goes, the home one is still drawn.
    director()->popScene();
    frames(2);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_NE(cache->getTextureForKey("home"), nullptr);
    EXPECT_FALSE(m_recorder->quads.empty());
    cache->removeAllTextures();
}

TEST_F(TransitionFadeTest, RefusesAFadeWithoutAScene) {
    EXPECT_EQ(TransitionFade::create(1.f, nullptr, Color3B::white()), nullptr);
}

}  // namespace
