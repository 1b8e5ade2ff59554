/*
 * Exercises the static helpers of Utils: text replacement, the millisecond clock, the file check,
 * and the makers of sprites, textures and menu items. The text tests run without an engine, while
 * the others first create a GameHarness, which also supplies the writable folder and the log.
 * Picture tests lean on the shared texture cache, so equal texture pointers mean the same picture
 * file.
 */
#include "Classes/Utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/base/Clock.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/MenuItemSprite.h"
#include "support/GameHarness.h"

namespace {

// Two different files, so that a mix-up of the normal and selected pictures would show in the
// texture pointers.
constexpr const char* kPicture = "images/ui/btn_play.png";
constexpr const char* kOtherPicture = "images/ui/btn_2.png";

struct ReplaceCase {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
};

// In the ".png" case the match at position 1 becomes "x.png.png", giving "xx.png.png". The search
// resumes at position 10, the end, so the inserted ".png" parts are not matched again.
TEST(UtilsTest, ReplaceStrReplacesLeftToRightAndResumesAfterTheInsertion) {
    const ReplaceCase cases[] = {
        {"a-b-c", "-", "+", "a+b+c"},
        {"images/%d.png", "%d", "12", "images/12.png"},
        // The replacement holds the searched text: it is not searched again, so this ends.
        {"aaa", "a", "aa", "aaaaaa"},
        {"x.png", ".png", "x.png.png", "xx.png.png"},
        {"abab", "ab", "", ""},
        {"aaaa", "aa", "b", "bb"},
        {"nothing here", "zz", "y", "nothing here"},
        {"", "a", "b", ""},
    };
    for (const ReplaceCase& c : cases) {
        // A fresh copy for each case, because replaceStr edits the string it is given and also
        // returns the result; both are checked.
        std::string text = c.text;
        const std::string result = Utils::replaceStr(text, c.from, c.to);
        EXPECT_EQ(result, c.expected) << c.text << " / " << c.from << " / " << c.to;
        EXPECT_EQ(text, c.expected);
    }
}

TEST(UtilsTest, ReplaceStrWithNothingToSearchForLeavesTheTextAndLogs) {
    // Created before the calls so that the lines they log are captured.
    LogCapture log;
    std::string text = "abc";
    EXPECT_EQ(Utils::replaceStr(text, "", "z"), "abc");
    EXPECT_EQ(Utils::replaceStr(text, nullptr, "z"), "abc");
    EXPECT_EQ(text, "abc");
    EXPECT_TRUE(log.containsSubstring("nothing to search for"));
    // A missing replacement removes the searched text.
    EXPECT_EQ(Utils::replaceStr(text, "b", nullptr), "ac");
}

TEST(UtilsTest, CurrentTimeIsMillisecondsOfTheClockWrappedTo32Bits) {
    GameHarness harness;
    engine::Clock::setFixed({1700000000, 123999});
    // Widened before the multiplication, which would overflow a 32-bit int. The 123999
    // microseconds count as 123 milliseconds, cut off rather than rounded.
    const int64_t millis = int64_t{1700000000} * 1000 + 123;
    // 1700000000123 modulo 2^32 is 3487918203, which read as a signed 32-bit number is -807049093.
    // Callers can therefore get a negative time.
    EXPECT_EQ(Utils::getCurrentTime(), static_cast<int32_t>(static_cast<uint32_t>(millis)));
    engine::Clock::setFixed({2, 5000});
    // A value small enough not to wrap: 2 seconds and 5000 microseconds are 2000 + 5 milliseconds.
    EXPECT_EQ(Utils::getCurrentTime(), 2005);
}

TEST(UtilsTest, FileExistsOnlyWhenItCanBeOpened) {
    GameHarness harness;
    const std::string path = harness.writablePath() + "present.txt";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the check opens it.
    std::ofstream(path) << "x";
    EXPECT_TRUE(Utils::isExistFile(path.c_str()));
    EXPECT_FALSE(Utils::isExistFile((harness.writablePath() + "absent.txt").c_str()));
    EXPECT_FALSE(Utils::isExistFile(nullptr));
    EXPECT_FALSE(Utils::isExistFile(""));
}

TEST(UtilsTest, SpritesAndTexturesComeFromThePictureFiles) {
    GameHarness harness;
    engine::Sprite* ui = Utils::getUISprite(kPicture);
    engine::Sprite* content = Utils::getContentSprite(kPicture);
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(content, nullptr);
    // Two calls give two sprites, even for one picture; what they share is the texture.
    EXPECT_NE(ui, content);
    engine::Texture* texture = Utils::getUITexture(kPicture);
    ASSERT_NE(texture, nullptr);
    // The texture cache loads a picture once.
    EXPECT_EQ(Utils::getContentTexture(kPicture), texture);
    EXPECT_EQ(ui->getTexture(), texture);
    EXPECT_EQ(ui->getContentSize(), texture->getContentSize());

    // A sprite stands in for a picture that cannot be loaded; the texture is only a real one.
    engine::Sprite* standIn = Utils::getUISprite("images/none.png");
    ASSERT_NE(standIn, nullptr);
    EXPECT_TRUE(standIn->getTexture()->isStandIn());
    EXPECT_EQ(Utils::getUITexture("images/none.png"), nullptr);
}

// A callback target that counts its calls and remembers the last sender. The tests keep it on the
// stack, and it has to live until the item's last activation.
class Tapped {
public:
    void onTap(engine::Ref* sender) {
        m_iTaps++;
        m_pSender = sender;
    }
    int m_iTaps = 0;
    engine::Ref* m_pSender = nullptr;
};

TEST(UtilsTest, MenuItemIsAddedToItsParentAndCallsTheTarget) {
    GameHarness harness;
    engine::Node* parent = engine::Node::create();
    Tapped target;
    engine::MenuItemSprite* item =
        Utils::getMenuItemSprite(kPicture, kOtherPicture, parent, &target, &Tapped::onTap);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getParent(), parent);
    // Fires the callback directly, without a touch or a running scene.
    item->activate();
    EXPECT_EQ(target.m_iTaps, 1);
    EXPECT_EQ(target.m_pSender, item);
    const engine::Texture* selected = Utils::getUITexture(kOtherPicture);
    // The first picture is the normal state and the second the selected one.
    EXPECT_EQ(static_cast<engine::Sprite*>(item->getSelectedImage())->getTexture(), selected);
}

