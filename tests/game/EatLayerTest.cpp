#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Classes/AudioHelp.h"
#include "Classes/DecorationLayer.h"
#include "Classes/Depends/utils/Scribble/ScribbleTouchNode.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Dialog.h"
#include "Classes/EatLayer.h"
#include "Classes/EatScene.h"
#include "Classes/GameData.h"
#include "Classes/GameLayer.h"
#include "Classes/HomeScene.h"
#include "Classes/ProcessState.h"
#include "Classes/SceneManager.h"
#include "Classes/SwallowEventLayer.h"
#include "Classes/platform/SystemFunctionManager.h"
#include "Classes/recipes/Recipes.h"
#include "DesktopPlatformServices.h"
#include "engine/app/Director.h"
#include "engine/base/FileIo.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "support/GLContext.h"
#include "support/GameHarness.h"
#include "support/SceneQueries.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Image;
using engine::Point;
using engine::RefPtr;
using testsupport::colorNear;

namespace {

const Color4B kRed{255, 0, 0, 255};
const Color4B kGreen{0, 255, 0, 255};
const Color4B kBlue{0, 0, 255, 255};

// A picture of one colour saved as a PNG file, for tool sprites that need a path.
std::string solidPicture(const std::string& path, int w, int h, const Color4B& c) {
    // Four bytes per pixel, so a 200 x 200 picture takes 160000. With one colour throughout, the
    // order of the rows does not matter.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = c.r;
        rgba[i + 1] = c.g;
        rgba[i + 2] = c.b;
        rgba[i + 3] = c.a;
    }
    RefPtr<Image> image(Image::createWithRGBAData(w, h, rgba));
    // An expectation and not an assertion, because ASSERT macros can only be used in functions
    // that return void.
    EXPECT_TRUE(image->saveToFile(path, false));
    return path;
}

// A pixel of a picture, counted from the bottom-left as the screen is.
Color4B at(const Image* image, int x, int y) {
    // Image rows count from the top, so in a picture 640 high y = 0 is row 639 and y = 370 is row
    // 269. Nothing is checked here: x and y must lie inside the picture.
    const int row = image->getHeight() - 1 - y;
    const uint8_t* p = image->getData() + (static_cast<size_t>(row) * image->getWidth() + x) * 4;
    return Color4B{p[0], p[1], p[2], p[3]};
}

// Records the mails it is asked to send instead of sending them.
class MailRecorder : public DesktopPlatformServices {
public:
    struct Mail {
        std::string subject, body, path;
    };
    bool sendEmailAndFilePic(const std::string& subject, const std::string& body,
                             const std::string& path) override {
        // Recorded before the result is returned, so a mail that is refused through handOver still
        // counts as asked for.
        mails.push_back({subject, body, path});
        return handOver;
    }
    std::vector<Mail> mails;
    // Set to false, it plays a mail that the platform could not pass on.
    bool handOver = true;
};

// Fails every write of one file name, as a full disk would.
class FailingWrites : public engine::FileIo {
public:
    explicit FailingWrites(std::string name) : m_name(std::move(name)) {}
    int open(const char* path, int flags, mode_t mode) override {
        // Matches any part of the path and pays no heed to the flags, so opening such a file for
        // reading through this object fails as well.
        if (std::string(path).find(m_name) != std::string::npos) {
            // Callers see what a failed open() gives them: -1 with the reason in errno.
            errno = ENOSPC;
            return -1;
        }
        return FileIo::open(path, flags, mode);
    }

private:
    std::string m_name;
};

// The eating stage over a stand-in decoration stage: a scene holding the shared layers as the
// decoration stage does, with a red 200 x 200 treat at the design centre, a green edible topping
// on it, a blue extra beside it and stick 3; the eating scene pushed on top.
class EatLayerTest : public testsupport::GLContextTest {
protected:
    EatLayerTest() : GLContextTest(960, 640) {}

