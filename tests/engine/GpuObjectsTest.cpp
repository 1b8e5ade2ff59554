// GPU objects through the null driver, with no GL context: textures upload and go, render
// targets clear and read back, and every kind of object comes back after a lost context.
#include "engine/render/GpuObjects.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderDriver.h"
#include "engine/render/Program.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "support/TempFolder.h"

using engine::GpuObjects;
using engine::Image;
using engine::NullRenderDriver;
using engine::RenderTexture;
using engine::Texture;

namespace {

// Runs each test on a renderer over a null driver and fails it if a GPU object is still alive at
// the end. Just warnings and worse are collected, so an empty m_logged means that nothing
// complained.
class GpuObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink(
            [this](const char*, engine::LogPriority priority, const std::string& line) {
                if (priority >= engine::LogPriority::Warn) {
                    m_logged.push_back(line);
                }
            });
        auto driver = std::make_unique<NullRenderDriver>();
        // Taken before the move, as the renderer owns the driver from then on. The pointer is good
        // until m_renderer is reset.
        m_driver = driver.get();
        m_renderer = std::make_unique<engine::Renderer>(std::move(driver));
        engine::Director::getInstance()->setRenderer(m_renderer.get());
        engine::FileUtils::getInstance()->setContentRoot(m_temp.path());
    }
    void TearDown() override {
        engine::Director::getInstance()->setRenderer(nullptr);
        // The pool and the cache let go of their objects before the count, and the count comes
        // before the renderer is destroyed, because the driver goes with it.
        engine::AutoreleasePool::getInstance().drain();
        engine::TextureCache::getInstance()->removeAllTextures();
        EXPECT_EQ(m_driver->getObjectCount(), 0u) << "GPU objects left behind";
        m_renderer.reset();
        engine::FileUtils::getInstance()->setContentRoot("");
        engine::setLogSink({});
    }

    // The texture's pixels as the GPU holds them now.
    std::vector<uint8_t> onGpu(Texture* texture) {
        // bind() uploads pixels that are still pending and returns the name to read from, so this
        // also works on a texture that was never bound.
        return m_driver->readTexturePixels(texture->bind(), texture->getPixelsWide(),
                                           texture->getPixelsHigh());
    }
    // Gives an empty vector when the target yields no image, so a failed read shows up as a failed
    // comparison in the caller.
    std::vector<uint8_t> read(RenderTexture* target) {
        Image* image = target->newImage();
        return image
                   ? std::vector<uint8_t>(image->getData(), image->getData() + image->getDataLen())
                   : std::vector<uint8_t>();
    }

    TempFolder m_temp{"gpu-objects-test"};
    NullRenderDriver* m_driver = nullptr;
    std::unique_ptr<engine::Renderer> m_renderer;
    std::vector<std::string> m_logged;
};

// Two pixels, one half-transparent: premultiplied on the way in.
const std::vector<uint8_t> kStraight = {200, 100, 50, 255, 200, 100, 50, 128};
// Each colour is multiplied by alpha / 255: 200 * 128 / 255 is about 100.4, stored as 100. The
// opaque pixel is unchanged.
const std::vector<uint8_t> kPremultiplied = {200, 100, 50, 255, 100, 50, 25, 128};

TEST_F(GpuObjectsTest, ATextureUploadsOnceTakesItsFilterAndIsDeletedWithIt) {
    Texture* texture = Texture::createWithRGBAData(2, 1, kStraight.data(), false);
    // After the drain this reference is the one that keeps the texture alive, so the release()
    // below deletes it at once and the object count can be checked straight after.
    texture->retain();
    engine::AutoreleasePool::getInstance().drain();
    const uint32_t name = texture->bind();
    ASSERT_NE(name, 0u);
    EXPECT_TRUE(texture->getPendingPixels().empty());
    EXPECT_EQ(onGpu(texture), kPremultiplied);
    EXPECT_EQ(texture->bind(), name);
    texture->setFilter(engine::TextureFilter::Nearest);
    // Bound again before the driver is asked, so the check holds whether the filter is passed on
    // at once or at the next bind.
    texture->bind();
    EXPECT_EQ(m_driver->getTextureFilter(name), engine::TextureFilter::Nearest);
    EXPECT_EQ(m_driver->getObjectCount(), 1u);
    texture->release();
    EXPECT_EQ(m_driver->getObjectCount(), 0u);
}

