#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Dialog.h"
#include "Classes/DialogCallback.h"
#include "Classes/SwallowEventLayer.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "support/GameHarness.h"

namespace {

using engine::Point;
using Calls = std::vector<std::string>;

constexpr int kDialogTag = 4242;
const engine::Size kDialogSize(417, 346);

// Layout positions are products of float factors; a thousandth of a point is far below a pixel.
::testing::AssertionResult near(const Point& actual, const Point& expected) {
    // Both axes must be within the limit. The failure carries both points, which a plain bool in
    // EXPECT_TRUE could not show.
    if (std::fabs(actual.x - expected.x) < 1e-3f && std::fabs(actual.y - expected.y) < 1e-3f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not ("
                                         << expected.x << ", " << expected.y << ")";
}

// A screen: records the dialog's answers, with whether the dialog was still in the tree, and
// the presses on the tool that lies beneath the dialog.
class RecordingScreen : public DialogCallback, public ToolSpriteDelegate {
public:
    // Must be set before the first answer, since add() looks the dialog up in it without a check.
    engine::Node* ui = nullptr;
    Calls calls;

    void onNegativeClick(void* data) override { add("negative", data); }
    void onPositiveClick(void* data) override { add("positive", data); }
    void onTouchDown(ToolSprite*, engine::Touch*) override { calls.push_back("tool down"); }

private:
    // Code 101 answered yes is recorded as "positive 101". If the dialog is still a child at that
    // moment the suffix is added, and a comparison with the bare text fails, so the order of
    // leaving and answering is tested with no extra code.
    void add(const char* answer, void* data) {
        calls.push_back(std::string(answer) + " " +
                        std::to_string(reinterpret_cast<intptr_t>(data)) +
                        (ui->getChildByTag(kDialogTag) ? " (dialog still up)" : ""));
    }
};

// A running 960 x 640 scene with a UI layer, and a button-like tool at the centre of the
// screen, where the dialog's frame will lie.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene = engine::Scene::create();
        m_ui = engine::Layer::create();
        // The UI layer at 10 lies above the tool at 5, so whatever is opened on it covers the
        // tool.
        m_scene->addChild(m_ui, 10);
        m_screen.ui = m_ui;
        m_tool = ToolSprite::create("images/ui/btn_music_on.png", nullptr);
        ASSERT_NE(m_tool, nullptr);
        m_tool->setPosition(480, 320);
        m_tool->setDelegate(&m_screen);
        m_scene->addChild(m_tool, 5);
        m_game.director()->runWithScene(m_scene);
        // One frame is run so that the scene is the running one before a test opens or taps
        // anything.
        step();
    }

    void step(int frames = 1) { m_game.step(frames); }
    void tap(Point at) { m_game.tap(at); }
    size_t logged(const std::string& line) { return m_game.log().count(line); }

    // As every screen of the game opens one.
    Dialog* open(intptr_t code, int buttons, DialogDirection direction = kDialogHorizontal) {
        // The code is carried in the pointer itself, and RecordingScreen turns it back into a
        // number.
        Dialog* dialog =
            Dialog::createForScreen("Are you sure you want to exit the game?",
                                    reinterpret_cast<void*>(code), &m_screen, buttons, direction);
        EXPECT_NE(dialog, nullptr);
        // The tag is how both the recorder and the tests find out whether the dialog is still in
        // the tree.
        m_ui->addChild(dialog, 9999, kDialogTag);
        return dialog;
    }

    static engine::Node* button(Dialog* dialog, int tag) {
        return dialog->getMenu()->getChildByTag(tag);
    }
    // Starts from the middle of the node's own box, such as (208.5, 173) for the 417 x 346 frame,
    // and lets the conversion apply the positions and scales of all its parents.
    static Point centreOf(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
    }

    GameHarness m_game;
    engine::Scene* m_scene = nullptr;
    engine::Layer* m_ui = nullptr;
    ToolSprite* m_tool = nullptr;
    RecordingScreen m_screen;
};

TEST_F(DialogTest, BuildsTheFramedPanelWithItsButtonsInOrder) {
    struct Case {
        int buttons;
        DialogDirection direction;
        std::vector<int> buttonTags;
        const char* negativePicture;
        Point frameCentre;
    };
    // The count of 7 shows that an unexpected number of buttons gives the two-button layout. The
    // vertical case swaps the frame's centre to (320, 480), although the dialog still covers 960 x
    // 640.
    const Case kCases[] = {
        {kDialogSingleButton,
         kDialogHorizontal,
         {1},
         "images/ui/dialog/ui02_btn_ok.png",
         {480, 320}},
        {kDialogTwoButtons,
         kDialogHorizontal,
         {1, 99},
         "images/ui/dialog/ui02_btn_no.png",
         {480, 320}},
        {7, kDialogHorizontal, {1, 99}, "images/ui/dialog/ui02_btn_no.png", {480, 320}},
        {kDialogTwoButtons,
         kDialogVertical,
         {1, 99},
         "images/ui/dialog/ui02_btn_no.png",
         {320, 480}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << " direction " << c.direction);
        // Created but not added to the scene, so the content is still at its starting scale of
        // 0.3. A dialog that has been added stands at 1, as the entrance test checks.
        Dialog* dialog = Dialog::create(kDialogSize, nullptr, c.buttons, c.direction);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getContentSize(), engine::Size(960, 640));
        EXPECT_EQ(dialog->getColor(), (engine::Color3B{0, 0, 0}));
        EXPECT_EQ(dialog->getFuncType(), kDialogFuncNone);
        engine::Node* content = dialog->getContentNode();
        EXPECT_EQ(content->getContentSize(), kDialogSize);
        EXPECT_FLOAT_EQ(content->getScale(), 0.3f);
        EXPECT_EQ(dialog->getFrame()->getPosition(), c.frameCentre);

        engine::Menu* menu = dialog->getMenu();
        EXPECT_EQ(menu->getParent(), dialog->getFrame());
        EXPECT_EQ(menu->getLocalZOrder(), 88);
        // Half the width and a tenth of the height of the panel: 417 / 2 = 208.5 and 346 / 10 =
        // 34.6.
        EXPECT_TRUE(near(menu->getPosition(), Point(208.5f, 34.6f)));
        std::vector<int> tags;
        // Starts far to the left of any item, so the first one passes and each later one must lie
        // to the right of its predecessor.
        float previousX = -1e9f;
        for (engine::Node* item : menu->getChildren()) {
            tags.push_back(item->getTag());
            EXPECT_GT(item->getPositionX(), previousX) << "left to right";
            previousX = item->getPositionX();
        }
        EXPECT_EQ(tags, c.buttonTags);
        // The button tagged 1 is there in both layouts but changes its picture, "ok" when alone
        // and "no" beside a yes. Textures are compared by identity, which relies on sprites of the
        // same path sharing one.
        auto* negative = static_cast<engine::Sprite*>(
            static_cast<engine::MenuItemSprite*>(button(dialog, 1))->getNormalImage());
        engine::RefPtr<engine::Sprite> expected(engine::Sprite::create(c.negativePicture));
        EXPECT_EQ(negative->getTexture(), expected->getTexture());

        EXPECT_EQ(dialog->getContentLabel()->getDimensions(), engine::Size(333, 138));
        EXPECT_EQ(dialog->getContentLabel()->getFontSize(), 40.f);
        EXPECT_EQ(dialog->getNegativeLabel()->getColor(), (engine::Color3B{255, 255, 218}));
        EXPECT_EQ(dialog->getNegativeLabel()->getFontSize(), 30.f);
        step();
    }
}