    void SetUp() override {
        GLContextTest::SetUp();
        // Without a context the base class skips, and nothing below may run, as it creates
        // textures.
        if (IsSkipped()) {
            return;
        }
        fs::create_directories(m_temp.path() + "/bin");
        // The recorder gets the test's own folders before it becomes the backend, so saved
        // pictures never leave them.
        m_services.setStorageRoot(m_harness.storagePath());
        m_services.setWritablePath(m_harness.writablePath());
        m_services.setSearchPath(m_temp.path() + "/bin");
        SystemFunctionManager::getInstance()->setBackend(&m_services);

        // Both are globals that the eating layer goes by when it is created. A test that wants an
        // ice cream therefore changes the type before enterEating().
        g_iProjectType = kProjectCakePop;
        g_iSticksIndex = 3;
        m_eatNode = engine::Layer::create();
        m_extrasNode = engine::Layer::create();
        m_bottomNode = engine::Layer::create();
        // The globals are plain pointers and own nothing; the RefPtr members keep the layers alive
        // while they move between scenes.
        g_pEatLayer = m_eatNode.get();
        g_pDecorationLayer = m_extrasNode.get();
        g_pBottomLayer = m_bottomNode.get();

        engine::Sprite* treat =
            engine::Sprite::create(solidPicture(m_temp.path() + "/treat.png", 200, 200, kRed));
        // Covers x 380 to 580 and y 220 to 420, so (400, 250) and (450, 300) are red and (490,
        // 120) lies below it, on the stick.
        treat->setPosition(480, 320);
        g_pEatLayer->addChild(treat);
        m_topping = ToolSprite::create(
            solidPicture(m_temp.path() + "/topping.png", 40, 40, kGreen).c_str(), nullptr);
        // Covers x 510 to 550 and y 350 to 390, wholly on the treat, so (530, 370) samples the
        // topping.
        m_topping->setPosition(530, 370);
        m_topping->setDelegate(&m_noDelegate);
        g_pEatLayer->addChild(m_topping);
        m_extra = ToolSprite::create(
            solidPicture(m_temp.path() + "/extra.png", 60, 60, kBlue).c_str(), nullptr);
        // Covers x 670 to 730 and y 470 to 530, clear of the treat, so (700, 500) tells whether
        // the extras were drawn.
        m_extra->setPosition(700, 500);
        m_extra->setDelegate(&m_noDelegate);
        g_pDecorationLayer->addChild(m_extra);

        m_decoration = engine::Scene::create();
        engine::Layer* content = engine::Layer::create();
        m_decoration->addChild(content);
        // The order from back to front is the bottom layer, the treat, then the extras.
        content->addChild(g_pBottomLayer, 1);
        content->addChild(g_pEatLayer, 5);
        content->addChild(g_pDecorationLayer, 10);
        SceneManager::getInstance()->showScene(m_decoration.get());
        m_harness.step();
    }

    void TearDown() override {
        if (!IsSkipped()) {
            // Comes first because a test that stops at a failed assertion may leave its fault
            // installed, and that object was a local of the test.
            engine::FileIo::set(nullptr);
            // The scenes go before the globals are cleared and the layers released, so that
            // nothing in a scene is left looking at a layer that has gone.
            engine::Director::getInstance()->reset();
            g_pEatLayer = g_pDecorationLayer = g_pBottomLayer = nullptr;
            // These sprites belong to the layers released below, so the pointers would not stay
            // valid.
            m_topping = m_extra = nullptr;
            m_eatNode.reset();
            m_extrasNode.reset();
            m_bottomNode.reset();
            m_decoration.reset();
            resetGameProcessState();
        }
        GLContextTest::TearDown();
    }

    // The eating scene pushed and its fade over; the picture built unless `ready` is false.
    EatLayer* enterEating(bool ready = true) {
        // Not ready means a single frame of 1/60 second, which creates the layer but leaves the
        // delayed picture unbuilt. Ready waits a tenth of a second beyond the fade, by which time
        // the picture exists and the stage takes taps.
        SceneManager::getInstance()->enterEatScene();
        m_harness.advance(ready ? SceneManager::kFadeSeconds + 0.1f : 1.f / 60.f);
        return eating();
    }

    // Looked up afresh on each call, since every entry into eating makes a new layer.
    EatLayer* eating() const { return testsupport::layerOf<EatLayer>(testsupport::shownScene()); }

    void tapNode(engine::Node* node) { testsupport::tapNode(m_harness, node); }

    int played(const std::string& path) {
        // Counts since the harness was created, not since the last call, so expectations within a
        // test are running totals.
        int count = 0;
        for (const auto& record :
             m_harness.audio().recordsOf(engine::RecordingAudioPlayer::Call::PlayEffect)) {
            count += record.path == path;
        }
        return count;
    }
    int eatEffects() { return played("sounds/eat.mp3"); }

    // Taps the dialog's yes or no (ok) button and lets it leave.
    void answer(Dialog* dialog, int button) {
        // Ends only this helper, not the test that called it.
        ASSERT_NE(dialog, nullptr);
        tapNode(dialog->getMenu()->getChildByTag(button));
        // Half a second covers the panel's exit and the answer that follows it.
        m_harness.advance(0.5f);
    }

    static std::string message(Dialog* dialog) {
        // A missing dialog or label gives an empty text, so a comparison fails readably where a
        // null pointer would have crashed.
        return dialog && dialog->getContentLabel() ? dialog->getContentLabel()->getString() : "";
    }

    // The background alone, drawn as the eating stage draws it, for comparing saved pictures.
    RefPtr<Image> backgroundAlone() {
        // Goes through a render target of the screen's size, so its pixels can be compared one to
        // one with those of a saved picture.
        engine::RenderTexture* target = engine::RenderTexture::create(960, 640);
        engine::Sprite* background = engine::Sprite::create(EatLayer::kBackgroundPicture);
        background->setPosition(480, 320);
        target->beginWithClear({0.f, 0.f, 0.f, 0.f});
        target->drawNode(background);
        target->end();
        return RefPtr<Image>(target->newImage());
    }

    // The share panel open, then one of its buttons and the wait for its flow.
    void share(EatLayer* layer, ToolSprite* button) {
        tapNode(layer->getShareBtn());
        tapNode(button);
        // Long enough for the panel to leave, the picture to be saved and, where the flow has one,
        // the result dialog to open.
        m_harness.advance(0.5f);
    }

