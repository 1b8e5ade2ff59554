// Sprites: the quad they draw, where their pictures come from, and frame animation.
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include <memory>
#include <string>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderDriver.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Animation.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// Keeps the corners of every quad drawn.
class QuadRecorder : public NullRenderDriver {
public:
    // Each quad adds four vertices in drawing order, so quad n starts at index 4n.
    void draw(const DrawCommand& command) override {
        vertices.insert(vertices.end(), command.vertices, command.vertices + command.quadCount * 4);
    }
    std::vector<ClipVertex> vertices;
};

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogSink([this](const char*, LogPriority priority, const std::string& line) {
            if (priority >= LogPriority::Warn) {
                m_errors.push_back(line);
            }
        });
        // No picture is needed, but the size is: the texture coordinates expected below are worked
        // out from 64 x 32.
        m_texture = Texture::createStandIn(64, 32);
    }
    // The frame cache and the director are shared by the whole program, so frames and a running
    // scene would carry over into the next test. The sink captures this fixture and goes before it
    // is destroyed.
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeAllSpriteFrames();
        Director::getInstance()->reset();
        engine::setLogSink({});
    }
    static void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            Director::getInstance()->mainLoop(dt);
        }
    }

    RefPtr<Texture> m_texture;
    std::vector<std::string> m_errors;
};

TEST_F(SpriteTest, QuadCoversTheContentInWorldPointsWithTheTextureRect) {
    RefPtr<Sprite> sprite = Sprite::createWithTexture(m_texture.get(), Rect(16.f, 8.f, 32.f, 16.f));
    EXPECT_EQ(sprite->getContentSize(), Size(32.f, 16.f));
    EXPECT_EQ(sprite->getAnchorPoint(), Point(0.5f, 0.5f));
    sprite->setPosition(100.f, 50.f);
    sprite->setColor(Color3B{10, 20, 30});

    struct Case {
        const char* name;
        bool flipX, flipY;
        float u[4], v[4];  // bottom-left, bottom-right, top-left, top-right
    };
    // The rectangle runs from 16 to 48 of 64 across and from 8 to 24 of 32 down, so both
    // coordinates lie between 0.25 and 0.75. v grows downwards in the picture, which gives the
    // bottom corners 0.75 when upright. A flip swaps the coordinates and leaves the positions
    // alone.
    const Case cases[] = {
        {"upright", false, false, {0.25f, 0.75f, 0.25f, 0.75f}, {0.75f, 0.75f, 0.25f, 0.25f}},
        {"flipped across", true, false, {0.75f, 0.25f, 0.75f, 0.25f}, {0.75f, 0.75f, 0.25f, 0.25f}},
        {"flipped upside down",
         false,
         true,
         {0.25f, 0.75f, 0.25f, 0.75f},
         {0.25f, 0.25f, 0.75f, 0.75f}},
    };
    // The anchor is the centre, so the corners lie half the size, 16 and 8, either side of (100,
    // 50).
    const Point corners[4] = {{84.f, 42.f}, {116.f, 42.f}, {84.f, 58.f}, {116.f, 58.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        const Quad quad = sprite->buildQuad(sprite->getNodeToWorldTransform(), 100);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(quad.corners[i].position, corners[i]) << i;
            EXPECT_FLOAT_EQ(quad.corners[i].u, c.u[i]) << i;
            EXPECT_FLOAT_EQ(quad.corners[i].v, c.v[i]) << i;
            EXPECT_EQ(quad.corners[i].color, (Color4B{10, 20, 30, 100})) << i;
        }
    }

    // A quarter turn clockwise takes the offset (-16, -8) from the centre to (-8, 16), which puts
    // that corner at (92, 66). The flip left over from the last case does not matter, since only
    // the position is checked.
    sprite->setRotation(90.f);
    const Quad turned = sprite->buildQuad(sprite->getNodeToWorldTransform(), 255);
    EXPECT_EQ(turned.corners[0].position, Point(92.f, 66.f));  // bottom-left went to top-left
}

