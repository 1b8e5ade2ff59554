/*
 * Carries out the game's platform requests with what a desktop offers: a pictures folder as
 * storage, a mail program or an outbox folder for mail, and log lines for alerts, toasts and store
 * pages. The storage root is worked out once in the constructor and its folder made when first
 * asked for. Mail goes through sendMail, which looks for xdg-email on the search path, starts it
 * without waiting, and falls back to writing an .eml file. Started processes are remembered in
 * m_children until they are reaped, so setters for the paths must be called before the mail that
 * depends on them.
 */
#include "DesktopPlatformServices.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "Classes/platform/FileUtility.h"
#include "Classes/platform/SystemFunctionManager.h"
#include "HomeFolder.h"
#include "MimeMessage.h"
#include "engine/base/Clock.h"
#include "engine/base/FileIo.h"
#include "engine/base/Log.h"

extern char** environ;

namespace {

constexpr const char* kTag = "from jni";
// An attachment larger than this is left out of an outbox mail rather than read into memory.
constexpr std::streamoff kMaxAttachmentBytes = 64 * 1024 * 1024;

void info(const char* format, const char* value) {
    engine::log(kTag, engine::LogPriority::Info, format, value);
}

// Makes the folder and its missing parents.
bool makeFolders(const std::string& path) {
    // Ends the recursion: an existing folder needs nothing, and an empty path counts as failure.
    if (path.empty() || FileUtility::is_dir(path.c_str())) {
        return !path.empty();
    }
    const size_t slash = path.find_last_of('/');
    // Parents come first, since a folder can only be made inside an existing one. For "/a/b/c"
    // with only "/a" present, the calls go down to "/a", then make "/a/b" and "/a/b/c". A slash at
    // position 0 is the root and is not tried.
    if (slash != std::string::npos && slash > 0 && !makeFolders(path.substr(0, slash))) {
        return false;
    }
    return FileUtility::createDirectory(path.c_str());
}

int64_t nowMilliseconds() {
    const engine::TimeOfDay now = engine::Clock::now();
    // Whole milliseconds: 5 seconds and 250999 microseconds give 5250.
    return now.seconds * 1000 + now.microseconds / 1000;
}

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

DesktopPlatformServices::DesktopPlatformServices() : m_storageRoot(defaultStorageRoot()) {}

// Collects only children that have already finished; one still running is not waited for. Call
// waitForChildren first when that matters.
DesktopPlatformServices::~DesktopPlatformServices() {
    reapFinishedChildren();
}

DesktopPlatformServices* DesktopPlatformServices::install() {
    // Never deleted, so the pointer held by SystemFunctionManager stays valid until the process
    // ends. Installing again reuses the same object.
    static DesktopPlatformServices* instance = new DesktopPlatformServices();
    SystemFunctionManager::getInstance()->setBackend(instance);
    return instance;
}

// Reads line by line, and a later valid entry replaces an earlier one, as it would if a shell read
// the file. Lines that are commented out, unquoted or lack a closing quote are skipped and leave
// the earlier result alone.
std::string DesktopPlatformServices::picturesDirFromText(const std::string& text,
                                                         const std::string& home) {
    std::istringstream in(text);
    std::string line;
    std::string found;
    const std::string key = "XDG_PICTURES_DIR=";
    while (std::getline(in, line)) {
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line.compare(i, key.size(), key) != 0) {
            continue;
        }
        i += key.size();
        if (i >= line.size() || line[i] != '"') {
            continue;
        }
        std::string value;
        bool closed = false;
        for (++i; i < line.size(); ++i) {
            // A backslash makes the next character literal, so an escaped quote becomes part of
            // the path instead of ending it.
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) {
            continue;
        }
        // $HOME must be the whole value or be followed by a slash. With a home of "/home/u",
        // "$HOME/Pics" becomes "/home/u/Pics", while "$HOMES/Pics" stays as it is and is then
        // dropped for not being absolute.
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
            value = home + value.substr(5);
        }
        if (!value.empty() && value[0] == '/') {
            found = value;
        }
    }
    // Trimming lets "$HOME/" compare equal to the home folder in defaultStorageRoot. The size
    // check keeps a lone "/" from becoming empty.
    while (found.size() > 1 && found.back() == '/') {
        found.pop_back();
    }
    return found;
}