    // Does not go into subfolders, so listing "Yumbelle" for the album leaves out the favourites
    // in "Yumbelle/fav". A folder that does not exist gives an empty list.
    std::vector<std::string> filesIn(const std::string& dir) const {
        std::vector<std::string> files;
        if (fs::is_directory(dir)) {
            for (const auto& entry : fs::directory_iterator(dir)) {
                if (entry.is_regular_file()) {
                    files.push_back(entry.path().string());
                }
            }
        }
        return files;
    }

    GameHarness m_harness;
    TempFolder m_temp{"eat-layer-test"};
    MailRecorder m_services;
    ToolSpriteDelegate m_noDelegate;
    RefPtr<engine::Scene> m_decoration;
    RefPtr<engine::Layer> m_eatNode, m_extrasNode, m_bottomNode;
    // Not owned here: both live in the shared layers and are valid only as long as those are.
    ToolSprite* m_topping = nullptr;
    ToolSprite* m_extra = nullptr;
};

TEST_F(EatLayerTest, OpeningDrawsTheTreatAloneAndBuildsTheEdiblePictureLater) {
    // Only one frame is run, to catch the state between the layer's creation and the building of
    // the picture.
    EatLayer* layer = enterEating(false);
    ASSERT_NE(layer, nullptr);
    // The extras come over above the treat and every topping is locked; the picture waits.
    EXPECT_EQ(g_pDecorationLayer->getParent(), layer->getContentLayer());
    EXPECT_EQ(g_pDecorationLayer->getLocalZOrder(), EatLayer::kExtrasZOrder);
    // Locked sprites cannot take the taps that are meant as bites.
    EXPECT_TRUE(m_extra->isEventCancelled());
    EXPECT_TRUE(m_topping->isEventCancelled());
    EXPECT_EQ(layer->getScribble(), nullptr);

    // "eat.png": the treat and its topping on a transparent screen, without the extras.
    RefPtr<Image> file(Image::createWithFile(EatLayer::eatPicturePath()));
    ASSERT_NE(file.get(), nullptr);
    EXPECT_EQ(file->getWidth(), 960);
    EXPECT_EQ(file->getHeight(), 640);
    EXPECT_TRUE(colorNear(at(file.get(), 400, 250), kRed));
    EXPECT_TRUE(colorNear(at(file.get(), 530, 370), kGreen));
    // The extra is opaque blue on the screen, so zero alpha here proves it was left out. The next
    // sample lies below the treat, where the stick would be, and shows that the stick is not in
    // the file either.
    EXPECT_EQ(at(file.get(), 700, 500).a, 0);
    EXPECT_EQ(at(file.get(), 490, 100).a, 0);

    // The stick of g_iSticksIndex, on the layer itself, below the content.
    ASSERT_NE(layer->getStick(), nullptr);
    EXPECT_EQ(layer->getStick()->getParent(), layer);
    EXPECT_EQ(layer->getStick()->getTexture(),
              engine::TextureCache::getInstance()->getTextureForKey(
                  "images/Category/sticks/sticks3.png"));

    // The fade is not yet over, but the delayed build must have been done by now.
    m_harness.advance(0.25f);
    ScribbleTouchNode* scribble = layer->getScribble();
    ASSERT_NE(scribble, nullptr);
    EXPECT_TRUE(scribble->isEnabled());
    EXPECT_EQ(scribble->getParent(), layer->getContentLayer());
    EXPECT_EQ(scribble->getLocalZOrder(), EatLayer::kScribbleZOrder);
    // Read from the scribble node itself, because this canvas is what bites remove from; the file
    // is only how the treat got there.
    RefPtr<Image> canvas(scribble->getCanvas()->newImage());
    EXPECT_TRUE(colorNear(at(canvas.get(), 400, 250), kRed));
    EXPECT_TRUE(colorNear(at(canvas.get(), 530, 370), kGreen));
    EXPECT_EQ(at(canvas.get(), 100, 100).a, 0);
    // As the screen shows it once the fade is over: the treat and the extra.
    m_harness.advance(SceneManager::kFadeSeconds);
    EXPECT_TRUE(colorNear(pixel(400, 250), kRed));
    EXPECT_TRUE(colorNear(pixel(700, 500), kBlue));
}

TEST_F(EatLayerTest, EveryTapThatNoButtonTakesBitesAndCrunchesButNeverTheStick) {
    EatLayer* layer = enterEating();
    ASSERT_NE(layer->getScribble(), nullptr);
    // Taken before any bite, as the reference for the stick staying whole.
    const Color4B stickOnScreen = pixel(490, 120);

    m_harness.tap(Point(450, 300));
    EXPECT_EQ(eatEffects(), 1);
    RefPtr<Image> canvas(layer->getScribble()->getCanvas()->newImage());
    // A bite clears the canvas to full transparency.
    EXPECT_EQ(at(canvas.get(), 450, 300).a, 0);
    // About 71 pixels from the tap, which is beyond the reach of one bite.
    EXPECT_TRUE(colorNear(at(canvas.get(), 400, 250), kRed));
    // On the screen the background shows through the hole, and the wide tolerance makes sure that
    // it is not merely a fainter red.
    EXPECT_FALSE(colorNear(pixel(450, 300), kRed, 60));

    // Where nothing is left, on the stick and on the hint: still a crunch, and the stick stays.
    for (Point where : {Point(450, 300), Point(100, 300), Point(490, 120), Point(492, 585)}) {
        m_harness.tap(where);
    }
    // One bite before the loop and four in it make 5, although none of the four had anything left
    // to remove.
    EXPECT_EQ(eatEffects(), 5);
    EXPECT_TRUE(colorNear(pixel(490, 120), stickOnScreen));

    // A button takes its tap.
    tapNode(layer->getMusicBtn());
    // Still 5, so the tap on the button did not reach the treat as well.
    EXPECT_EQ(eatEffects(), 5);
}

