/*
 * Reads and looks up content files under a root folder, both through pathFor(). An absolute path
 * or an empty root leaves the path unchanged.
 */
#include "engine/app/ContentSource.h"

#include <cerrno>
#include <cstring>

#include "engine/base/FileIo.h"

namespace engine {

FolderContentSource::FolderContentSource(std::string root) : m_root(std::move(root)) {}

std::string FolderContentSource::pathFor(const std::string& path) const {
    if (path.empty() || path.front() == '/' || m_root.empty()) {
        return path;
    }
    return m_root.back() == '/' ? m_root + path : m_root + "/" + path;
}

bool FolderContentSource::read(const std::string& path, std::vector<uint8_t>& out,
                               std::string& reason) const {
    if (path.empty()) {
        reason = "empty name";
        return false;
    }
    if (!FileIo::readRegularFile(pathFor(path), out)) {
        // The reason comes from errno as the failed read left it, so no call that could change
        // errno may come between the two.
        reason = errno == EISDIR ? "not a regular file" : std::strerror(errno);
        return false;
    }
    return true;
}

bool FolderContentSource::exists(const std::string& path) const {
    return !path.empty() && FileIo::isRegularFile(pathFor(path));
}

}  // namespace engine
