/*
 * Sorts names by their first character: a leading "/" goes straight to the disk through FileIo,
 * anything else to the current content source, which is the installed one or else the built-in
 * folder. The reading calls are layered, string on bytes on readFile, so a failure is logged in
 * one place. The content root, source, picture density and writable folder are shared by all
 * callers of the single instance, so a change affects every later lookup.
 */
#include "engine/app/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/FileIo.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

std::string withTrailingSlash(std::string folder) {
    // An empty folder stays empty; a slash added to it would name the root of the disk.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() {
    reset();
}

// The constructor runs this too, so both read the environment afresh for the writable folder.
void FileUtils::reset() {
    m_contentRoot.clear();
    m_folderSource.setRoot({});
    m_source = nullptr;
    m_writablePath = defaultWritablePath();
    m_pictureDensity = 1;
}

void FileUtils::setPictureDensityForScale(float scale) {
    int density = 1;
    // A scale of 1.5 stops at 2 and a scale of 4 at the cap of 3; zero or less leaves 1.
    while (density < kMaxPictureDensity && static_cast<float>(density) < scale)
        ++density;
    m_pictureDensity = density;
}

std::string FileUtils::picturePath(const std::string& name, int& density) const {
    density = 1;
    if (name.empty() || name.front() == '/')
        return name;
    const ContentSource* source = getContentSource();
    // At density 3, "a.png" is tried as "3x/a.png", then "2x/a.png"; the plain name is returned
    // unchecked, so a missing picture only shows when it is read.
    for (int d = m_pictureDensity; d > 1; --d) {
        std::string dense = picturePathAt(name, d);
        if (source->exists(dense)) {
            density = d;
            return dense;
        }
    }
    return name;
}

std::string FileUtils::picturePathAt(const std::string& name, int density) {
    return density > 1 ? std::to_string(density) + "x/" + name : name;
}

std::string FileUtils::defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Only an absolute value counts; an unset, empty or relative one falls through to the next
    // choice.
    if (dataHome && dataHome[0] == '/')
        return std::string(dataHome) + "/yumbelle/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return std::string(home) + "/.local/share/yumbelle/";
    return "./";
}

void FileUtils::setContentRoot(const std::string& folder) {
    // The root is held twice, here for fullPathForFilename and in the folder source for reads, so
    // both must change together. An installed source keeps serving the reads.
    m_contentRoot = folder;
    m_folderSource.setRoot(folder);
}

void FileUtils::setContentSource(ContentSource* source) {
    m_source = source;
}

const ContentSource* FileUtils::getContentSource() const {
    if (m_source)
        return m_source;
    return &m_folderSource;
}

void FileUtils::setWritablePath(const std::string& folder) {
    m_writablePath = folder.empty() ? defaultWritablePath() : withTrailingSlash(folder);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || name.front() == '/' || m_contentRoot.empty())
        return name;
    return withTrailingSlash(m_contentRoot) + name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (name.empty())
        return false;
    if (name.front() == '/')
        return FileIo::isRegularFile(name);
    return getContentSource()->exists(name);
}

bool FileUtils::readFile(const std::string& name, std::vector<uint8_t>& out,
                         std::string& reason) const {
    out.clear();
    if (name.empty()) {
        reason = "empty name";
        return false;
    }
    if (name.front() != '/')
        return getContentSource()->read(name, out, reason);
    if (!FileIo::readRegularFile(name, out)) {
        // errno must be read before any other call can change it; EISDIR gets its own words
        // because it stands for whatever is not a regular file.
        reason = errno == EISDIR ? "not a regular file" : std::strerror(errno);
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> FileUtils::getDataFromFile(const std::string& name) const {
    std::vector<uint8_t> contents;
    std::string reason;
    if (!readFile(name, contents, reason)) {
        logWarn("FileUtils: cannot read \"%s\": %s", fullPathForFilename(name).c_str(),
                reason.c_str());
        return std::nullopt;
    }
    return contents;
}

std::optional<std::string> FileUtils::getStringFromFile(const std::string& name) const {
    std::optional<std::vector<uint8_t>> data = getDataFromFile(name);
    if (!data)
        return std::nullopt;
    return std::string(data->begin(), data->end());
}

bool FileUtils::createDirectories(const std::string& folder) {
    if (folder.empty())
        return false;
    std::string partial;
    size_t start = 0;
    // For "/a/b" the prefixes are "", skipped as empty, then "/a" and "/a/b"; start then passes
    // the end and the loop stops.
    while (start <= folder.size()) {
        size_t slash = folder.find('/', start);
        if (slash == std::string::npos)
            slash = folder.size();
        partial = folder.substr(0, slash);
        if (!partial.empty() && FileIo::get()->mkdir(partial.c_str(), 0755) != 0 &&
            errno != EEXIST) {
            logWarn("FileUtils: cannot create folder \"%s\": %s", partial.c_str(),
                    std::strerror(errno));
            return false;
        }
        start = slash + 1;
    }
    // EEXIST is also what mkdir gives when a plain file has the name, so only this check proves
    // that the result is a folder.
    struct stat info {};
    return FileIo::get()->stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace engine