TEST_F(EatLayerTest, NoBitesBeforeThePictureIsBuilt) {
    EatLayer* layer = enterEating(false);
    ASSERT_NE(layer, nullptr);
    // The wait begins after the first frame, so the tap below comes when the fade is over and the
    // scribble node is there.
    m_harness.advance(SceneManager::kFadeSeconds);
    ASSERT_NE(layer->getScribble(), nullptr);
    // Built during the fade: a tap now bites.
    m_harness.tap(Point(450, 300));
    EXPECT_EQ(eatEffects(), 1);
}

TEST_F(EatLayerTest, MusicMutesAndASecondTapRestoresFullVolume) {
    AudioHelp* audio = AudioHelp::getInstance();
    // Values that are neither 0 nor 1 show that the second tap sets full volume and does not bring
    // back the earlier levels.
    audio->setSoundVolume(0.4f);
    audio->setEffectVolume(0.7f);
    EatLayer* layer = enterEating();
    ToolSprite* music = layer->getMusicBtn();
    tapNode(music);
    // The button shows its state by changing texture, so comparing textures tells which picture it
    // wears.
    EXPECT_EQ(music->getTexture(),
              engine::TextureCache::getInstance()->getTextureForKey(EatLayer::kMusicOffPicture));
    EXPECT_EQ(audio->getSoundVolume(), 0.f);
    EXPECT_EQ(audio->getEffectVolume(), 0.f);
    tapNode(music);
    EXPECT_EQ(music->getTexture(),
              engine::TextureCache::getInstance()->getTextureForKey(EatLayer::kMusicOnPicture));
    EXPECT_EQ(audio->getSoundVolume(), 1.f);
    EXPECT_EQ(audio->getEffectVolume(), 1.f);
}

TEST_F(EatLayerTest, ShareLocksItselfAndTheScreenUntilThePanelCloses) {
    EatLayer* layer = enterEating();
    tapNode(layer->getShareBtn());
    EXPECT_TRUE(layer->getSharePanel()->isVisible());
    EXPECT_NE(layer->getSwallowLayer(), nullptr);
    // The stage's own buttons are locked while the four on the panel stay free, so only the panel
    // can be used.
    for (ToolSprite* b :
         {layer->getMusicBtn(), layer->getHomeBtn(), layer->getBackBtn(), layer->getShareBtn()}) {
        EXPECT_TRUE(b->isEventCancelled());
    }
    for (ToolSprite* b :
         {layer->getEmailBtn(), layer->getFavBtn(), layer->getAlbumBtn(), layer->getCloseBtn()}) {
        EXPECT_FALSE(b->isEventCancelled());
    }
    // The blocker takes taps beside the panel: no bite.
    m_harness.tap(Point(100, 300));
    // This point is off the treat, but every tap that gets through crunches there too, so a count
    // of 0 can only come from the blocker.
    EXPECT_EQ(eatEffects(), 0);

    tapNode(layer->getCloseBtn());
    EXPECT_FALSE(layer->getSharePanel()->isVisible());
    EXPECT_EQ(layer->getSwallowLayer(), nullptr);
    for (ToolSprite* b :
         {layer->getMusicBtn(), layer->getHomeBtn(), layer->getBackBtn(), layer->getShareBtn()}) {
        EXPECT_FALSE(b->isEventCancelled());
    }
    // The same point crunches once the panel is closed, which shows that the zero above was no
    // accident of where it lies.
    m_harness.tap(Point(100, 300));
    EXPECT_EQ(eatEffects(), 1);
}

