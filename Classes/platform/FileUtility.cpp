/*
 * Path and folder helpers on top of engine::FileIo: they classify a path, join names, create
 * folders and clear folder trees. Removal is a recursion between two helpers: emptyFolder lists a
 * folder and hands each entry to removeEntry, which calls emptyFolder again for a subfolder before
 * removing it. Failures are logged where they happen and travel up as false.
 */
#include "Classes/platform/FileUtility.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "Classes/platform/SystemFunctionManager.h"
#include "engine/base/FileIo.h"
#include "engine/base/Log.h"

std::string FileUtility::getStoragePath() {
    return SystemFunctionManager::getInstance()->getSdCardPath();
}

bool FileUtility::createDirectory(const char* path) {
    if (!path || !*path) {
        return false;
    }
    return engine::FileIo::makeFolder(path);
}

// Null parts count as empty. Both "a" and "a/" joined with "b" give "a/b"; an empty dir gives
// "/b", an absolute path.
std::string FileUtility::get_file_path(const char* dir, const char* name) {
    std::string path = dir ? dir : "";
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name ? name : "";
    return path;
}

bool FileUtility::is_dir(const char* path) {
    return path && engine::FileIo::kindOf(path) == engine::FileIo::Kind::Folder;
}

bool FileUtility::is_file(const char* path) {
    return path && engine::FileIo::kindOf(path) == engine::FileIo::Kind::RegularFile;
}

// Only a definite Missing gives false, so a path whose kind is Unknown counts as existing.
bool FileUtility::exists(const char* path) {
    return path && engine::FileIo::kindOf(path) != engine::FileIo::Kind::Missing;
}

// The caller sets checked to true first; it is only ever cleared here. Once it is false the answer
// is false even for a taken name, so read checked before relying on a false result.
bool FileUtility::nameTaken(const std::string& path, bool& checked) {
    switch (engine::FileIo::kindOf(path)) {
        case engine::FileIo::Kind::Missing:
            return false;
        case engine::FileIo::Kind::Unknown:
            checked = false;
            return false;
        default:
            return checked;
    }
}

namespace {

bool removeEntry(const std::string& path);

// Every entry of the folder, read whole before anything goes: a folder that cannot be read to
// its end has nothing removed.
bool emptyFolder(const std::string& path) {
    std::vector<std::string> names;
    if (!engine::FileIo::listFolder(path, names)) {
        engine::logError("cannot read folder %s: %s; nothing in it removed", path.c_str(),
                         std::strerror(errno));
        return false;
    }
    bool ok = true;
    for (const std::string& name : names) {
        // removeEntry stands left of && so that it runs for every entry; with ok first, one
        // failure would skip all the rest.
        ok = removeEntry(FileUtility::get_file_path(path.c_str(), name.c_str())) && ok;
    }
    return ok;
}

bool removeEntry(const std::string& path) {
    engine::FileIo* io = engine::FileIo::get();
    if (FileUtility::is_dir(path.c_str())) {
        // rmdir works only on an empty folder, so the contents go first, and the folder stays if
        // any of them could not be removed.
        if (!emptyFolder(path)) {
            return false;
        }
        if (io->rmdir(path.c_str()) != 0) {
            engine::logError("cannot remove folder %s: %s", path.c_str(), std::strerror(errno));
            return false;
        }
        return true;
    }
    if (io->unlink(path.c_str()) != 0) {
        engine::logError("cannot remove %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace

// Clears a folder but leaves the folder itself in place. A path of another kind is itself removed,
// and a missing one counts as success.
bool FileUtility::removeDir(const std::string& path) {
    if (is_dir(path.c_str())) {
        return emptyFolder(path);
    }
    if (!exists(path.c_str())) {
        return true;
    }
    return removeEntry(path);
}

bool FileUtility::isMillisecondFileName(const std::string& name, const char* extension) {
    const size_t length = std::strlen(extension);
    const size_t first = !name.empty() && name[0] == '-' ? 1 : 0;
    // Requires at least one character between sign and extension: "-.jpg" has size 5, equal to 1 +
    // 4, and fails. Testing the size first also keeps the subtractions below from wrapping around.
    if (name.size() <= first + length ||
        name.compare(name.size() - length, length, extension) != 0) {
        return false;
    }
    for (size_t i = first; i < name.size() - length; ++i) {
        // The cast is needed because isdigit is undefined for negative char values other than EOF.
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) {
            return false;
        }
    }
    return true;
}
