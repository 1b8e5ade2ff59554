/*
 * Checks the desktop platform services inside a temporary folder: where pictures go, how a mail is
 * sent or kept, Base64 coding, and the requests that end as log lines. The fixture points the
 * writable path, the storage root and the program search path into that folder, fixes the clock
 * and collects the log lines the tests compare. The bin folder does not exist at first, so a mail
 * goes to the outbox unless a test installs the fake mail program. That program runs as a child
 * process, so a test has to call waitForChildren() before it reads the recorded arguments.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/platform/FileUtility.h"
#include "Classes/platform/SystemFunctionManager.h"
#include "DesktopPlatformServices.h"
#include "MimeMessage.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "support/FailingCalls.h"
#include "support/TempFolder.h"

namespace {

// Names starting with a dot are skipped, hidden files included, and a folder that cannot be opened
// gives an empty list. The order is that of readdir, so a whole list is compared only where at
// most one file is expected.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] != '.') {
                names.push_back(e->d_name);
            }
        }
        closedir(d);
    }
    return names;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied before the change, because the pointer from getenv may not
        // outlive a setenv of the same name. m_hadOld tells a variable that was set to nothing
        // from one that was not set.
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_hadOld = true;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            // A null value means the variable is absent for the life of the object.
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_hadOld) {
            setenv(m_name.c_str(), m_old.c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_hadOld = false;
};

class PlatformDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 1700000000 seconds and 123456 microseconds make the millisecond stamp 1700000000123,
        // which the outbox file names below are built from.
        engine::Clock::setFixed({1700000000, 123456});
        // The sink captures this fixture, so TearDown has to replace it before the fixture goes.
        engine::setLogSink([this](const char*, engine::LogPriority, const std::string& line) {
            lines.push_back(line);
        });
        services.setWritablePath(root);
        services.setStorageRoot(at("Pictures"));
        services.setSearchPath(at("bin"));
    }
    void TearDown() override {
        // Children are waited for first, while the sink and the temporary folder they may write to
        // still exist.
        services.waitForChildren();
        engine::setLogSink({});
        engine::Clock::useSystemClock();
    }
    std::string at(const std::string& name) const { return root + "/" + name; }
    // Matches a whole line, not a part of one.
    bool logged(const std::string& line) const {
        for (const std::string& l : lines) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }
    // A stand-in xdg-email that writes each argument it gets, NUL-terminated, to a file.
    void installFakeMailProgram() {
        mkdir(at("bin").c_str(), 0755);
        // The shell's printf repeats its format for each argument, so the arguments a and b are
        // written as a, NUL, b, NUL. Line breaks and quotes inside an argument therefore survive.
        // Each run overwrites the file of the run before.
        writeFile(at("bin/xdg-email"),
                  "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" + at("args") + "\"\n");
        // Without the execute bit the script could not be started as a program.
        chmod(at("bin/xdg-email").c_str(), 0755);
    }
    std::vector<std::string> fakeMailArguments() const {
        const std::string all = readFile(at("args"));
        std::vector<std::string> args;
        size_t begin = 0;
        // Each NUL ends one argument, so two NULs in a row give an empty argument rather than
        // none. Bytes after the last NUL would be dropped.
        for (size_t end; (end = all.find('\0', begin)) != std::string::npos; begin = end + 1) {
            args.push_back(all.substr(begin, end - begin));
        }
        return args;
    }

    // Declared first, since root is initialised from it; members are destroyed in reverse order,
    // so the folder object also outlives the services.
    TempFolder m_temp{"yumbelle-desktop"};
    std::string root = m_temp.path();
    std::vector<std::string> lines;
    DesktopPlatformServices services;
};

TEST_F(PlatformDesktopTest, StorageRootIsThePicturesFolderOfUserDirs) {
    struct Case {
        const char* fileContent;
        std::string expected;
    };
    const std::string home = at("home");
    // A commented-out entry is ignored and a trailing slash is dropped. The home folder itself, a
    // relative path, a longer variable name such as $HOMEX, a missing closing quote, another key
    // or no file at all each fall back to Pictures in the home folder.
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
        {"# XDG_PICTURES_DIR=\"/nope\"\nXDG_PICTURES_DIR=\"/data/my pics/\"\n", "/data/my pics"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", home + "/Pictures"},
        {"XDG_PICTURES_DIR=\"relative/pics\"\n", home + "/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOMEX/a\"\n", home + "/Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/unterminated\n", home + "/Pictures"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", home + "/Pictures"},
        {nullptr, home + "/Pictures"},
    };
    // Both variables point into the temporary folder, so the settings of the user running the test
    // play no part.
    ScopedEnv homeEnv("HOME", home.c_str());
    ScopedEnv configEnv("XDG_CONFIG_HOME", at("config").c_str());
    mkdir(home.c_str(), 0755);
    mkdir(at("config").c_str(), 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileContent ? c.fileContent : "(no file)");
        // Removes the file of the case before; otherwise the case without a file would read old
        // content.
        unlink(at("config/user-dirs.dirs").c_str());
        if (c.fileContent) {
            writeFile(at("config/user-dirs.dirs"), c.fileContent);
        }
        EXPECT_EQ(DesktopPlatformServices::defaultStorageRoot(), c.expected);
    }
}

// Asking for the path is what makes the folder, together with its missing parents a and a/b.
TEST_F(PlatformDesktopTest, StorageRootIsMadeWhenMissing) {
    services.setStorageRoot(at("a/b/Pictures"));
    EXPECT_EQ(services.getSdCardPath(), at("a/b/Pictures"));
    EXPECT_TRUE(FileUtility::is_dir(at("a/b/Pictures").c_str()));
}

TEST_F(PlatformDesktopTest, MailGoesToXdgEmailAsSeparateArgumentsWithoutAShell) {
    installFakeMailProgram();
    // If a shell expanded this subject, the touch command would create the file pwned, whose
    // absence is checked below.
    const std::string subject = "Cake $(touch " + at("pwned") + "); `id` \"x\" 'y'";
    const std::string body = "line one\nline two; rm -rf /";
    // No such file is made here: the path is handed to the mail program as it is, while the outbox
    // leaves out an attachment it cannot read.
    const std::string attachment = at("Yumbelle.png");
    services.sendEmailAndFilePic(subject, body, attachment);
    services.waitForChildren();
    EXPECT_EQ(fakeMailArguments(),
              (std::vector<std::string>{"--utf8", "--subject", subject, "--body", body, "--attach",
                                        attachment}));
    EXPECT_FALSE(FileUtility::exists(at("pwned").c_str()));
    EXPECT_FALSE(FileUtility::exists(at("outbox").c_str()));

    services.sendEmail("Plain", "");
    services.waitForChildren();
    // An empty body still travels as an argument of its own, and without a picture there is no
    // --attach.
    EXPECT_EQ(fakeMailArguments(),
              (std::vector<std::string>{"--utf8", "--subject", "Plain", "--body", ""}));
}

TEST_F(PlatformDesktopTest, WithoutXdgEmailTheMailIsSavedInTheOutbox) {
    // The length is given because the data holds a NUL, at which a plain C string would end: 8
    // bytes of PNG signature and 3 more make 11.
    const std::string picture("\x89PNG\r\n\x1a\n\0\1\2", 11);
    writeFile(at("Yumbelle.png"), picture);
    services.sendEmailAndFilePic("Check out the Cake Pop\r\nBcc: someone@example.com", "Body",
                                 at("Yumbelle.png"));

    ASSERT_EQ(filesIn(at("outbox")), (std::vector<std::string>{"1700000000123.eml"}));
    const std::string mail = readFile(at("outbox/1700000000123.eml"));
    const std::string subject = "Check out the Cake Pop\r\nBcc: someone@example.com";
    // The whole subject, its line break included, is encoded into one word, so the text after the
    // break cannot become a header line.
    EXPECT_NE(mail.find("Subject: =?UTF-8?B?" +
                        MimeMessage::base64(reinterpret_cast<const unsigned char*>(subject.data()),
                                            subject.size()) +
                        "?=\r\n"),
              std::string::npos);
    EXPECT_EQ(mail.find("\nBcc:"), std::string::npos);
    EXPECT_NE(mail.find("Content-Type: image/png\r\n"), std::string::npos);
    EXPECT_NE(mail.find("filename*=UTF-8''Yumbelle.png\r\n"), std::string::npos);
    EXPECT_NE(mail.find(MimeMessage::base64(reinterpret_cast<const unsigned char*>(picture.data()),
                                            picture.size())),
              std::string::npos);
    EXPECT_TRUE(logged("no mail program: mail saved to " + at("outbox/1700000000123.eml")));
}

TEST_F(PlatformDesktopTest, AMailThatCannotBeKeptIsReportedLost) {
    using Call = testsupport::FailingCalls::Call;
    writeFile(at("Yumbelle.png"), "picture");
    struct Case {
        const char* fault;
        Call call;
        int error;
        bool outboxIsAFile;
    };
    const Case cases[] = {
        {"storage full", Call::Write, ENOSPC, false},
        {"read-only", Call::Open, EROFS, false},
        {"outbox replaced by a file", Call::Open, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case starts without an outbox, whatever the case before left in its place.
        std::filesystem::remove_all(at("outbox"));
        if (c.outboxIsAFile) {
            writeFile(at("outbox"), "a file");
        }
        bool kept = true;
        {
            // The outbox-is-a-file case fails nothing but what the file system refuses.
            testsupport::FailingCalls io(c.call, c.outboxIsAFile ? "no such path" : "outbox/",
                                         c.error);
            engine::FileIo::set(&io);
            kept = services.sendEmailAndFilePic("lost", "", at("Yumbelle.png"));
        }
        EXPECT_FALSE(kept);
        // A file standing in the outbox's place keeps its content; in the other cases no partly
        // written mail stays behind.
        EXPECT_TRUE(c.outboxIsAFile ? readFile(at("outbox")) == "a file"
                                    : filesIn(at("outbox")).empty());
        bool said = false;
        for (const std::string& line : lines) {
            said = said || line.find("mail not saved") != std::string::npos;
        }
        EXPECT_TRUE(said);
    }
    // With the obstacle gone the same services object saves again, so an earlier failure does not
    // stick.
    std::filesystem::remove_all(at("outbox"));
    EXPECT_TRUE(services.sendEmailAndFilePic("kept", "", at("Yumbelle.png")));
}

// The clock stands still, so both mails ask for 1700000000123 and the second moves on to
// 1700000000124. Its missing attachment is logged and left out, but the mail is still saved.
TEST_F(PlatformDesktopTest, OutboxMailsOfOneMillisecondKeepEachOther) {
    services.sendEmail("first", "");
    services.sendEmailAndFilePic("second", "", at("missing.png"));
    EXPECT_EQ(filesIn(at("outbox")).size(), 2u);
    EXPECT_TRUE(FileUtility::is_file(at("outbox/1700000000124.eml").c_str()));
    EXPECT_TRUE(logged("mail attachment " + at("missing.png") + " left out: not a readable file"));
    EXPECT_EQ(readFile(at("outbox/1700000000124.eml")).find("attachment"), std::string::npos);
}

TEST_F(PlatformDesktopTest, WithoutAWritableFolderNoMailIsSaved) {
    services.setWritablePath("");
    services.sendEmail("lost", "");
    EXPECT_TRUE(logged("mail not sent: no outbox folder is set"));
}

TEST_F(PlatformDesktopTest, Base64MatchesTheStandardVectors) {
    // One, two and three input bytes end in two, one and no padding signs. The bytes ff fe 00
    // split into the six-bit values 63, 63, 56 and 0, which gives //4A and covers bytes above 127
    // and a NUL.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(
            MimeMessage::base64(reinterpret_cast<const unsigned char*>(input.data()), input.size()),
            expected);
    }
}

TEST_F(PlatformDesktopTest, StorePagesAndNewsAreOnlyLogged) {
    DesktopPlatformServices* installed = DesktopPlatformServices::install();
    EXPECT_EQ(SystemFunctionManager::getInstance()->getBackend(), installed);
    services.showMoreGame();
    services.doNewsBlast();
    services.refreshDCIM("/p/1.jpg");
    EXPECT_TRUE(logged("more games: no store on the desktop"));
    EXPECT_TRUE(logged("news: none on the desktop"));
    EXPECT_TRUE(logged("picture saved: /p/1.jpg"));
    EXPECT_FALSE(services.checkNetworkAvailable());
    // The manager is shared by the whole process, so the installed back end is taken out again for
    // later tests.
    SystemFunctionManager::getInstance()->setBackend(nullptr);
}

}  // namespace
