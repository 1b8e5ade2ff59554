/*
 * Checks how textures take in pixels, upload them, share them through the cache, give up their GL
 * storage and survive the loss of a context. Pictures are written into a temporary folder that
 * serves as the content root, loaded by name, then judged by pending pixels, GL names, logged
 * lines or pixels read back from a drawn frame. A texture holds its pixels in memory until the
 * first bind uploads them, so tests that look at pending pixels do so before binding. Content
 * root, cache and director are process-wide, so tests must undo what they set there. Storage
 * counts as undrawn once the frame has moved on, which explains the bind, advance, release order
 * in the later tests.
 */
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/View.h"
#include "engine/backend/egl/HeadlessGLContext.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/GLContext.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::BlendFunc;
using engine::FileUtils;
using engine::Image;
using engine::Rect;
using engine::Texture;
using engine::TextureCache;
using testsupport::colorNear;
using testsupport::quadFor;

namespace {

// Runs each test with a GL context and with the content root set to its own folder. The base SetUp
// comes first and the base TearDown last, so the context exists for the whole time the root points
// at the folder.
class TextureTest : public testsupport::GLContextTest {
protected:
    void SetUp() override {
        GLContextTest::SetUp();
        FileUtils::getInstance()->setContentRoot(m_folder);
    }
    void TearDown() override {
        // FileUtils is one shared object, so this test's folder must not stay behind as the root
        // for the next test.
        FileUtils::getInstance()->setContentRoot("");
        GLContextTest::TearDown();
    }

    // Both pixels are opaque, so premultiplying leaves red as it is and the first pending byte of
    // the loaded texture tells which file was read. The assert ends this helper alone; the calling
    // test goes on after a failed write.
    void writePicture(const std::string& name, uint8_t red) {
        std::vector<uint8_t> pixels = {red, 0, 0, 255, red, 0, 0, 255};
        ASSERT_TRUE(Image::createWithRGBAData(2, 1, pixels)->saveToFile(m_folder + "/" + name));
    }

    // 4 x 2: opaque red, half-transparent green, opaque blue and clear in each row, so a
    // read-back that lost the premultiply or the filter shows.
    void writeMixedPicture(const std::string& name) {
        std::vector<uint8_t> pixels;
        for (int row = 0; row < 2; ++row) {
            // Four pixels of four bytes make 16 bytes a row and 32 in all. The last pixel has
            // colour 9 under alpha 0, which premultiplying must turn into 0.
            pixels.insert(pixels.end(),
                          {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 9, 9, 9, 0});
        }
        ASSERT_TRUE(
            Image::createWithRGBAData(4, 2, pixels)->saveToFile(m_folder + "/" + name, false));
    }

    // Counts lines, not occurrences: each comparison adds 0 or 1, so a line that holds the text
    // twice still counts once.
    size_t loggedCount(const std::string& text) const {
        size_t count = 0;
        for (const std::string& line : m_logged) {
            count += line.find(text) != std::string::npos;
        }
        return count;
    }

    // Must be declared before m_folder, because members are initialised in order of declaration
    // and m_folder asks m_temp for its path.
    TempFolder m_temp{"texture-test"};
    std::string m_folder = m_temp.path();
};

TEST_F(TextureTest, StraightPixelsArePremultipliedAndUploadedOnFirstBind) {
    const uint8_t straight[8] = {255, 255, 255, 0, 200, 100, 50, 51};
    Texture* texture = Texture::createWithRGBAData(2, 1, straight, false);
    // Each colour is multiplied by alpha / 255: with alpha 51, 200 becomes 40, 100 becomes 20 and
    // 50 becomes 10. White under alpha 0 becomes all zero.
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 40, 20, 10, 51};
    EXPECT_EQ(texture->getPendingPixels(), expected);
    EXPECT_EQ(texture->getGLName(), 0u);
    // The first bind creates the GL name and uploads, after which the copy in memory is no longer
    // held.
    EXPECT_NE(texture->bind(), 0u);
    EXPECT_TRUE(texture->getPendingPixels().empty());
}