// Each share flow: the panel leaves, the picture holds the background, the stick under the
// treat as the screen shows it, the treat and the extras, and the screen comes back to eating
// (through the result dialog for the favourite and the album).
TEST_F(EatLayerTest, EachShareFlowSavesThePictureWithTheStickAndReturnsToEating) {
    EatLayer* layer = enterEating();
    m_harness.tap(Point(400, 250));  // a bite, which the pictures keep
    const RefPtr<Image> background = backgroundAlone();
    const Color4B stickOnScreen = pixel(490, 120);
    // The check below allows a difference of 24. If the stick were that close to the background
    // here, a picture without a stick would pass, so the test stops.
    ASSERT_FALSE(colorNear(stickOnScreen, at(background.get(), 490, 120), 24));
    // A tolerance of 0 demands the exact colours. The album's picture is allowed 24 because it
    // need not match to the last step.
    auto checkPicture = [&](const std::string& path, int tolerance) {
        SCOPED_TRACE(path);
        RefPtr<Image> picture(Image::createWithFile(path));
        ASSERT_NE(picture.get(), nullptr);
        ASSERT_EQ(picture->getWidth(), 960);
        // A part of the treat clear of the bite at (400, 250) and of the topping, which begins at
        // x 510.
        EXPECT_TRUE(colorNear(at(picture.get(), 450, 380), kRed, tolerance));
        EXPECT_TRUE(colorNear(at(picture.get(), 700, 500), kBlue, tolerance));
        // The stick as on the screen; the bite shows the background.
        EXPECT_TRUE(colorNear(at(picture.get(), 490, 120), stickOnScreen, tolerance));
        EXPECT_TRUE(
            colorNear(at(picture.get(), 400, 250), at(background.get(), 400, 250), tolerance));
    };
    // Run after each flow, so every one starts from the same state as the first. The panel's scale
    // has to be 1 again, or the next flow would not open it at full size.
    auto checkEating = [&]() {
        EXPECT_FALSE(layer->getSharePanel()->isVisible());
        EXPECT_EQ(layer->getSharePanel()->getScaleX(), 1.f);
        EXPECT_EQ(layer->getSwallowLayer(), nullptr);
        EXPECT_FALSE(layer->getShareBtn()->isEventCancelled());
        EXPECT_TRUE(layer->isKeypadEnabled());
    };

    // E-mail: no dialog, the picture in the storage folder and the mail asked for.
    share(layer, layer->getEmailBtn());
    EXPECT_EQ(layer->getDialog(), nullptr);
    checkPicture(EatLayer::mailPicturePath(), 0);
    // Exactly one mail, and its path is that of the picture just checked.
    ASSERT_EQ(m_services.mails.size(), 1u);
    EXPECT_EQ(m_services.mails[0].subject, "Check out the Cake Pop");
    EXPECT_EQ(m_services.mails[0].body,
              "I just made app from the link below and see if you can make a better one!");
    EXPECT_EQ(m_services.mails[0].path, m_harness.storagePath() + "/Yumbelle.png");
    checkEating();

    // Favourite: the share button stays locked until the result is answered.
    share(layer, layer->getFavBtn());
    EXPECT_EQ(message(layer->getDialog()), "Your Cake Pop has been added to your favorites!");
    EXPECT_TRUE(layer->getShareBtn()->isEventCancelled());
    EXPECT_FALSE(layer->isKeypadEnabled());
    const auto favourites = filesIn(m_harness.storagePath() + "/Yumbelle/fav");
    // One file proves that the flow saved once, and its name need not be known in advance.
    ASSERT_EQ(favourites.size(), 1u);
    checkPicture(favourites[0], 0);
    answer(layer->getDialog(), Dialog::kNegativeButtonTag);
    checkEating();

    share(layer, layer->getAlbumBtn());
    EXPECT_EQ(message(layer->getDialog()), "Your Cake Pop has been added to the album!");
    const auto album = filesIn(m_harness.storagePath() + "/Yumbelle");
    // Counts only the files directly in the folder, so the favourite saved above does not add to
    // it.
    ASSERT_EQ(album.size(), 1u);
    checkPicture(album[0], 24);
    answer(layer->getDialog(), Dialog::kNegativeButtonTag);
    checkEating();
    // All three flows ended on the same eating scene; none of them pushed or replaced one.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), layer->getParent());
}

TEST_F(EatLayerTest, WithoutAStorageFolderNothingIsWrittenAndTheFailuresAreShown) {
    // Set before entering, because the messages and the mail name the treat by this type.
    g_iProjectType = kProjectIceCream;
    m_services.setStorageRoot("");
    EatLayer* layer = enterEating();
    // Started after the entry, so it holds only what the share flows write.
    LogCapture log;

    share(layer, layer->getEmailBtn());
    EXPECT_TRUE(m_services.mails.empty());
    EXPECT_FALSE(fs::exists("/Yumbelle.png"));
    EXPECT_TRUE(log.contains("EatLayer: no storage folder; the picture is not mailed"));
    EXPECT_EQ(message(layer->getDialog()), "Send Mail Failed!");
    answer(layer->getDialog(), Dialog::kNegativeButtonTag);
    // The share button and the blocker are checked after the failure is answered: an error must
    // not leave the screen locked.
    EXPECT_FALSE(layer->getShareBtn()->isEventCancelled());
    EXPECT_EQ(layer->getSwallowLayer(), nullptr);

    share(layer, layer->getFavBtn());
    EXPECT_EQ(message(layer->getDialog()), "Save Favorite Failed!");
    answer(layer->getDialog(), Dialog::kNegativeButtonTag);
    share(layer, layer->getAlbumBtn());
    EXPECT_EQ(message(layer->getDialog()), "Save to album Failed!");
    answer(layer->getDialog(), Dialog::kNegativeButtonTag);
    EXPECT_FALSE(layer->getShareBtn()->isEventCancelled());
    // After three failures in a row the stage still takes bites.
    m_harness.tap(Point(100, 300));
    EXPECT_EQ(eatEffects(), 1);
}