TEST_F(SpriteTest, DrawsThroughTheRendererWithTheCascadedOpacity) {
    auto driver = std::make_unique<QuadRecorder>();
    QuadRecorder* recorder = driver.get();
    Renderer renderer(std::move(driver));
    renderer.beginFrame(Rect(0.f, 0.f, 200.f, 100.f), Size(200.f, 100.f), Color4F{});

    const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                               255, 255, 255, 255, 255, 255, 255, 255};
    RefPtr<LayerColor> parent = LayerColor::create(Color4B{0, 255, 0, 255}, 200.f, 100.f);
    parent->setOpacity(128);
    // A colour layer keeps its opacity to itself unless told to pass it on.
    parent->setCascadeOpacityEnabled(true);
    // 2 x 2 points scaled by 50 about the centre at (100, 50), so it covers x 50 to 150 and the
    // full height of the frame.
    Sprite* sprite = Sprite::createWithTexture(Texture::createWithRGBAData(2, 2, white, true));
    sprite->setPosition(100.f, 50.f);
    sprite->setScale(50.f);
    parent->addChild(sprite);
    parent->visit(renderer, AffineTransform::identity(), 255);
    renderer.endFrame();

    // Two quads of four vertices: the parent's first, then the child's, so the sprite starts at
    // index 4.
    ASSERT_EQ(recorder->vertices.size(), 8u);
    const ClipVertex& layer = recorder->vertices[0];
    EXPECT_EQ(layer.g, 128);  // premultiplied green at half opacity
    EXPECT_EQ(layer.a, 128);
    // x runs from -1 to 1 across the 200 points, so 0 gives -1 and, at the top-right corner below,
    // 200 gives 1.
    EXPECT_EQ(layer.x, -1.f);
    EXPECT_EQ(recorder->vertices[3].x, 1.f);
    const ClipVertex& spriteCorner = recorder->vertices[4];
    EXPECT_EQ(spriteCorner.a, 128);
    EXPECT_EQ(spriteCorner.x, -0.5f);  // (50, 0) of 200 x 100
    EXPECT_EQ(spriteCorner.y, -1.f);
}

