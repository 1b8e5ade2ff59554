/*
 * Sends touches through the event dispatcher to a button in a running scene and checks what its
 * callback hears and which picture shows. A touch that begins on the button stays with it until it
 * ends or is cancelled, even when the finger wanders off. The tests also cover buttons that refuse
 * touches, callbacks that disable or remove their own button, and pictures that cannot be loaded.
 * The director, the texture cache and the file lookup are shared, so each test puts them back.
 */
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/RunningScene.h"
#include "support/TempFolder.h"

using namespace engine;
using Type = Button::TouchEventType;

namespace {

// Pictures of 80 x 40 in a temporary content folder, and a running scene with a button centred
// at (200, 200): it covers x 160..240 and y 180..220.
class ButtonTest : public ::testing::Test {
protected:
    // The content root comes first, as the buttons ask for their pictures by bare name. The scene
    // has to run before a touch is sent, since touches reach the button through the director's
    // dispatcher.
    void SetUp() override {
        FileUtils::getInstance()->setContentRoot(m_folder);
        for (const char* name : {"normal.png", "pressed.png", "disabled.png"}) {
            RefPtr<Image> image(
                Image::createWithRGBAData(80, 40, std::vector<uint8_t>(80 * 40 * 4, 200)));
            ASSERT_TRUE(image && image->saveToFile(m_folder + "/" + name, false));
        }
        m_scene = testsupport::runEmptyScene();
    }
    void TearDown() override {
        // The scene goes first, and with it the buttons that use the textures removed next.
        Director::getInstance()->reset();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->reset();
    }

    // An empty name means that there is no picture for that state. The callback appends to
    // m_events, so a test with several presses sees them all in one list.
    Button* addButton(const std::string& pressed = "", const std::string& disabled = "") {
        Button* button = Button::create("normal.png", pressed, disabled);
        if (!button)
            return nullptr;
        button->setPosition(Point(200.f, 200.f));
        button->setTouchCallback([this](Ref*, Type type) { m_events.push_back(type); });
        m_scene->addChild(button);
        return button;
    }
    // The finger id is always 0, so successive calls belong to the same finger and have to follow
    // the order of a real touch, starting with Began.
    void touch(TouchPhase phase, const Point& at) {
        Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, 0, at);
    }

    // Declared before m_folder, which reads its path while the members are being initialised in
    // this order.
    TempFolder m_temp{"button-test"};
    std::string m_folder = m_temp.path();
    Scene* m_scene = nullptr;
    std::vector<Type> m_events;
};