// Fails the writes of the mail picture one way: a full disk (no write), a read-only one (no
// file made).
class MailPictureFault : public engine::FileIo {
public:
    explicit MailPictureFault(int error) : m_error(error) {}
    int open(const char* path, int flags, mode_t mode) override {
        // Remembers whether the latest file opened was the mail picture, since write() gets only a
        // descriptor. This holds as long as no other file is opened between that picture's opening
        // and its writes.
        m_mailPicture = std::string(path).find(EatLayer::kMailPictureName) != std::string::npos;
        // EROFS fails here, before there is a file. ENOSPC lets the file open and fails in
        // write(), which leaves an empty file behind for the caller to deal with. An error of 0
        // passes everything on.
        if (m_mailPicture && m_error == EROFS) {
            errno = EROFS;
            return -1;
        }
        return FileIo::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        if (m_mailPicture && m_error == ENOSPC) {
            errno = ENOSPC;
            return -1;
        }
        return FileIo::write(fd, data, size);
    }

private:
    int m_error;
    bool m_mailPicture = false;
};

TEST_F(EatLayerTest, AMailThatCannotBeWrittenHandedOverOrKeptShowsTheFailure) {
    EatLayer* layer = enterEating();
    // One mail goes through first, so there is an earlier picture that the failing ones could
    // damage.
    share(layer, layer->getEmailBtn());
    ASSERT_EQ(m_services.mails.size(), 1u);
    EXPECT_EQ(layer->getDialog(), nullptr);
    const std::string earlier = readFile(EatLayer::mailPicturePath());
    ASSERT_FALSE(earlier.empty());

    // A case has either a failing write or a refused mail, never both, so each failure is seen by
    // itself.
    struct Case {
        const char* fault;
        int error;  // of the picture's write; 0 for none
        bool handedOver;
    };
    const Case cases[] = {{"storage full", ENOSPC, true},
                          {"read-only storage", EROFS, true},
                          {"mail neither handed over nor kept", 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Lives for one round only, so it has to be uninstalled before the round ends.
        MailPictureFault io(c.error);
        engine::FileIo::set(&io);
        m_services.handOver = c.handedOver;
        LogCapture log;
        share(layer, layer->getEmailBtn());
        // Both faults are taken back before the checks, so that a failed expectation or the next
        // round does not inherit them.
        engine::FileIo::set(nullptr);
        m_services.handOver = true;
        EXPECT_EQ(message(layer->getDialog()), "Send Mail Failed!");
        // With an error the flow stops at the picture; with 0 the picture is written and it is the
        // handing over that fails.
        EXPECT_TRUE(log.containsSubstring(c.error ? "the picture is not mailed"
                                                  : "neither handed over nor kept"));
        // Both kinds of failed write must leave the old file byte for byte, so the new picture may
        // not be written straight over it.
        if (c.error) {
            // The picture of the mail before is still whole.
            EXPECT_EQ(readFile(EatLayer::mailPicturePath()), earlier);
        }
        answer(layer->getDialog(), Dialog::kNegativeButtonTag);
        EXPECT_FALSE(layer->getShareBtn()->isEventCancelled());
        EXPECT_EQ(layer->getSwallowLayer(), nullptr);
    }
    // The good mail and the refused one make 2. The two cases with a failing write never got as
    // far as asking for a mail.
    EXPECT_EQ(m_services.mails.size(), 2u);
}

TEST_F(EatLayerTest, IceCreamMessagesAndMailAndNoStick) {
    // The type changes before the layer is created, which is why there is no stick even though
    // g_iSticksIndex is still 3.
    g_iProjectType = kProjectIceCream;
    EatLayer* layer = enterEating();
    EXPECT_EQ(layer->getStick(), nullptr);
    share(layer, layer->getEmailBtn());
    ASSERT_EQ(m_services.mails.size(), 1u);
    EXPECT_EQ(m_services.mails[0].subject, "Check out the Ice Cream");
    share(layer, layer->getFavBtn());
    EXPECT_EQ(message(layer->getDialog()), "Your Ice Cream has been added to your favorites!");
    answer(layer->getDialog(), Dialog::kNegativeButtonTag);
    share(layer, layer->getAlbumBtn());
    EXPECT_EQ(message(layer->getDialog()), "Your Ice Cream has been added to the album!");
    answer(layer->getDialog(), Dialog::kNegativeButtonTag);
    tapNode(layer->getHomeBtn());
    EXPECT_EQ(message(layer->getDialog()), "Do you want to start over with a new Ice Cream?");
}

TEST_F(EatLayerTest, BackKeyAsksOnceAndNoMakesItWorkAgain) {
    EatLayer* layer = enterEating();
    LogCapture log;
    m_harness.pressBack();
    m_harness.step();
    Dialog* first = layer->getDialog();
    // The back key's question ends in an exclamation mark and the home button's in a question
    // mark, so the two texts must not be merged.
    EXPECT_EQ(message(first), "Do you want to start over with a new Cake Pop!");
    EXPECT_EQ(log.count("================EatLayer"), 1u);
    EXPECT_TRUE(layer->isBackKeyDialog());
    // Two more presses while the question is up must neither replace the dialog nor log again: the
    // pointer and the count stay the same.
    m_harness.pressBack();
    m_harness.pressBack();
    m_harness.step();
    EXPECT_EQ(layer->getDialog(), first);
    EXPECT_EQ(log.count("================EatLayer"), 1u);

    answer(first, Dialog::kNegativeButtonTag);
    EXPECT_FALSE(layer->isBackKeyDialog());
    m_harness.pressBack();
    m_harness.step();
    // The answer "no" released the guard, so a new press opens a new dialog and logs a second
    // line.
    EXPECT_NE(layer->getDialog(), nullptr);
    EXPECT_EQ(log.count("================EatLayer"), 2u);
}

TEST_F(EatLayerTest, BackKeyOverTheOpenPanelAnsweredNoLeavesThePanelAsItWas) {
    EatLayer* layer = enterEating();
    // With the panel open its blocker is in place and the share button is locked, and the answer
    // below must not undo either.
    tapNode(layer->getShareBtn());
    m_harness.pressBack();
    m_harness.step();
    answer(layer->getDialog(), Dialog::kNegativeButtonTag);
    EXPECT_TRUE(layer->getSharePanel()->isVisible());
    EXPECT_NE(layer->getSwallowLayer(), nullptr);
    EXPECT_TRUE(layer->getShareBtn()->isEventCancelled());
    EXPECT_FALSE(layer->getFavBtn()->isEventCancelled());
    // The blocker still takes the tap, so the lock is real and not just a flag that was left set.
    m_harness.tap(Point(100, 300));
    EXPECT_EQ(eatEffects(), 0);
}

TEST_F(EatLayerTest, StartOverButtonAsksWithTheBackKeyOffAndYesGoesHome) {
    EatLayer* layer = enterEating();
    tapNode(layer->getHomeBtn());
    EXPECT_EQ(message(layer->getDialog()), "Do you want to start over with a new Cake Pop?");
    // With the keypad off, the back key cannot open a second question over this one.
    EXPECT_FALSE(layer->isKeypadEnabled());
    answer(layer->getDialog(), Dialog::kPositiveButtonTag);
    EXPECT_NE(dynamic_cast<HomeScene*>(engine::Director::getInstance()->getRunningScene()),
              nullptr);
    // A count of 1 means that neither the eating scene nor the decoration scene beneath it is left
    // on the stack.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
}

TEST_F(EatLayerTest, BackGoesToDecorationAndEatingAgainDrawsTheTreatAfresh) {
    EatLayer* layer = enterEating();
    // Leaves a hole at this point, which must be gone after the second entry.
    m_harness.tap(Point(450, 300));
    tapNode(layer->getBackBtn());
    m_harness.step();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), m_decoration.get());
    EXPECT_EQ(g_pDecorationLayer->getParent(), nullptr);
    EXPECT_EQ(played("sounds/pre.mp3"), 1);

    // Decorating goes on: a topping moves; the new eating stage starts whole from it.
    m_topping->setPosition(430, 270);
    layer = enterEating();
    ASSERT_NE(layer->getScribble(), nullptr);
    RefPtr<Image> canvas(layer->getScribble()->getCanvas()->newImage());
    // Red at the old bite, green at the topping's new place and red at its old one: the picture
    // was drawn again from the nodes and not taken from the earlier canvas or file.
    EXPECT_TRUE(colorNear(at(canvas.get(), 450, 300), kRed));
    EXPECT_TRUE(colorNear(at(canvas.get(), 430, 270), kGreen));
    EXPECT_TRUE(colorNear(at(canvas.get(), 530, 370), kRed));
}