TEST_F(TextureTest, TakingAnImagesPixelsMakesTheSameTextureAsCopyingThem) {
    const std::vector<uint8_t> straight = {255, 255, 255, 0, 200, 100, 50, 51};
    for (const bool premultiplied : {false, true}) {
        Image* image = Image::createWithRGBAData(2, 1, straight, premultiplied);
        // The copy has to be made before the take, since taking leaves the image without pixels.
        // That is also why the second take below returns null.
        Texture* copied = Texture::createWithImage(image);
        Texture* taken = Texture::createTakingImagePixels(image);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->getPendingPixels(), copied->getPendingPixels()) << premultiplied;
        EXPECT_EQ(taken->isOpaque(), copied->isOpaque());
        EXPECT_EQ(taken->getContentSize(), engine::Size(2, 1));
        EXPECT_FALSE(image->hasPixels());
        EXPECT_EQ(Texture::createTakingImagePixels(image), nullptr);
    }
}

TEST_F(TextureTest, CacheLoadsAPathOnceUnderTheContentRoot) {
    TextureCache* cache = TextureCache::getInstance();
    // A failed load returns null and logs, but is not remembered: once the file exists, the same
    // path loads.
    EXPECT_EQ(cache->addImage("images/a.png"), nullptr);
    EXPECT_TRUE(logContains("cannot load texture images/a.png"));
    fs::create_directories(m_folder + "/images");
    writePicture("images/a.png", 255);
    Texture* first = cache->addImage("images/a.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->addImage("images/a.png"), first);
    // The absolute path and the path relative to the content root must lead to one cache entry, or
    // the picture would be held twice.
    EXPECT_EQ(cache->addImage(m_folder + "/images/a.png"), first);
    EXPECT_EQ(cache->getTextureForKey("images/a.png"), first);
    EXPECT_EQ(first->getContentSize(), engine::Size(2, 1));
}

TEST_F(TextureTest, RemovingTheKeyMakesTheNextLoadReadTheNewFile) {
    writePicture("eat.png", 255);
    TextureCache* cache = TextureCache::getInstance();
    const std::string path = m_folder + "/eat.png";
    Texture* old = cache->addImage(path);
    ASSERT_NE(old, nullptr);
    // Besides standing for the sprite, this reference keeps the old object alive after its key is
    // removed, so the new texture cannot be given the same address and the pointer comparison
    // below means something.
    old->retain();  // a sprite still showing the old picture
    // The file now holds red 10, but the cache goes by path and does not notice: the old texture
    // comes back until its key is removed.
    writePicture("eat.png", 10);
    EXPECT_EQ(cache->addImage(path), old);
    cache->removeTextureForKey(path);
    EXPECT_EQ(cache->getTextureForKey(path), nullptr);
    Texture* fresh = cache->addImage(path);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    // Read before any bind, while the pixels are still pending. The value 10 comes from the second
    // file, where the first had 255.
    EXPECT_EQ(fresh->getPendingPixels()[0], 10);
    old->release();
}

TEST_F(TextureTest, ImagesAddedUnderAKeyAndRemoval) {
    TextureCache* cache = TextureCache::getInstance();
    std::vector<uint8_t> pixels(4, 255);
    Texture* texture = cache->addImage(Image::createWithRGBAData(1, 1, pixels), "tinted");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(cache->getTextureForKey("tinted"), texture);
    // An image without pixels gives no texture, so the caller gets null.
    EXPECT_EQ(cache->addImage(Image::createEmpty(), "empty"), nullptr);
    cache->removeTexture(texture);
    EXPECT_EQ(cache->getTextureForKey("tinted"), nullptr);
    cache->addImage(Image::createWithRGBAData(1, 1, pixels), "again");
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureTest, PurgingDropsOnlyTexturesNothingButTheCacheHolds) {
    TextureCache* cache = TextureCache::getInstance();
    writePicture("held.png", 200);
    writePicture("loose.png", 100);
    Texture* held = cache->addImage("held.png");
    Texture* loose = cache->addImage("loose.png");
    ASSERT_NE(held, nullptr);
    ASSERT_NE(loose, nullptr);
    std::vector<uint8_t> pixels(4, 255);
    cache->addImage(Image::createWithRGBAData(1, 1, pixels), "keyed");
    cache->addImageOrStandIn("missing.png");
    engine::RefPtr<Texture> sprite(held);  // a sprite still showing it
    // While the frame's pool still has them, they are held.
    EXPECT_EQ(cache->removeUnusedTextures(), 0u);
    // Draining drops the references the pool took when the textures were created. From here on the
    // cache alone holds "loose.png" and "keyed", while "held.png" also has the RefPtr.
    engine::AutoreleasePool::getInstance().drain();

    // The two dropped are "loose.png" and "keyed". A texture made from memory goes as well,
    // although it has no file to be loaded from again.
    EXPECT_EQ(cache->removeUnusedTextures(), 2u);
    EXPECT_EQ(cache->getTextureForKey("held.png"), held);
    EXPECT_EQ(cache->getTextureForKey("loose.png"), nullptr);
    EXPECT_EQ(cache->getTextureForKey("keyed"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    // The stand-in stays: the broken file is not read or logged again.
    m_logged.clear();
    EXPECT_NE(cache->addImageOrStandIn("missing.png"), nullptr);
    EXPECT_FALSE(logContains("missing.png"));
    // A dropped picture is read from its file again, the same pixels.
    Texture* again = cache->addImage("loose.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPendingPixels()[0], 100);
    EXPECT_EQ(held->getPendingPixels()[0], 200);
}

TEST_F(TextureTest, ATextureOutlivingItsContextLeavesTheNextContextsTexturesAlone) {
    const uint8_t red[4] = {255, 0, 0, 255};
    Texture* orphan = Texture::createWithRGBAData(1, 1, red, true);
    orphan->retain();
    // With the pool's reference gone, the retain above is the last one, so the release further
    // down really destroys the texture.
    engine::AutoreleasePool::getInstance().drain();
    // The orphan needs a GL name from the first context, or its destruction would have nothing to
    // delete by mistake.
    ASSERT_NE(orphan->bind(), 0u);
    m_renderer.reset();
    m_context.reset();

    m_context = engine::HeadlessGLContext::create(m_width, m_height);
    ASSERT_NE(m_context, nullptr);
    m_renderer = std::make_unique<engine::Renderer>();
    const uint8_t green[4] = {0, 255, 0, 255};
    Texture* live = Texture::createWithRGBAData(1, 1, green, true);
    // Bound before the orphan is released, so that both may carry the same number at that moment.
    // Deleting the orphan's name in the new context would then take the live texture with it.
    ASSERT_NE(live->bind(), 0u);
    orphan->release();  // its GL name may equal the live one's in the new context

    beginFrame();
    // Blending is off, so the pixel read below is the texture's own colour: green shows that its
    // storage is still there.
    m_renderer->submitQuad(quadFor(Rect(0, 0, 64, 64)), live, nullptr, BlendFunc::disable());
    endFrame();
    EXPECT_TRUE(colorNear(pixel(5, 5), {0, 255, 0, 255}));
}

TEST_F(TextureTest, PicturesNotDrawnWhenASceneChangeSettlesLetGoOfTheirGLStorage) {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = engine::View::create("test", engine::Size(64, 64));
    director->setOpenGLView(view);
    writeMixedPicture("shown.png");
    writeMixedPicture("hidden.png");
    TextureCache* cache = TextureCache::getInstance();
    Texture* shown = cache->addImage("shown.png");
    Texture* hidden = cache->addImage("hidden.png");
    const std::vector<uint8_t> white(4 * 4, 255);
    Texture* keyed = cache->addImage(Image::createWithRGBAData(2, 2, white), "tinted");
    ASSERT_TRUE(shown && hidden && keyed);
    // A setting that differs from what the file alone would give, to show that it is applied again
    // when the storage is rebuilt.
    hidden->setFilter(engine::TextureFilter::Nearest);
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* shownSprite = engine::Sprite::createWithTexture(shown);
    engine::Sprite* hiddenSprite = engine::Sprite::createWithTexture(hidden);
    engine::Sprite* keyedSprite = engine::Sprite::createWithTexture(keyed);
    shownSprite->setPosition(8, 8);
    // Scaled up, so linear filtering would blend the columns where nearest keeps them apart.
    hiddenSprite->setScale(8.f);
    hiddenSprite->setPosition(40, 40);
    keyedSprite->setPosition(8, 56);
    scene->addChild(shownSprite);
    scene->addChild(hiddenSprite);
    scene->addChild(keyedSprite);
    director->runWithScene(scene);
    director->mainLoop(0.f);
    // The whole frame is kept and compared byte for byte with the one drawn after the read-back.
    const std::vector<uint8_t> drawn = m_context->readPixels();
    const uint32_t shownName = shown->getGLName();
    const uint32_t keyedName = keyed->getGLName();
    ASSERT_NE(hidden->getGLName(), 0u);

    hiddenSprite->setVisible(false);
    keyedSprite->setVisible(false);
    // This is a request; the work is done at the end of the next main loop, when it is known which
    // textures that frame drew.
    director->purgeUnusedTexturesAfterFrame();
    director->mainLoop(0.f);
    EXPECT_TRUE(hidden->isGLStorageReleased());
    EXPECT_EQ(hidden->getGLName(), 0u);
    // Size and opacity must be answered without GL storage, since layout and drawing ask for them
    // before the picture is read back.
    EXPECT_EQ(hidden->getContentSize(), engine::Size(4, 2));
    EXPECT_FALSE(hidden->isOpaque());
    EXPECT_EQ(shown->getGLName(), shownName);
    // Undrawn like the hidden one, but made from memory: there is no file to rebuild it from, so
    // it keeps its storage and its name.
    EXPECT_EQ(keyed->getGLName(), keyedName);
    // Nothing is let go between settle points.
    hiddenSprite->setVisible(true);
    keyedSprite->setVisible(true);
    director->mainLoop(0.f);
    EXPECT_FALSE(hidden->isGLStorageReleased());
    EXPECT_NE(hidden->getGLName(), 0u);
    // Equal frames mean that the premultiplied pixels, the filter and the upload all came back as
    // they were.
    EXPECT_EQ(m_context->readPixels(), drawn);
    EXPECT_EQ(hidden->getFilter(), engine::TextureFilter::Nearest);
    EXPECT_TRUE(m_logged.empty());
    // The director is shared by later tests, so the scene and the view set here must not stay with
    // it.
    director->reset();
    director->setOpenGLView(nullptr);
}

TEST_F(TextureTest, ADenserPictureShowsAtTheSameSizeInPointsAndIsReadBackAtItsDensity) {
    engine::Director* director = engine::Director::getInstance();
    engine::View* view = engine::View::create("test", engine::Size(64, 64));
    director->setOpenGLView(view);
    // The picture at 1 is red, at 2 green; the screen asks for 3, which the content lacks.
    writePicture("p.png", 255);
    fs::create_directories(m_folder + "/2x");
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 8; ++i)
        pixels.insert(pixels.end(), {0, 255, 0, 255});
    // Twice the width and height of the picture at density 1, so both stand for 2 x 1 points.
    ASSERT_TRUE(Image::createWithRGBAData(4, 2, pixels)->saveToFile(m_folder + "/2x/p.png", false));
    FileUtils::getInstance()->setPictureDensityForScale(2.85f);
    Texture* texture = TextureCache::getInstance()->addImage("p.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getDensity(), 2);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    // 4 x 2 pixels divided by density 2 give 2 x 1 points, so a layout does not depend on which
    // file was found.
    EXPECT_EQ(texture->getContentSize(), engine::Size(2, 1));
    EXPECT_EQ(texture->getSourceFile(), "2x/p.png");

    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(2, 1));
    // 2 x 1 points become 32 x 16, large enough to cover the pixel that is read.
    sprite->setScale(16.f);
    sprite->setPosition(32, 32);
    scene->addChild(sprite);
    director->runWithScene(scene);
    director->mainLoop(0.f);
    EXPECT_TRUE(colorNear(pixel(32, 32), {0, 255, 0, 255}));
    // Let go of and read back from the same density's file.
    sprite->setVisible(false);
    director->purgeUnusedTexturesAfterFrame();
    director->mainLoop(0.f);
    // Without this the second green pixel could come from the first upload and would prove nothing
    // about the read-back.
    ASSERT_TRUE(texture->isGLStorageReleased());
    sprite->setVisible(true);
    director->mainLoop(0.f);
    // Red here would mean that the read-back took the file at density 1.
    EXPECT_TRUE(colorNear(pixel(32, 32), {0, 255, 0, 255}));
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_TRUE(m_logged.empty());
    director->reset();
    director->setOpenGLView(nullptr);
    // The density is held by the shared FileUtils and would change which files later tests load.
    FileUtils::getInstance()->setPictureDensityForScale(1.f);
}

TEST_F(TextureTest, TexturesWithoutAFileToReadBackKeepTheirGLStorage) {
    const std::vector<uint8_t> red = {255, 0, 0, 255};
    Texture* memory = Texture::createWithRGBAData(1, 1, red.data(), true);
    engine::RenderTexture* target = engine::RenderTexture::create(4, 4);
    ASSERT_NE(target, nullptr);
    target->clear({0.f, 1.f, 0.f, 1.f});
    Texture* standIn = TextureCache::getInstance()->addImageOrStandIn("missing.png");
    ASSERT_NE(memory->bind(), 0u);
    ASSERT_NE(target->getTexture()->getGLName(), 0u);
    // Moves past the frame in which the textures were bound, so a refusal to release is due to the
    // missing file and not to recent use.
    Texture::advanceFrame();
    for (Texture* texture : {memory, target->getTexture(), standIn}) {
        const uint32_t name = texture->getGLName();
        EXPECT_EQ(texture->releaseGLStorage(), 0u);
        EXPECT_EQ(texture->getGLName(), name);
        EXPECT_FALSE(texture->isGLStorageReleased());
    }
    EXPECT_EQ(TextureCache::getInstance()->releaseUndrawnTextures().textures, 0u);
}

TEST_F(TextureTest, AFileGoneBeforeItIsReadBackIsLoggedOnceAndDrawsNothing) {
    writeMixedPicture("gone.png");
    TextureCache* cache = TextureCache::getInstance();
    Texture* texture = cache->addImage("gone.png");
    ASSERT_NE(texture, nullptr);
    ASSERT_NE(texture->bind(), 0u);
    // Ends the frame in which the texture was bound; from now on it counts as undrawn.
    Texture::advanceFrame();
    const TextureCache::Released released = cache->releaseUndrawnTextures();
    EXPECT_EQ(released.textures, 1u);
    // Width 4 by height 2 by 4 bytes a pixel, 32 bytes.
    EXPECT_EQ(released.bytes, 4u * 2u * 4u);
    fs::remove(m_folder + "/gone.png");
    // The first frame tries the read-back and fails. The failure is remembered, so the next two
    // neither open the file nor log again.
    for (int frame = 0; frame < 3; ++frame) {
        beginFrame();
        m_renderer->submitQuad(quadFor(Rect(0, 0, 64, 64)), texture, nullptr, BlendFunc::disable());
        endFrame();
        // The quad would cover this pixel with opaque red; the clear colour shows that it was left
        // out.
        EXPECT_TRUE(colorNear(pixel(5, 5), {0, 0, 0, 0}));
    }
    EXPECT_EQ(loggedCount("gone.png"), 1u);
    EXPECT_TRUE(logContains("cannot be read back"));
    EXPECT_TRUE(texture->isStandIn());
}

TEST_F(TextureTest, ALostContextStillRestoresAndReadsBackFileTextures) {
    writeMixedPicture("lost.png");
    writeMixedPicture("released.png");
    TextureCache* cache = TextureCache::getInstance();
    Texture* lost = cache->addImage("lost.png");
    Texture* released = cache->addImage("released.png");
    ASSERT_TRUE(lost && released);
    ASSERT_NE(released->bind(), 0u);
    Texture::advanceFrame();
    // Bound in the newer frame, so this one counts as drawn and keeps its storage, while the
    // other, last used a frame earlier, is let go.
    ASSERT_NE(lost->bind(), 0u);
    EXPECT_EQ(cache->releaseUndrawnTextures().textures, 1u);
    m_renderer.reset();
    m_context.reset();

    m_context = engine::HeadlessGLContext::create(m_width, m_height);
    ASSERT_NE(m_context, nullptr);
    m_renderer = std::make_unique<engine::Renderer>();
    // The director must be told of the new renderer, as the one it knew has been destroyed.
    engine::Director::getInstance()->setRenderer(m_renderer.get());
    EXPECT_TRUE(lost->isLost());
    // It had no storage when the context went, so it had nothing to lose. It is read back when
    // drawn, and the restore counts just the other one.
    EXPECT_FALSE(released->isLost());
    EXPECT_EQ(cache->restoreLostTextures(), 1u);
    for (Texture* texture : {lost, released}) {
        beginFrame();
        m_renderer->submitQuad(quadFor(Rect(0, 0, 64, 64)), texture, nullptr, BlendFunc::disable());
        endFrame();
        // Four columns over 64 pixels are 16 wide each, so x = 2 lies in the first, opaque red
        // one.
        EXPECT_TRUE(colorNear(pixel(2, 2), {255, 0, 0, 255}));
    }
    EXPECT_TRUE(m_logged.empty());
}

}  // namespace
