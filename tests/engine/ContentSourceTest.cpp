/*
 * Checks where content is read from and what may be read. Relative names go to an installed source
 * or, without one, to the content root on disk, while absolute names go to the disk in both cases.
 * The same names are tried through the file lookup, picture loading and the texture cache, with
 * warnings collected to check the reason given. The file lookup, caches and log sink are shared,
 * so the fixture resets them after each test.
 */
#include "engine/app/ContentSource.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/app/FileUtils.h"
#include "engine/base/FileIo.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "support/MemorySource.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::Image;

namespace {

// A font of the system, which must be installed for the first test to pass.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Every byte is 200, alpha included. Only the size tells one such picture from another.
std::vector<uint8_t> pngOf(int width, int height) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 200);
    engine::RefPtr<Image> image(Image::createWithRGBAData(width, height, pixels));
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(image->encode(engine::ImageFormat::PNG, true, bytes));
    return bytes;
}

std::string asString(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class ContentSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps warnings and worse. The sink holds a pointer to this fixture, so TearDown has to
        // remove it before the fixture is gone.
        engine::setLogSink(
            [this](const char*, engine::LogPriority priority, const std::string& line) {
                if (priority >= engine::LogPriority::Warn)
                    m_logged.push_back(line);
            });
        FileUtils::getInstance()->setContentRoot(m_folder);
    }
    void TearDown() override {
        // Fonts, textures and pooled objects are released while the sink is still in place, so
        // anything logged on the way has somewhere to go.
        engine::FontRasterizer::getInstance()->releaseFonts();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::getInstance().drain();
        engine::setLogSink({});
        FileUtils::getInstance()->reset();
    }

    // Gives the full path on disk, used both to create files and to ask for them by absolute name.
    std::string at(const std::string& name) const { return m_folder + "/" + name; }

    TempFolder m_temp{"content-source-test"};
    std::string m_folder = m_temp.path();
    std::vector<std::string> m_logged;
};

TEST_F(ContentSourceTest, PicturesAndTheFontComeFromTheInstalledSource) {
    std::vector<uint8_t> font;
    ASSERT_TRUE(engine::FileIo::readRegularFile(kFont, font)) << kFont;
    MemorySource source;
    source.files["images/a.png"] = pngOf(3, 2);
    source.files["fonts/face.ttf"] = font;
    FileUtils* files = FileUtils::getInstance();
    files->setContentSource(&source);
    // A file on the disk under the content root is not content any more.
    writeFile(at("images-on-disk.png"), asString(pngOf(1, 1)));

    EXPECT_TRUE(files->isFileExist("images/a.png"));
    EXPECT_FALSE(files->isFileExist("images-on-disk.png"));
    Image* image = Image::createWithFile("images/a.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_NE(engine::TextureCache::getInstance()->addImage("images/a.png"), nullptr);
    EXPECT_EQ(Image::createWithFile("images-on-disk.png"), nullptr);
    // Asking whether a file exists is silent; the one line comes from the picture that failed to
    // load.
    ASSERT_EQ(m_logged.size(), 1u);
    EXPECT_NE(m_logged[0].find("no such asset"), std::string::npos) << m_logged[0];

    // The font keeps its own copy of the bytes: the source may forget them once it is open.
    engine::TextBitmap bitmap;
    engine::FontRasterizer* fonts = engine::FontRasterizer::getInstance();
    ASSERT_TRUE(fonts->render("fonts/face.ttf", 20.f, "Hi", {}, bitmap));
    // Both buffers that held the font are emptied, and the swap gives the vector's memory back as
    // well. The next text has another size and new letters, so it cannot be served from what was
    // drawn before.
    source.files.clear();
    std::vector<uint8_t>().swap(font);
    ASSERT_TRUE(fonts->render("fonts/face.ttf", 24.f, "Hello", {}, bitmap));
    EXPECT_GT(bitmap.width, 30);

    // Absolute names are the player's own files on the disk, whatever the source.
    EXPECT_TRUE(files->isFileExist(at("images-on-disk.png")));
    EXPECT_NE(Image::createWithFile(at("images-on-disk.png")), nullptr);

    // Without an installed source, the folder of the content root is read again.
    files->setContentSource(nullptr);
    EXPECT_FALSE(files->isFileExist("images/a.png"));
    EXPECT_NE(Image::createWithFile("images-on-disk.png"), nullptr);
}

TEST_F(ContentSourceTest, OnlyRegularFilesAreReadAndNothingWaits) {
    fs::create_directories(at("images/folder.png"));
    // Opening a pipe to read normally blocks until something opens it for writing, and nothing
    // here does.
    ASSERT_EQ(mkfifo(at("images/pipe.png").c_str(), 0644), 0);
    // Reading this device never reaches an end, so a reader that loops until end of file would
    // fill the memory.
    fs::create_symlink("/dev/zero", at("images/zero.png"));
    // Links are judged by what they lead to: this one is refused as a folder, while the link to a
    // real picture is read.
    fs::create_symlink(at("images/folder.png"), at("images/link-to-folder.png"));
    const std::vector<uint8_t> png = pngOf(2, 2);
    writeFile(at("images/real.png"), asString(png));
    fs::create_symlink(at("images/real.png"), at("images/link.png"));
    writeFile(at("images/empty.png"), "");

    // The reason is a part of the expected message, not the whole. An empty file counts as
    // readable: having no bytes is not an error at this level.
    struct Case {
        const char* name;
        bool readable;
        const char* reason;
    };
    const Case cases[] = {
        {"images/real.png", true, ""},
        {"images/link.png", true, ""},
        {"images/empty.png", true, ""},
        {"images/folder.png", false, "not a regular file"},
        {"images/link-to-folder.png", false, "not a regular file"},
        {"images/pipe.png", false, "not a regular file"},
        {"images/zero.png", false, "not a regular file"},
        {"images/missing.png", false, "No such file"},
        {"", false, "empty name"},
    };
    // A read that waited on the pipe would hang the test: the alarm ends it instead.
    alarm(20);
    FileUtils* files = FileUtils::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes;
        std::string reason;
        EXPECT_EQ(files->readFile(c.name, bytes, reason), c.readable);
        EXPECT_EQ(files->isFileExist(c.name), c.readable);
        if (c.readable)
            continue;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_TRUE(bytes.empty());
        // The same through a picture and the texture cache: a log line, no crash.
        m_logged.clear();
        EXPECT_EQ(Image::createWithFile(c.name), nullptr);
        ASSERT_FALSE(m_logged.empty());
        EXPECT_NE(m_logged[0].find(c.reason), std::string::npos) << m_logged[0];
        EXPECT_EQ(engine::TextureCache::getInstance()->addImage(c.name), nullptr);
        EXPECT_FALSE(files->getDataFromFile(c.name).has_value());
        // The absolute path must be refused as well. For the empty name it is the content folder
        // itself, which is not a regular file either.
        EXPECT_FALSE(files->readFile(at(c.name), bytes, reason));
    }
    // Without this the pending alarm would end the process during a later test.
    alarm(0);
    std::vector<uint8_t> bytes;
    std::string reason;
    ASSERT_TRUE(files->readFile("images/link.png", bytes, reason));
    EXPECT_EQ(bytes, png);
}

}  // namespace