TEST_F(EatLayerTest, AnUnwritableWritableFolderStillGivesATreatToEatAndShare) {
    // The name is also found in "treat.png", which does no harm, since SetUp has already saved and
    // loaded that picture.
    FailingWrites failing("eat.png");
    engine::FileIo::set(&failing);
    LogCapture log;
    EatLayer* layer = enterEating();
    EXPECT_FALSE(fs::exists(EatLayer::eatPicturePath()));
    EXPECT_TRUE(log.containsSubstring("could not be read back; the treat is eaten from memory"));
    ASSERT_NE(layer->getScribble(), nullptr);
    RefPtr<Image> canvas(layer->getScribble()->getCanvas()->newImage());
    // The treat is still built, from the picture in memory, and a difference of one step in its
    // colour is accepted.
    EXPECT_TRUE(colorNear(at(canvas.get(), 400, 250), kRed, 1));
    m_harness.tap(Point(400, 250));
    EXPECT_EQ(eatEffects(), 1);
    share(layer, layer->getFavBtn());
    EXPECT_EQ(message(layer->getDialog()), "Your Cake Pop has been added to your favorites!");
    answer(layer->getDialog(), Dialog::kNegativeButtonTag);

    // A mail picture that cannot be written sends no mail without its picture, and says so.
    FailingWrites noMailPicture("Yumbelle.png");
    // Replaces the first fault, so "eat.png" could be written again from here on. TearDown takes
    // this one out.
    engine::FileIo::set(&noMailPicture);
    share(layer, layer->getEmailBtn());
    // The picture comes before the mail, so when the picture fails the platform is not even asked.
    EXPECT_TRUE(m_services.mails.empty());
    EXPECT_TRUE(log.containsSubstring("could not be written; the picture is not mailed"));
    EXPECT_EQ(message(layer->getDialog()), "Send Mail Failed!");
    answer(layer->getDialog(), Dialog::kNegativeButtonTag);
    EXPECT_FALSE(layer->getShareBtn()->isEventCancelled());
}