TEST_F(SpriteTest, CreatesFromAPictureFileOrStandsInForOneThatCannotBeLoaded) {
    TempFolder temp("sprite-test");
    const std::string folder = temp.path();
    const std::string path = folder + "/four-by-two.png";
    RefPtr<Image> image = Image::createWithRGBAData(4, 2, std::vector<uint8_t>(4 * 2 * 4, 200));
    ASSERT_TRUE(image->saveToFile(path, false));

    Sprite* sprite = Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(4.f, 2.f));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0.f, 0.f, 4.f, 2.f));
    EXPECT_FALSE(sprite->getTexture()->isStandIn());

    // A picture that cannot be loaded gives an empty stand-in, of the size the content's manifest
    // lists for it or else a square (never what the broken file claims), and one line each time
    // the file is first tried.
    const std::string contentRoot = FileUtils::getInstance()->getContentRoot();
    // The manifest is looked up under the content root and lists paths relative to it, so the root
    // moves to the test's folder until the cases are done.
    FileUtils::getInstance()->setContentRoot(folder);
    {
        std::FILE* manifest = std::fopen((folder + "/manifest.json").c_str(), "wb");
        // The 50 x 40 differs from anything in the file itself, so it shows where the size came
        // from. A size of 0 x 9 is no use, and garbage.png is expected as a square.
        std::fputs(R"({"files": [{"path": "cut PNG.png", "size": [37, 23]},
                                 {"path": "huge header.png", "size": [50, 40]},
                                 {"path": "garbage.png", "size": [0, 9]}]})",
                   manifest);
        std::fclose(manifest);
    }
    std::vector<uint8_t> png;
    ASSERT_TRUE(Image::createWithRGBAData(37, 23, std::vector<uint8_t>(37 * 23 * 4, 90))
                    ->encode(ImageFormat::PNG, true, png));
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(Image::createWithRGBAData(30, 12, std::vector<uint8_t>(30 * 12 * 4, 90))
                    ->encode(ImageFormat::JPEG, false, jpeg));
    // A PNG opens with an 8-byte signature and the 25-byte IHDR chunk, so 33 bytes give a header
    // with no picture data. Width sits at bytes 16 to 19 and height at 20 to 23, highest byte
    // first.
    std::vector<uint8_t> huge(png.begin(), png.begin() + 33);
    huge[16] = huge[17] = 0x7F;  // 2 billion wide
    // The whole picture, but its header says 16384 x 16384, the most allowed.
    std::vector<uint8_t> atLimit = png;
    // Bytes 00 00 40 00 make 0x4000, which is 16384. Decoding to four bytes a pixel would take 1
    // GiB, while the data that follows is still that of 37 x 23 pixels.
    atLimit[16] = atLimit[20] = 0;
    atLimit[17] = atLimit[21] = 0;
    atLimit[18] = atLimit[22] = 0x40;
    atLimit[19] = atLimit[23] = 0;
    const int side = TextureCache::kStandInSide;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;  // empty: nothing written
        Size size;
    };
    // Sizes other than the square come from the manifest. The cut JPEG is not listed there, so it
    // gets the square although the picture was 30 x 12.
    const std::vector<Case> cases = {
        {"missing", {}, Size(side, side)},
        {"garbage", std::vector<uint8_t>(500, 0x5A), Size(side, side)},
        {"empty", {0}, Size(side, side)},
        {"cut PNG", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2), Size(37, 23)},
        {"cut JPEG", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2),
         Size(side, side)},
        {"huge header", huge, Size(50, 40)},
        {"header at the limit", atLimit, Size(side, side)},
        {"folder", {}, Size(side, side)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder + "/" + c.name + ".png";
        if (std::string(c.name) == "folder") {
            ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);
        } else if (std::string(c.name) == "empty") {
            std::fclose(std::fopen(file.c_str(), "wb"));
        } else if (!c.bytes.empty()) {
            std::FILE* out = std::fopen(file.c_str(), "wb");
            std::fwrite(c.bytes.data(), 1, c.bytes.size(), out);
            std::fclose(out);
        }
        m_errors.clear();
        Sprite* standIn = Sprite::create(file);
        ASSERT_NE(standIn, nullptr);
        EXPECT_TRUE(standIn->getTexture()->isStandIn());
        EXPECT_EQ(standIn->getContentSize(), c.size);
        EXPECT_EQ(TextureCache::getInstance()->addImage(file), nullptr);
        EXPECT_FALSE(m_errors.empty());
        m_errors.clear();
        EXPECT_EQ(Sprite::create(file)->getTexture(), standIn->getTexture());
        EXPECT_TRUE(m_errors.empty());  // the stand-in is kept, not tried again
    }
    EXPECT_EQ(Sprite::create(""), nullptr);
    FileUtils::getInstance()->setContentRoot(contentRoot);

    // Changing to a missing picture keeps the one shown.
    sprite->setTexture(folder + "/missing.png");
    EXPECT_EQ(sprite->getContentSize(), Size(4.f, 2.f));
    // The cache outlives the test, while the files behind its entries go with the temporary
    // folder.
    TextureCache::getInstance()->removeAllTextures();
}

TEST_F(SpriteTest, FramesComeFromTheCacheByName) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFrame(m_texture.get(), Rect(0.f, 0.f, 10.f, 12.f), "ball.png");
    Sprite* sprite = Sprite::createWithSpriteFrameName("ball.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(10.f, 12.f));
    EXPECT_TRUE(sprite->isFrameDisplayed(cache->getSpriteFrameByName("ball.png")));

    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_EQ(m_errors.size(), 1u);
}