std::string DesktopPlatformServices::defaultStorageRoot() {
    const std::string home = desktop::homeFolder();
    std::string config;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config, so the result does not depend
    // on the current folder.
    if (configHome && configHome[0] == '/') {
        config = configHome;
    } else if (!home.empty()) {
        config = home + "/.config";
    }
    std::string pictures;
    if (!config.empty()) {
        // A file that cannot be opened reads as empty text, which leads to the ~/Pictures
        // fallback.
        std::ifstream in(config + "/user-dirs.dirs");
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        pictures = picturesDirFromText(text, home);
    }
    // Pointing it at the home folder itself is how a user switches it off.
    if (pictures.empty() || pictures == home) {
        // Without a home folder there is nothing to fall back on, and the storage root is empty.
        pictures = home.empty() ? "" : home + "/Pictures";
    }
    return pictures;
}

std::string DesktopPlatformServices::getOutboxPath() const {
    return m_writablePath.empty() ? ""
                                  : FileUtility::get_file_path(m_writablePath.c_str(), "outbox");
}

// Makes the folder on demand. If that fails, it is logged and the path is returned all the same,
// so callers learn of it only when they use the path.
std::string DesktopPlatformServices::getSdCardPath() {
    if (!m_storageRoot.empty() && !FileUtility::is_dir(m_storageRoot.c_str()) &&
        !makeFolders(m_storageRoot)) {
        info("storage folder %s cannot be made", m_storageRoot.c_str());
    }
    return m_storageRoot;
}

std::string DesktopPlatformServices::findProgram(const std::string& name) const {
    const char* envPath = std::getenv("PATH");
    // The flag, not an empty m_searchPath, decides whether PATH is used, so setSearchPath("")
    // really means that no program is found.
    const std::string search = m_bSearchPathSet ? m_searchPath : (envPath ? envPath : "");
    size_t begin = 0;
    // With "/a:/b" the entries start at 0 and 3, and begin then becomes 6, past the size of 5. An
    // empty search text gets one pass with an empty entry, which is skipped.
    while (begin <= search.size()) {
        size_t end = search.find(':', begin);
        if (end == std::string::npos) {
            end = search.size();
        }
        const std::string dir = search.substr(begin, end - begin);
        // An empty or relative entry would run whatever lies in the current folder.
        if (!dir.empty() && dir[0] == '/') {
            const std::string candidate = dir + "/" + name;
            struct stat status;
            // Folders usually carry the execute bit too, so the regular-file test is needed beside
            // access. stat follows links, so a link to a program counts.
            if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        begin = end + 1;
    }
    return "";
}

bool DesktopPlatformServices::spawn(const std::string& program,
                                    const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        // The pointers borrow the strings in argv, which outlive the call. The cast is needed
        // because posix_spawn takes non-const pointers.
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // The argument list must end with a null pointer.
    args.push_back(nullptr);
    pid_t pid = 0;
    // The arguments go to the program as they are: no shell sees them.
    const int error = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, args.data(), environ);
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (error != 0) {
        engine::log(kTag, engine::LogPriority::Error, "cannot start %s: %s", program.c_str(),
                    std::strerror(error));
        return false;
    }
    // Kept so that the child can be reaped later; a finished child nobody waits for stays in the
    // process table.
    m_children.push_back(pid);
    return true;
}

void DesktopPlatformServices::reapFinishedChildren() {
    std::vector<pid_t> running;
    for (pid_t pid : m_children) {
        int status = 0;
        // With WNOHANG, 0 means still running. A finished child, or one that can no longer be
        // waited for, is dropped from the list.
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            running.push_back(pid);
        }
    }
    m_children.swap(running);
}

