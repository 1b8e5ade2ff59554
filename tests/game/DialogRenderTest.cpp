/*
 * Draws a two-button dialog over a small scene in a real GL context of 960 x 640 and judges it by
 * the colours of sampled pixels. The fixture builds a scene with a background and one tool, and
 * runs its first frame. The test must sample that scene before the dialog is added, because the
 * dimming is checked against those earlier colours. After the second drawing the frame is read
 * twice, once as a PNG for a person and once as raw bytes for the checks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/AdapterScreen.h"
#include "Classes/Depends/utils/ToolSprite.h"
#include "Classes/Dialog.h"
#include "Classes/ProcessState.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/View.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/GLContext.h"

namespace {

using engine::Color4B;
using engine::Point;

// Where rendered pictures are kept for a person to look at: beside the content pack.
std::string outputPath(const std::string& name) {
    // The content folder's parent is taken, so the pictures never land inside the pack itself. An
    // existing folder is no error, and one that cannot be made throws.
    const std::filesystem::path folder =
        std::filesystem::path(YUMBELLE_CONTENT_DIR).parent_path() / "test-output";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// Ranges from 0 to 765 and ignores alpha, so a limit of 600 means an average of 200 per channel.
int brightness(const Color4B& c) {
    return c.r + c.g + c.b;
}

class DialogRenderTest : public testsupport::GLContextTest {
protected:
    DialogRenderTest() : GLContextTest(960, 640) {}

    void SetUp() override {
        GLContextTest::SetUp();
        // A skip in the base class only returns from the base SetUp, so it has to be asked for
        // here before anything needs the context.
        if (IsSkipped())
            return;
        resetGameProcessState();
        engine::FileUtils::getInstance()->setContentRoot(YUMBELLE_CONTENT_DIR);
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(engine::View::create("test", engine::Size(960, 640)));
        AdapterScreen::getInstance()->setUpScreenAdapter(960, 640);
        m_scene = engine::Scene::create();
        engine::Sprite* background = engine::Sprite::create("images/bg_1.jpg");
        ASSERT_NE(background, nullptr);
        AdapterScreen::getInstance()->setExactPosition(background, 480, 320);
        m_scene->addChild(background);
        ToolSprite* tool = ToolSprite::create("images/ui/btn_music_on.png", nullptr);
        ASSERT_NE(tool, nullptr);
        // Placed 60 from the left and 60 from the top, while pixels count from the bottom, so the
        // test samples it at (60, 640 - 60) = (60, 580).
        AdapterScreen::getInstance()->setExactPosition(tool, 60, 60, Point(0.5f, 0.5f), kBorderLeft,
                                                       kBorderTop);
        m_scene->addChild(tool);
        director->runWithScene(m_scene);
        director->mainLoop(1.f / 60.f);
    }

    void TearDown() override {
        resetGameProcessState();
        engine::FileUtils::getInstance()->reset();
        GLContextTest::TearDown();
    }

    void draw() { engine::Director::getInstance()->mainLoop(1.f / 60.f); }

    engine::Scene* m_scene = nullptr;
};

TEST_F(DialogRenderTest, TwoButtonDialogDimsTheScreenAndShowsFrameMessageAndButtons) {
    draw();
    const Color4B cornerBefore = pixel(20, 320);
    const Color4B toolBefore = pixel(60, 580);

    // The 103 travels as a pointer value and is not an address. No callback is needed, as nothing
    // here answers the dialog.
    Dialog* dialog = Dialog::createForScreen("Are you sure you want to exit the game?",
                                             reinterpret_cast<void*>(103), nullptr);
    ASSERT_NE(dialog, nullptr);
    m_scene->addChild(dialog, 9999);
    draw();

    engine::RefPtr<engine::Image> picture(m_context->readImage());
    ASSERT_NE(picture.get(), nullptr);
    const std::string path = outputPath("DialogRenderTest.png");
    ASSERT_TRUE(picture->saveToFile(path, false));
    std::printf("dialog picture: %s\n", path.c_str());

    const std::vector<uint8_t> frame = m_context->readPixels();
    // Four bytes per pixel in rows of 960: (20, 320) starts at byte (320 * 960 + 20) * 4 =
    // 1228880.
    auto at = [&frame](int x, int y) {
        const size_t i = (static_cast<size_t>(y) * 960 + static_cast<size_t>(x)) * 4;
        return Color4B{frame[i], frame[i + 1], frame[i + 2], frame[i + 3]};
    };

    // The dim: black at alpha 150 over the screen leaves 105/255 of it (one step of rounding).
    const Color4B corner = at(20, 320);
    // A channel of 200 gives 200 * 105 / 255 = 82, so 80 to 84 passes.
    EXPECT_NEAR(corner.r, cornerBefore.r * 105 / 255, 2);
    EXPECT_NEAR(corner.g, cornerBefore.g * 105 / 255, 2);
    EXPECT_NEAR(corner.b, cornerBefore.b * 105 / 255, 2);
    EXPECT_LT(brightness(at(60, 580)), brightness(toolBefore));

    // The frame is drawn whole, not through the dim: a light panel at the centre.
    EXPECT_GT(brightness(at(480, 430)), 600);

    // The message in its colour, in the box above the buttons.
    int messagePixels = 0;
    // The box holds 340 * 130 = 44200 pixels, and 300 in the text's colour are enough. The limits
    // are loose so that blended letter edges count too, while the light panel does not.
    for (int y = 290; y < 420; ++y) {
        for (int x = 320; x < 660; ++x) {
            const Color4B c = at(x, y);
            if (c.r > 150 && c.g < 140 && c.b < 100 && c.r - c.g > 60)
                ++messagePixels;
        }
    }
    EXPECT_GT(messagePixels, 300) << "no message text in " << path;

    // No (red) on the left, yes (green) on the right, both near the bottom of the frame.
    const Color4B no = at(340, 200);
    const Color4B yes = at(520, 200);
    EXPECT_GT(no.r, no.g + 60) << "no button";
    EXPECT_GT(yes.g, yes.r + 30) << "yes button";
}

}  // namespace