TEST(UtilsTest, MenuItemFromFramesUsesTheNamedFrames) {
    GameHarness harness;
    engine::Texture* texture = Utils::getUITexture(kPicture);
    ASSERT_NE(texture, nullptr);
    // The named frames must be in the cache before the menu item is built, since the item is given
    // only their names.
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFrame(texture, engine::Rect(0, 0, 10, 8), "normal");
    frames->addSpriteFrame(texture, engine::Rect(10, 0, 10, 8), "selected");
    engine::Node* parent = engine::Node::create();
    Tapped target;
    engine::MenuItemSprite* item = Utils::getMenuItemSpriteWithFrameName(
        "normal", "selected", parent, &target, &Tapped::onTap);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getParent(), parent);
    // The size comes from the 10 x 8 frame, not from the whole picture it is cut from.
    EXPECT_EQ(item->getContentSize(), engine::Size(10, 8));
    item->activate();
    EXPECT_EQ(target.m_iTaps, 1);
    // The cache is a single shared instance, so the two names would otherwise stay registered
    // after this test.
    frames->removeAllSpriteFrames();
}

TEST(UtilsTest, MenuItemWithAMissingPictureIsStoodInForAndSaysSo) {
    GameHarness harness;
    engine::Node* parent = engine::Node::create();
    // A name of its own: the texture cache keeps a stand-in once made, without a new line.
    EXPECT_NE(Utils::getMenuItemSprite(kPicture, "images/none-item.png", parent, nullptr), nullptr);
    // The item still joins its parent when only the selected picture is missing, and it can be
    // made with no target at all.
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_TRUE(harness.log().containsSubstring("standing in for images/none-item.png"));
}

}  // namespace