void DesktopPlatformServices::waitForChildren() {
    for (pid_t pid : m_children) {
        int status = 0;
        // Only an interruption by a signal is retried; any other error moves on to the next child.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    m_children.clear();
}

// True means the mail program was started or the file was written, not that a mail was sent. Each
// call first reaps earlier children, which keeps the list short without blocking the game.
bool DesktopPlatformServices::sendMail(const std::string& subject, const std::string& body,
                                       const std::string& attachment) {
    reapFinishedChildren();
    const std::string program = findProgram("xdg-email");
    if (!program.empty()) {
        // The first entry is the name the program sees as its argv[0]; the full path goes to spawn
        // separately.
        std::vector<std::string> argv = {"xdg-email", "--utf8", "--subject",
                                         subject,     "--body", body};
        if (!attachment.empty()) {
            argv.push_back("--attach");
            argv.push_back(attachment);
        }
        if (spawn(program, argv)) {
            info("mail handed to %s", program.c_str());
            return true;
        }
    }
    // Reached both when xdg-email is not found and when it cannot be started.
    return writeOutboxMail(subject, body, attachment);
}

// A missing, oversized or unreadable attachment is logged and left out, and the mail is still
// saved. Only trouble with the outbox folder or the mail file itself makes this fail.
bool DesktopPlatformServices::writeOutboxMail(const std::string& subject, const std::string& body,
                                              const std::string& attachment) {
    const std::string outbox = getOutboxPath();
    if (outbox.empty()) {
        engine::log(kTag, engine::LogPriority::Error, "mail not sent: no outbox folder is set");
        return false;
    }
    if (!FileUtility::createDirectory(outbox.c_str())) {
        engine::log(kTag, engine::LogPriority::Error, "mail not saved: no outbox folder %s",
                    outbox.c_str());
        return false;
    }

    std::vector<unsigned char> bytes;
    bool hasAttachment = false;
    if (!attachment.empty()) {
        std::ifstream in(attachment, std::ios::binary | std::ios::ate);
        // The stream was opened at its end, so the position is the file's size; -1 marks a file
        // that did not open.
        const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
        if (size < 0 || size > kMaxAttachmentBytes || !FileUtility::is_file(attachment.c_str())) {
            info("mail attachment %s left out: not a readable file", attachment.c_str());
        } else {
            in.seekg(0);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // A read that stops early gives fewer bytes than the size measured before, and the
            // attachment is then left out instead of being saved cut short.
            hasAttachment = static_cast<std::streamoff>(bytes.size()) == size;
            if (!hasAttachment) {
                info("mail attachment %s left out: reading it failed", attachment.c_str());
            }
        }
    }

    int64_t id = nowMilliseconds();
    std::string path;
    bool checked = true;
    do {
        // Counts up from the current time until a name is free. If 5250.eml is taken, 5251.eml is
        // used and id ends at 5252, the number that goes into the boundary.
        path = outbox + "/" + std::to_string(id++) + ".eml";
    } while (FileUtility::nameTaken(path, checked));
    // When the check itself fails the mail is given up, since writing could replace an earlier
    // one.
    if (!checked) {
        engine::log(kTag, engine::LogPriority::Error,
                    "mail not saved: cannot tell whether %s is free", path.c_str());
        return false;
    }
    const std::string message =
        MimeMessage::build(subject, body, baseName(attachment), bytes, hasAttachment,
                           "yumbelle-part-" + std::to_string(id));
    if (!engine::FileIo::writeFileAtomically(path, message.data(), message.size())) {
        engine::log(kTag, engine::LogPriority::Error, "mail not saved to %s", path.c_str());
        return false;
    }
    info("no mail program: mail saved to %s", path.c_str());
    return true;
}

void DesktopPlatformServices::sendEmail(const std::string& subject, const std::string& body) {
    sendMail(subject, body, "");
}

bool DesktopPlatformServices::sendEmailAndFilePic(const std::string& subject,
                                                  const std::string& body,
                                                  const std::string& filePath) {
    return sendMail(subject, body, filePath);
}

// Only logs the request; unlike sendEmailAndFilePic, it neither starts a mail program nor writes
// to the outbox.
void DesktopPlatformServices::sendEmailAndAssetPic(const std::string& subject, const std::string&,
                                                   const std::string& assetPath) {
    engine::log(kTag, engine::LogPriority::Info, "mail \"%s\" with asset %s: not on the desktop",
                subject.c_str(), assetPath.c_str());
}

void DesktopPlatformServices::popAlertDialog(const std::string& message) {
    info("alert: %s", message.c_str());
}

void DesktopPlatformServices::makeToast(const std::string& text) {
    info("toast: %s", text.c_str());
}

void DesktopPlatformServices::showMoreGame() {
    info("%s", "more games: no store on the desktop");
}

void DesktopPlatformServices::go2MarketDetail(const std::string& id) {
    info("store page of %s: no store on the desktop", id.c_str());
}

void DesktopPlatformServices::rating() {
    info("%s", "rating: no store on the desktop");
}

void DesktopPlatformServices::rateUs() {
    info("%s", "rate us: no store on the desktop");
}

void DesktopPlatformServices::contactUs() {
    info("%s", "contact us: not on the desktop");
}

// Fixed answer: no connection is probed, so callers see the desktop as offline.
bool DesktopPlatformServices::checkNetworkAvailable() {
    return false;
}

bool DesktopPlatformServices::isTabletAvailable() {
    return false;
}

float DesktopPlatformServices::densityScale() {
    return 1.f;
}

void DesktopPlatformServices::doNewsBlast() {
    info("%s", "news: none on the desktop");
}

void DesktopPlatformServices::endSession() {
    info("%s", "session ended");
}

void DesktopPlatformServices::refreshDCIM(const std::string& path) {
    info("picture saved: %s", path.c_str());
}