TEST_F(ButtonTest, APressReportsEveryStageAndLooksPressedWhileHeld) {
    Button* button = addButton("pressed.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(80.f, 40.f));
    // Inside the button, 10 points from its left and bottom edges, so a hit area that was too
    // small or off centre would miss it.
    touch(TouchPhase::Began, Point(170.f, 190.f));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_TRUE(button->getPressedImage()->isVisible());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    touch(TouchPhase::Moved, Point(172.f, 190.f));
    touch(TouchPhase::Ended, Point(172.f, 190.f));
    EXPECT_EQ(m_events, (std::vector<Type>{Type::Began, Type::Moved, Type::Ended}));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    EXPECT_FALSE(button->getPressedImage()->isVisible());
}

TEST_F(ButtonTest, LiftingTheFingerOffTheButtonCancels) {
    Button* button = addButton();
    touch(TouchPhase::Began, Point(200.f, 200.f));
    // Without a pressed picture the normal one grows while held.
    EXPECT_EQ(button->getNormalImage()->getScale(), Button::kPressedZoom);
    // Outside, as the button ends at x 240. The move is still reported although the button no
    // longer looks pressed, and lifting the finger here gives Cancelled instead of Ended.
    touch(TouchPhase::Moved, Point(300.f, 200.f));
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(button->getNormalImage()->getScale(), 1.f);
    touch(TouchPhase::Ended, Point(300.f, 200.f));
    touch(TouchPhase::Began, Point(200.f, 200.f));
    // A touch that is cancelled by the system reports Cancelled too, even though the finger is
    // still on the button.
    touch(TouchPhase::Cancelled, Point(200.f, 200.f));
    EXPECT_EQ(m_events, (std::vector<Type>{Type::Began, Type::Moved, Type::Cancelled, Type::Began,
                                           Type::Cancelled}));
}

TEST_F(ButtonTest, DisabledOrUntouchableButtonsLetTouchesThrough) {
    Button* button = addButton("", "disabled.png");
    int behind = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    // Counts the touches that get past the button. Returning false leaves them unclaimed, so this
    // listener hears of a touch only when it begins.
    listener->onTouchBegan = [&behind](Touch*) {
        ++behind;
        return false;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 1);

    button->setEnabled(false);
    EXPECT_TRUE(button->getDisabledImage()->isVisible());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    touch(TouchPhase::Began, Point(200.f, 200.f));
    touch(TouchPhase::Ended, Point(200.f, 200.f));

    // The two switches are tested one at a time: here the button is enabled and shows its normal
    // picture, yet still lets the touch pass.
    button->setEnabled(true);
    button->setTouchEnabled(false);
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    touch(TouchPhase::Began, Point(200.f, 200.f));
    touch(TouchPhase::Ended, Point(200.f, 200.f));
    EXPECT_TRUE(m_events.empty());
    EXPECT_EQ(behind, 2);

    // Enabled and touchable again, it claims and swallows the touch.
    button->setTouchEnabled(true);
    touch(TouchPhase::Began, Point(200.f, 200.f));
    touch(TouchPhase::Ended, Point(200.f, 200.f));
    EXPECT_EQ(m_events, (std::vector<Type>{Type::Began, Type::Ended}));
    EXPECT_EQ(behind, 2);
}

TEST_F(ButtonTest, DisablingTheButtonWhileHeldDropsTheTouch) {
    Button* button = addButton();
    button->setTouchCallback([this, button](Ref*, Type type) {
        m_events.push_back(type);
        // The button is disabled in the middle of its own press. It must let go of the touch at
        // once: the highlight is gone before the finger lifts, and neither Ended nor Cancelled
        // follows.
        if (type == Type::Began)
            button->setEnabled(false);
    });
    touch(TouchPhase::Began, Point(200.f, 200.f));
    EXPECT_FALSE(button->isHighlighted());
    touch(TouchPhase::Ended, Point(200.f, 200.f));
    EXPECT_EQ(m_events, std::vector<Type>{Type::Began});
}

TEST_F(ButtonTest, TheCallbackMayRemoveTheButton) {
    Button* button = addButton();
    button->setTouchCallback([this, button](Ref*, Type type) {
        m_events.push_back(type);
        // The scene's reference to the button is dropped while the button is still calling back,
        // so it has to stay alive until that call returns. The test does not use the pointer
        // afterwards.
        if (type == Type::Ended)
            button->removeFromParent();
    });
    touch(TouchPhase::Began, Point(200.f, 200.f));
    touch(TouchPhase::Ended, Point(200.f, 200.f));
    EXPECT_EQ(m_events, (std::vector<Type>{Type::Began, Type::Ended}));
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}

TEST_F(ButtonTest, AMissingPictureIsStoodInFor) {
    std::vector<std::string> logged;
    setLogSink(
        [&logged](const char*, LogPriority, const std::string& line) { logged.push_back(line); });
    // The button still exists, of the stand-in's size, so a screen can still be built and used.
    Button* standIn = Button::create("missing.png");
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->getContentSize(),
              Size(TextureCache::kStandInSide, TextureCache::kStandInSide));
    Button* button = Button::create("normal.png", "missing.png");
    setLogSink({});
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->getPressedImage(), nullptr);
    EXPECT_TRUE(button->getPressedImage()->getTexture()->isStandIn());
    EXPECT_FALSE(logged.empty());
}

}  // namespace