TEST_F(GpuObjectsTest, ARenderTargetClearsAndReadsBackWithoutAGLContext) {
    RenderTexture* target = RenderTexture::create(3, 2);
    ASSERT_NE(target, nullptr);
    target->clear({0.f, 0.f, 1.f, 1.f});
    const std::vector<uint8_t> picture = read(target);
    ASSERT_EQ(picture.size(), 3u * 2u * 4u);
    // Four bytes to a pixel; each of the six must be opaque blue.
    for (size_t i = 0; i < picture.size(); i += 4) {
        EXPECT_EQ((std::vector<uint8_t>(picture.begin() + i, picture.begin() + i + 4)),
                  (std::vector<uint8_t>{0, 0, 255, 255}));
    }
    EXPECT_TRUE(target->saveToFile(m_temp.path() + "/target.png", false));
    Image* saved = Image::createWithFile(m_temp.path() + "/target.png");
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->getWidth(), 3);
    // The streamed part is evaluated just when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(m_logged.empty()) << m_logged.front();
}

// A lost context with a pause before it (the copies kept) and without.
TEST_F(GpuObjectsTest, EveryObjectComesBackAfterALostContext) {
    // Written once for both rounds; the cache is emptied after each, so addImage() cannot hand
    // back the texture of the round before.
    ASSERT_TRUE(Image::createWithRGBAData(2, 1, kStraight)->saveToFile(m_temp.path() + "/a.png"));
    for (const bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "paused" : "not paused");
        m_logged.clear();
        Texture* file = engine::TextureCache::getInstance()->addImage("a.png");
        Texture* memory = Texture::createWithRGBAData(2, 1, kStraight.data(), false);
        RenderTexture* target = RenderTexture::create(2, 2);
        engine::Program* program = engine::Program::createWithFragmentSource("void main() {}");
        ASSERT_TRUE(file && memory && target && program);
        target->clear({1.f, 0.f, 0.f, 1.f});
        const std::vector<uint8_t> picture = read(target);
        // Taken before the loss, as the reference for what the reloaded file must look like.
        const std::vector<uint8_t> filePixels = onGpu(file);
        ASSERT_EQ(onGpu(memory), kPremultiplied);

        const GpuObjects::Kept kept = paused ? GpuObjects::keepAll() : GpuObjects::Kept{};
        if (paused) {
            // The memory texture and the target's picture; the file is read again instead.
            EXPECT_EQ(kept.pictures, 2u);
            // 2 x 1 and 2 x 2 pixels at four bytes each.
            EXPECT_EQ(kept.bytes, 8u + 16u);
            EXPECT_EQ(GpuObjects::getKeptBytes(), kept.bytes);
        }
        m_driver->loseContext();
        EXPECT_TRUE(memory->isLost());
        EXPECT_FALSE(program->isUsable());
        const GpuObjects::Restored restored = GpuObjects::restoreAll();
        // The file comes back in both rounds, since it needs no kept copy; the other count depends
        // on the pause.
        EXPECT_EQ(restored.files, 1u);
        EXPECT_EQ(restored.copies, paused ? 2u : 0u);
        // Restoring uses the copies up, so nothing stays held in memory afterwards.
        EXPECT_EQ(GpuObjects::getKeptBytes(), 0u);
        EXPECT_TRUE(program->isUsable());
        EXPECT_EQ(onGpu(file), filePixels);
        if (paused) {
            EXPECT_EQ(onGpu(memory), kPremultiplied);
            EXPECT_EQ(read(target), picture);
            EXPECT_TRUE(m_logged.empty()) << m_logged.front();
        } else {
            // Nothing kept: the target starts again transparent, the texture draws nothing, each
            // said once.
            EXPECT_EQ(memory->bind(), 0u);
            EXPECT_EQ(memory->bind(), 0u);
            EXPECT_EQ(read(target), std::vector<uint8_t>(2 * 2 * 4, 0));
            EXPECT_EQ(m_logged.size(), 2u);
        }
        // Clears out this round's objects, so the next one starts from none and its counts are its
        // own.
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::getInstance().drain();
    }
}

// Covers a pause that ends with the context still there: the copies are made but not needed.
TEST_F(GpuObjectsTest, CopiesDroppedWithoutALossLeaveEveryObjectAsItWas) {
    Texture* memory = Texture::createWithRGBAData(2, 1, kStraight.data(), false);
    const uint32_t name = memory->bind();
    EXPECT_GT(GpuObjects::keepAll().bytes, 0u);
    EXPECT_EQ(GpuObjects::restoreAll().copies, 0u);
    // restoreAll() found nothing lost and used no copy, so the eight bytes of the 2 x 1 picture
    // are held until this call, which returns how many it freed.
    EXPECT_EQ(GpuObjects::dropAllKept(), 8u);
    EXPECT_EQ(GpuObjects::getKeptBytes(), 0u);
    // The same name and no pending pixels show that the texture was not uploaded a second time.
    EXPECT_EQ(memory->bind(), name);
    EXPECT_TRUE(memory->getPendingPixels().empty());
}

}  // namespace