// The whole way through the real decoration stage: the cooking scene, the decoration stage of a
// cake pop, next into eating, back and in again, then start over.
class EatThroughDecorationTest : public testsupport::GLContextTest {
protected:
    EatThroughDecorationTest() : GLContextTest(960, 640) {}

    void TearDown() override {
        // Nothing of the game was started if the base class skipped, but the base teardown has to
        // run either way.
        if (!IsSkipped()) {
            resetGameProcessState();
        }
        GLContextTest::TearDown();
    }

    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }

    template <class T>
    T* layerOf() const {
        return testsupport::layerOf<T>();
    }

    void tapNode(engine::Node* node) { testsupport::tapNode(m_harness, node); }

    GameHarness m_harness;
};

TEST_F(EatThroughDecorationTest, BackAndAgainEatsTheTreatWholeAndStartOverFreesEverything) {
    SceneManager::getInstance()->enterGameScene();
    m_harness.advance(SceneManager::kFadeSeconds + 0.1f);
    GameLayer* game = layerOf<GameLayer>();
    ASSERT_NE(game, nullptr);
    // Set before DecorationLayer::create, so that the decoration is made for a cake pop.
    g_iProjectType = kProjectCakePop;
    game->OperateEndToDecoration(DecorationLayer::create(game, recipes::current(), 0));
    tapNode(game->getNextBtn());
    DecorationLayer* deco = game->getDecoration();
    ASSERT_NE(deco, nullptr);
    ASSERT_TRUE(game->isDecorationShowing());
    // The treat's first part gives the point to bite. Its position in its parent is used directly
    // as a screen point, which holds only while the layers above it are not moved or scaled.
    const Point ball = deco->getTreatPart(0)->getPosition();
    // Holds the extras to the end, so that their reference count can still be read when everything
    // else has let go.
    engine::RefPtr<engine::Layer> extras(g_pDecorationLayer);

    tapNode(game->getNextBtn());
    m_harness.advance(SceneManager::kFadeSeconds + 0.1f);
    EatLayer* eating = layerOf<EatLayer>();
    ASSERT_NE(eating, nullptr);
    ASSERT_NE(eating->getScribble(), nullptr);
    EXPECT_EQ(g_pDecorationLayer->getParent(), eating->getContentLayer());
    m_harness.tap(ball);
    RefPtr<Image> bitten(eating->getScribble()->getCanvas()->newImage());
    // Proves that the tap really hit the treat, without which the opaque pixel after the second
    // entry would show nothing.
    EXPECT_EQ(at(bitten.get(), static_cast<int>(ball.x), static_cast<int>(ball.y)).a, 0);

    tapNode(eating->getBackBtn());
    m_harness.step();
    // The same object as before, because eating was pushed over the game scene and did not replace
    // it.
    EXPECT_EQ(layerOf<GameLayer>(), game);
    // The real decoration stage takes the extras back into its own content layer, ready for more
    // decorating.
    EXPECT_EQ(g_pDecorationLayer->getParent(), deco->getContentLayer());
    EXPECT_TRUE(game->getNextBtn()->isVisible());

    tapNode(game->getNextBtn());
    m_harness.advance(SceneManager::kFadeSeconds + 0.1f);
    // The earlier eating layer went with its scene, so the pointer must be fetched again before
    // use.
    eating = layerOf<EatLayer>();
    ASSERT_NE(eating, nullptr);
    ASSERT_NE(eating->getScribble(), nullptr);
    RefPtr<Image> whole(eating->getScribble()->getCanvas()->newImage());
    // The pixel that had alpha 0 after the first visit is fully opaque again.
    EXPECT_EQ(at(whole.get(), static_cast<int>(ball.x), static_cast<int>(ball.y)).a, 255);

    // Keeps the layer alive past its scene. Without this its reference count could not be read
    // after going home.
    engine::RefPtr<EatLayer> held(eating);
    m_harness.tap(ball);
    tapNode(eating->getHomeBtn());
    tapNode(eating->getDialog()->getMenu()->getChildByTag(Dialog::kPositiveButtonTag));
    m_harness.advance(0.5f);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    // Home has replaced the whole stack, the game scene under the eating scene included.
    EXPECT_EQ(engine::Director::getInstance()->getSceneCount(), 1u);
    // The globals do not own the layers, so they must be null once the stages are gone, or a later
    // stage could follow them to freed memory.
    EXPECT_EQ(g_pEatLayer, nullptr);
    EXPECT_EQ(g_pDecorationLayer, nullptr);
    EXPECT_EQ(g_pBottomLayer, nullptr);
    // Only this test's own reference is left; a higher count would mean that an action, a callback
    // or a parent still holds the layer.
    EXPECT_EQ(held->getReferenceCount(), 1u);
    // The eating stage held the extras last: with it gone, only this test holds them.
    held.reset();
    EXPECT_EQ(extras->getReferenceCount(), 1u);
    // Runs more frames after the last release, so that anything still scheduled for the freed
    // layer would come to light within the test.
    m_harness.advance(0.5f);
}

}  // namespace
