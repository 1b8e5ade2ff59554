// Soak: cook, decorate, eat, favourite, open the gallery and delete, over and over in one
// process (a fast path through the steps: each is shown and run a while, not played), drawing
// every frame. Every tenth cycle the live nodes, textures, listeners, open files and resident
// memory are noted: flat from the tenth on (the texture cache keeps every picture once seen, and
// new flavours' pictures join it, so textures are counted outside the cache). The heap is set up
// as the program sets it up, and resident memory is read once the heap's free pages went back to
// the system, as they do at the end of every scene change: what is measured is what the game
// holds, not how the allocator's free blocks happened to fall.
// YUMBELLE_SOAK_CYCLES sets the cycles (CI: 20; scripts/soak.sh: 200).
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Classes/DecorationLayer.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/EatScene.h"
#include "Classes/FavScene.h"
#include "Classes/FavoriteManager.h"
#include "Classes/GameData.h"
#include "Classes/recipes/CakePopStep01.h"
#include "Classes/recipes/CakePopStep02.h"
#include "Classes/recipes/CakePopStep03.h"
#include "Classes/recipes/CakePopStep04.h"
#include "Classes/recipes/IceCreamStep01.h"
#include "Classes/recipes/IcreCreamStep02.h"
#include "engine/app/Director.h"
#include "engine/backend/egl/HeadlessGLContext.h"
#include "engine/base/Heap.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "support/ResidentMemory.h"
#include "support/StepFixture.h"

namespace {

struct Counts {
    int cycle = 0;
    size_t nodes = 0;
    size_t textures = 0;  // alive and not held by the texture cache
    size_t cached = 0;
    size_t listeners = 0;
    size_t files = 0;
    long residentKiB = 0;
};

size_t openFiles() {
    size_t count = 0;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (::readdir(folder)) {
            ++count;
        }
        ::closedir(folder);
    }
    return count;
}

class SoakTest : public StepFixture {
protected:
    void SetUp() override {
        engine::Heap::configureForPictures();
        StepFixture::SetUp();
        m_context = engine::HeadlessGLContext::create(960, 640);
        if (!m_context) {
            GTEST_SKIP() << "no headless GL context";
        }
        m_renderer = std::make_unique<engine::Renderer>();
        engine::Director::getInstance()->setRenderer(m_renderer.get());
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setRenderer(nullptr);
        engine::TextureCache::getInstance()->removeAllTextures();
        StepFixture::TearDown();
        m_renderer.reset();
    }

    Counts counts(int cycle) const {
        engine::AutoreleasePool::getInstance().drain();
        engine::Heap::returnFreePages();
        return {cycle,
                engine::Node::getLiveCount(),
                engine::Texture::getLiveCount() -
                    engine::TextureCache::getInstance()->getTextureCount(),
                engine::TextureCache::getInstance()->getTextureCount(),
                engine::Director::getInstance()->getEventDispatcher()->getListenerCount(),
                openFiles(),
                testsupport::residentKiB()};
    }

    template <class T>
    void runScene() {
        engine::Director::getInstance()->reset();
        T* scene = T::create();
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        frames(30);
    }

    void cycle(int i) {
        const bool cakePop = i % 2 == 0;
        GameLayer* game = startGame();
        ASSERT_NE(game, nullptr);
        if (cakePop) {
            showStep(CakePopStep01::create(game));
            frames(20);
            showStep(CakePopStep02::create(game, i % 6));
            frames(20);
            showStep(CakePopStep03::create(game, i % 6));
            frames(20);
            showStep(CakePopStep04::create(game, i % 6));
            frames(20);
        } else {
            showStep(IceCreamStep01::create(game));
            frames(20);
            showStep(IcreCreamStep02::create(game, i % 9));
            frames(20);
        }
        g_iProjectType = cakePop ? kProjectCakePop : kProjectIceCream;
        showDecoration(DecorationLayer::create(game, recipes::current(), cakePop ? i % 6 : i % 9));
        frames(20);
        pressNext();
        wait(1.5f);
        frames(20);

        // A favourite of what is on the screen, as the eating stage keeps one.
        engine::RefPtr<engine::RenderTexture> picture = engine::RenderTexture::create(480, 320);
        ASSERT_TRUE(picture);
        picture->beginWithClear(engine::Color4F{1.f, 1.f, 1.f, 1.f});
        picture->drawNode(engine::Director::getInstance()->getRunningScene());
        picture->end();
        bool saved = false;
        FavoriteManager::getInstance()->saveToFavorite(
            picture.get(), [&saved](bool ok) { saved = ok; }, "Yumbelle");
        EXPECT_TRUE(saved);
        picture = nullptr;

        runScene<FavScene>();

        // Deleted as the gallery deletes: thumbnail first.
        std::vector<std::string> pictures, thumbnails;
        FavoriteManager::getInstance()->obtainFavoritePaths(pictures, thumbnails, "Yumbelle");
        EXPECT_EQ(pictures.size(), 1u);
        EXPECT_EQ(thumbnails.size(), 1u);
        for (const std::string& path : thumbnails) {
            FavoriteManager::getInstance()->deleteFile(path);
        }
        for (const std::string& path : pictures) {
            FavoriteManager::getInstance()->deleteFile(path);
        }
        engine::Director::getInstance()->reset();
        // The harness keeps every line logged; a soak's lines are not what is measured.
        m_harness.log().clear();
    }

    std::unique_ptr<engine::HeadlessGLContext> m_context;
    std::unique_ptr<engine::Renderer> m_renderer;
};

TEST_F(SoakTest, CyclesOfCookingDecoratingEatingFavouritesAndTheGalleryStayFlat) {
    const char* asked = std::getenv("YUMBELLE_SOAK_CYCLES");
    const int cycles = asked ? std::max(10, std::atoi(asked)) : 20;
    std::vector<Counts> noted;
    for (int i = 1; i <= cycles; ++i) {
        cycle(i);
        if (HasFatalFailure()) {
            return;
        }
        if (i % 10 == 0) {
            noted.push_back(counts(i));
        }
    }
    for (const Counts& c : noted) {
        std::printf(
            "soak cycle %d: %zu nodes, %zu textures outside the cache (%zu cached), %zu "
            "listeners, %zu open files, %ld KiB resident\n",
            c.cycle, c.nodes, c.textures, c.cached, c.listeners, c.files, c.residentKiB);
    }
    const Counts& first = noted.front();
    for (const Counts& c : noted) {
        SCOPED_TRACE(c.cycle);
        EXPECT_EQ(c.nodes, first.nodes);
        EXPECT_EQ(c.textures, first.textures);
        EXPECT_EQ(c.listeners, first.listeners);
        EXPECT_EQ(c.files, first.files);
        // A leak of a picture a cycle would show.
        EXPECT_LT(c.residentKiB - first.residentKiB, 16 * 1024);
    }
}

}  // namespace
