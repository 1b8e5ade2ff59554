/*
 * Checks how file names resolve against a content root, how the writable folder is written, and
 * how whole files are read. Each test works on one small file in a temporary folder while a log
 * sink collects the lines. The file helper is a single shared object, so its settings are reset
 * after each test.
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
        // The length is given because the bytes contain a zero, where a plain string literal would
        // end.
        std::ofstream(m_folder + "/images/ui/btn.png", std::ios::binary)
            << std::string("\x89PNG\0\x01\xff", 7);
        engine::setLogSink([this](const char*, engine::LogPriority, const std::string& line) {
            m_logged.push_back(line);
        });
    }
    void TearDown() override {
        engine::setLogSink({});
        FileUtils::getInstance()->reset();
    }

    TempFolder m_temp{"fileutils-test"};
    // Must be declared after m_temp, since members are initialised in order of declaration.
    std::string m_folder = m_temp.path();
    std::vector<std::string> m_logged;
};

TEST_F(FileUtilsTest, RelativeNamesResolveUnderTheContentRoot) {
    FileUtils* files = FileUtils::getInstance();
    // A root with or without its slash must give the same paths, with no double slash.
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

TEST_F(FileUtilsTest, TheWritableFolderAlwaysEndsWithASlash) {
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(m_folder);
    EXPECT_EQ(files->getWritablePath(), m_folder + "/");
    files->setWritablePath(m_folder + "/");
    EXPECT_EQ(files->getWritablePath(), m_folder + "/");
    // An empty path still leaves a usable, non-empty folder name.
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
    // A missing file and a folder are each refused with one line.
    EXPECT_EQ(m_logged.size(), 2u);
}

}  // namespace