TEST_F(DialogTest, EntranceShowsThePanelAndPlacesTheMessageBelowTheTitle) {
    Dialog* dialog = open(103, kDialogTwoButtons);
    // No frame is stepped after open(), so being added to the running scene is enough to bring the
    // panel to full scale.
    EXPECT_FLOAT_EQ(dialog->getContentNode()->getScale(), 1.f);
    EXPECT_EQ(dialog->getContentLabel()->getColor(), (engine::Color3B{204, 76, 25}));
    // The height is 0.6 * 346 = 207.6, and the x lies 10 to the right of the panel's middle at
    // 208.5.
    EXPECT_TRUE(near(dialog->getContentLabel()->getPosition(), Point(218.5f, 207.6f)));
    // The frame lies in the middle of the screen.
    EXPECT_TRUE(near(centreOf(dialog->getFrame()), Point(480, 320)));

    dialog->setTitleText("Title");
    // The message moves down by exactly the title's height: a title 40 high would put it at 207.6
    // - 40 = 167.6.
    const float titleHeight = dialog->getTitleLabel()->getContentSize().height;
    ASSERT_GT(titleHeight, 0.f);
    EXPECT_FLOAT_EQ(dialog->getContentLabel()->getPositionY(), 207.6f - titleHeight);
}

TEST_F(DialogTest, LongMessagesAreSetSmallerToFitTheBoxShortOnesKeepTheirSize) {
    Dialog* dialog = open(100, kDialogSingleButton);
    const char* kLongest[] = {
        "Your Ice Cream has been added to your favorites!",
        "Do you want to start over with a new Ice Cream?",
        "Are you sure you want to delete your Yumbelle ?",
    };
    const engine::Size box = dialog->getContentLabel()->getDimensions();
    for (const char* message : kLongest) {
        SCOPED_TRACE(message);
        dialog->setContentText(message);
        const float size = dialog->getContentLabel()->getFontSize();
        // The dialog's own label reports its fixed box, which would hide an overflow. This one has
        // the same font, size and width but a height of 0, so it grows to what the wrapped text
        // really needs.
        engine::RefPtr<engine::Label> unboxed(
            engine::Label::create(message, Dialog::kFontFile, size, engine::Size(box.width, 0.f)));
        EXPECT_LE(unboxed->getContentSize().height, box.height);
        EXPECT_GE(size, 24.f);
    }
    // The same dialog has just shown the long messages, so this also proves that a reduced size
    // does not stick.
    dialog->setContentText("Save Favorite Failed!");
    EXPECT_EQ(dialog->getContentLabel()->getFontSize(), 40.f);
}

