/*
 * Checks how the FileUtils singleton resolves names to paths, picks picture densities, ends its
 * writable folder and reads files whole. The fixture puts one small picture in a temporary folder
 * and collects the log lines, so a test can check a result and what was logged about it. The
 * singleton outlives each test, so the tear-down resets it, and tests that use relative names set
 * the content root first.
 */
#include "engine/app/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_folder + "/images/ui");
        // The explicit length keeps the zero byte and the two bytes after it; a bare literal would
        // stop at four. The temporary stream closes at the end of the statement, so the file is
        // complete before a test reads it.
        std::ofstream(m_folder + "/images/ui/btn.png", std::ios::binary)
            << std::string("\x89PNG\0\x01\xff", 7);
        engine::setLogSink([this](const char*, engine::LogPriority, const std::string& line) {
            m_logged.push_back(line);
        });
    }
    void TearDown() override {
        // The sink captures the fixture, so it has to go before the fixture does.
        engine::setLogSink({});
        FileUtils::getInstance()->reset();
    }

    TempFolder m_temp{"fileutils-test"};
    // Initialised from m_temp, so it must stay declared after it.
    std::string m_folder = m_temp.path();
    std::vector<std::string> m_logged;
};

TEST_F(FileUtilsTest, RelativeNamesResolveUnderTheContentRoot) {
    FileUtils* files = FileUtils::getInstance();
    for (const std::string& root : {m_folder, m_folder + "/"}) {
        files->setContentRoot(root);
        EXPECT_EQ(files->fullPathForFilename("images/ui/btn.png"), m_folder + "/images/ui/btn.png");
        EXPECT_EQ(files->fullPathForFilename("/etc/hostname"), "/etc/hostname");
        EXPECT_TRUE(files->isFileExist("images/ui/btn.png"));
        EXPECT_FALSE(files->isFileExist("images/ui"));
        EXPECT_FALSE(files->isFileExist("images/ui/missing.png"));
        EXPECT_FALSE(files->isFileExist(""));
    }
}

TEST_F(FileUtilsTest, PicturesAreReadAtTheDensityNearestAboveTheScreensScale) {
    FileUtils* files = FileUtils::getInstance();
    // The scale is rounded up to a whole density and held between 1 and 3: 1.0667 gives 2, while 4
    // gives 3.
    const struct {
        float scale;
        int density;
    } scales[] = {{0.5f, 1}, {1.f, 1},     {1.0667f, 2}, {1.6875f, 2},
                  {2.f, 2},  {2.1333f, 3}, {2.85f, 3},   {4.f, 3}};
    for (const auto& s : scales) {
        files->setPictureDensityForScale(s.scale);
        EXPECT_EQ(files->getPictureDensity(), s.density) << s.scale;
    }

    // btn.png is there at 1 and 2; a picture without a denser file is read at 1.
    fs::create_directories(m_folder + "/2x/images/ui");
    std::ofstream(m_folder + "/2x/images/ui/btn.png", std::ios::binary) << "x";
    files->setContentRoot(m_folder);
    // At 2.85 the wanted density is 3, but there is no such file, so the one at 2 is taken and 2
    // is reported. An absolute name is left as it is, at 1.
    const struct {
        float scale;
        std::string name, file;
        int density;
    } pictures[] = {
        {1.f, "images/ui/btn.png", "images/ui/btn.png", 1},
        {1.6875f, "images/ui/btn.png", "2x/images/ui/btn.png", 2},
        {2.85f, "images/ui/btn.png", "2x/images/ui/btn.png", 2},
        {2.85f, "images/ui/other.png", "images/ui/other.png", 1},
        {2.85f, m_folder + "/images/ui/btn.png", m_folder + "/images/ui/btn.png", 1},
    };
    for (const auto& p : pictures) {
        files->setPictureDensityForScale(p.scale);
        // Starts at a value no case expects, so a call that leaves it unset fails.
        int density = 0;
        EXPECT_EQ(files->picturePath(p.name, density), p.file) << p.name << " at " << p.scale;
        EXPECT_EQ(density, p.density) << p.name << " at " << p.scale;
    }
    files->reset();
    EXPECT_EQ(files->getPictureDensity(), 1);
}

TEST_F(FileUtilsTest, TheWritableFolderAlwaysEndsWithASlash) {
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(m_folder);
    EXPECT_EQ(files->getWritablePath(), m_folder + "/");
    files->setWritablePath(m_folder + "/");
    EXPECT_EQ(files->getWritablePath(), m_folder + "/");
    // An empty path still has to give a folder name that is not empty, or back() would have no
    // character to read.
    files->setWritablePath("");
    EXPECT_EQ(files->getWritablePath().back(), '/');
}

TEST_F(FileUtilsTest, ReadsWholeFilesAndReportsWhatItCannotRead) {
    FileUtils* files = FileUtils::getInstance();
    files->setContentRoot(m_folder);
    const auto data = files->getDataFromFile("images/ui/btn.png");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(*data, (std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0, 1, 0xff}));
    EXPECT_EQ(files->getStringFromFile("images/ui/btn.png")->size(), 7u);
    EXPECT_TRUE(m_logged.empty());

    EXPECT_FALSE(files->getDataFromFile("images/ui/missing.png").has_value());
    EXPECT_FALSE(files->getStringFromFile("images/ui").has_value());
    // One line for each failed read, the missing file and the folder.
    EXPECT_EQ(m_logged.size(), 2u);
}

}  // namespace