TEST_F(SpriteTest, AnimateKeepsTheLastFrameUnlessTheAnimationRestoresTheOriginal) {
    Director::getInstance()->runWithScene(Scene::create());
    std::vector<RefPtr<SpriteFrame>> held;
    std::vector<SpriteFrame*> pictures;
    for (int i = 0; i < 3; ++i) {
        // Frame i starts at x = 10i, so the sprite's texture rectangle tells which frame is shown;
        // the original at x = 50 matches none of them.
        held.emplace_back(
            SpriteFrame::createWithTexture(m_texture.get(), Rect(i * 10.f, 0.f, 10.f, 10.f)));
        pictures.push_back(held.back().get());
    }
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restoring" : "keeping the last frame");
        Sprite* sprite = Sprite::createWithTexture(m_texture.get(), Rect(50.f, 0.f, 5.f, 5.f));
        Director::getInstance()->getRunningScene()->addChild(sprite);
        Animation* animation = Animation::create(pictures, 0.25f);
        animation->setRestoreOriginalFrame(restore);
        EXPECT_FLOAT_EQ(animation->getDuration(), 0.75f);
        int endedWithFrame = -1;
        // The callback follows the animation in the sequence, so it sees the picture as the
        // animation left it. Its references to locals hold because the four steps below, 0.8 s in
        // all, outlast the 0.75 s animation.
        sprite->runAction(Sequence::create(Animate::create(animation), CallFunc::create([&] {
                                               endedWithFrame = static_cast<int>(
                                                   sprite->getTextureRect().origin.x / 10.f);
                                           })));
        std::vector<float> shown;
        for (int i = 0; i < 4; ++i) {
            frames(1, 0.2f);
            shown.push_back(sprite->getTextureRect().origin.x);
        }
        // 0.2 s: first frame; 0.4 s: second; 0.6 s: third; 0.8 s: done.
        EXPECT_EQ(shown[0], 0.f);
        EXPECT_EQ(shown[1], 10.f);
        EXPECT_EQ(shown[2], 20.f);
        EXPECT_EQ(shown[3], restore ? 50.f : 20.f);
        // 50 / 10 = 5 is the original and 20 / 10 = 2 the third frame, so the restoring is done
        // before the next action starts.
        EXPECT_EQ(endedWithFrame, restore ? 5 : 2);
    }
}

TEST_F(SpriteTest, ReversedAnimationPlaysTheFramesBackwards) {
    Director::getInstance()->runWithScene(Scene::create());
    Sprite* sprite = Sprite::createWithTexture(m_texture.get());
    Director::getInstance()->getRunningScene()->addChild(sprite);
    Animation* animation = Animation::create();
    for (int i = 0; i < 3; ++i) {
        animation->addSpriteFrame(
            SpriteFrame::createWithTexture(m_texture.get(), Rect(i * 10.f, 0.f, 10.f, 10.f)));
    }
    animation->setDelayPerUnit(0.1f);
    sprite->runAction(Animate::create(animation)->reverse());
    // At 0.05 s the reversed run is still in its first frame, the one added last, at x = 20. Ten
    // more steps bring it to 0.55 s, past the 0.3 s of three frames, where it rests on the one
    // added first.
    frames(1, 0.05f);
    EXPECT_EQ(sprite->getTextureRect().origin.x, 20.f);
    frames(10, 0.05f);
    EXPECT_EQ(sprite->getTextureRect().origin.x, 0.f);
}

TEST_F(SpriteTest, AnimateOnANodeThatIsNotASpriteDoesNothingButSayItCannot) {
    Director::getInstance()->runWithScene(Scene::create());
    Node* node = Node::create();
    Director::getInstance()->getRunningScene()->addChild(node);
    Animation* animation = Animation::create();
    animation->addSpriteFrame(SpriteFrame::createWithTexture(m_texture.get(), Rect()));
    animation->setDelayPerUnit(0.1f);
    node->runAction(Animate::create(animation));
    frames(3, 0.1f);
    // One line for three steps, so the fault is not reported again each frame.
    EXPECT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