TEST_F(DialogTest, TapsBeneathAnOpenDialogDoNothing) {
    // Shows first that the tool does take a tap here, as otherwise the empty list further down
    // would prove nothing.
    tap({480, 320});
    ASSERT_EQ(m_screen.calls, (Calls{"tool down"}));
    m_screen.calls.clear();

    open(103, kDialogTwoButtons);
    tap({480, 320});  // the tool, under the frame
    // The frame spans x 271.5 to 688.5 and y 147 to 493, so this point is well outside it and
    // still must not get through.
    tap({20, 20});    // the dimmed edge of the screen
    EXPECT_TRUE(m_screen.calls.empty());
}

TEST_F(DialogTest, AnswerArrivesOnceAfterTheDialogHasLeft) {
    struct Case {
        int buttons;
        int tappedTag;
        const char* answer;
        const char* logLine;
    };
    // A lone button carries the negative tag, so even an "ok" arrives as a negative answer. The
    // number after the arrow is the dialog's func type, which these cases leave unset.
    const Case kCases[] = {
        {kDialogTwoButtons, Dialog::kPositiveButtonTag, "positive 101", "onBack -> 0"},
        {kDialogTwoButtons, Dialog::kNegativeButtonTag, "negative 101", "dismiss -> 0"},
        {kDialogSingleButton, Dialog::kNegativeButtonTag, "negative 101", "dismiss -> 0"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.answer);
        m_screen.calls.clear();
        m_game.log().clear();
        Dialog* dialog = open(101, c.buttons);
        // Measured before the first tap, so that both taps land on the same point of the screen
        // whatever the leaving panel does.
        const Point at = centreOf(button(dialog, c.tappedTag));
        // A double tap: the second lands while the panel is leaving.
        tap(at);
        // The first tap turns the menu off at once, which is what keeps the second from giving
        // another answer.
        EXPECT_FALSE(dialog->getMenu()->isEnabled());
        tap(at);
        EXPECT_TRUE(m_screen.calls.empty()) << "answered before the panel had left";
        step(12);
        EXPECT_EQ(m_screen.calls, (Calls{c.answer}));
        // The recorded calls show one callback, and this shows that the exit itself also ran only
        // once.
        EXPECT_EQ(logged(c.logLine), 1u);
        EXPECT_EQ(m_ui->getChildByTag(kDialogTag), nullptr);

        // The screen takes taps again.
        m_screen.calls.clear();
        tap({480, 320});
        EXPECT_EQ(m_screen.calls, (Calls{"tool down"}));
    }
}

TEST_F(DialogTest, OwnersValueIsWrittenInTheLogAndADialogWithoutCallbackJustGoes) {
    Dialog* dialog = open(100, kDialogSingleButton);
    // Set after opening, so the value must be read when the dialog closes, not when it is created.
    dialog->setFuncType(static_cast<DialogFuncType>(3));
    dialog->setCallback(nullptr);
    tap(centreOf(button(dialog, Dialog::kNegativeButtonTag)));
    step(12);
    EXPECT_EQ(logged("dismiss -> 3"), 1u);
    EXPECT_EQ(m_ui->getChildByTag(kDialogTag), nullptr);
    EXPECT_TRUE(m_screen.calls.empty());
}

TEST_F(DialogTest, MissingPicturesAreLoggedAndTheDialogCanStillBeAnswered) {
    // The writable folder holds none of the game's pictures. The root has to change before open(),
    // because the pictures are loaded while the dialog is being built.
    engine::FileUtils::getInstance()->setContentRoot(m_game.writablePath());
    Dialog* dialog = open(103, kDialogTwoButtons);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(m_game.log().containsSubstring("ui02_frame.png\" cannot be loaded"));
    // Without its picture the button must still have a place in the menu where a tap reaches it.
    tap(centreOf(button(dialog, Dialog::kPositiveButtonTag)));
    step(12);
    EXPECT_EQ(m_screen.calls, (Calls{"positive 103"}));
}

TEST_F(DialogTest, SwallowEventLayerFreezesTheScreenBeneathIt) {
    // No dialog takes part here: the blocker alone, on the UI layer above the tool, has to stop
    // the tap.
    SwallowEventLayer* blocker = SwallowEventLayer::create();
    m_ui->addChild(blocker);
    tap({480, 320});
    EXPECT_TRUE(m_screen.calls.empty());

    // The same tap arrives once the blocker is gone, so it was the blocker that held it back.
    blocker->removeFromParent();
    tap({480, 320});
    EXPECT_EQ(m_screen.calls, (Calls{"tool down"}));
}

}  // namespace
