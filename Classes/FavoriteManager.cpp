#include "FavoriteManager.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "FileUtility.h"
#include "engine/app/Director.h"
#include "engine/base/Clock.h"
#include "engine/base/FileIo.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

namespace {

std::string favoriteFileName(int64_t milliseconds) {
    char name[32];
    std::snprintf(name, sizeof(name), "%" PRId64 ".png", milliseconds);
    return name;
}

bool endsWith(const std::string& text, const char* suffix) {
    const size_t length = std::strlen(suffix);
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// The render target's picture drawn at `scale` into a new target, read back upright.
engine::Image* newScaledImage(engine::RenderTexture* source, float scale) {
    engine::Sprite* sprite = source->getSprite();
    if (!sprite) {
        return nullptr;
    }
    const engine::Size& size = sprite->getContentSize();
    engine::RenderTexture* target = engine::RenderTexture::create(
        static_cast<int>(size.width * scale), static_cast<int>(size.height * scale));
    if (!target) {
        return nullptr;
    }
    // Drawn from the corner; the caller's sprite is put back as it was afterwards.
    const engine::Point anchor = sprite->getAnchorPoint();
    const engine::Point position = sprite->getPosition();
    const float scaleX = sprite->getScaleX();
    const float scaleY = sprite->getScaleY();
    sprite->setAnchorPoint(engine::Point(0.f, 0.f));
    sprite->setPosition(engine::Point(0.f, 0.f));
    sprite->setScale(scale);
    target->beginWithClear(engine::Color4F{0.f, 0.f, 0.f, 0.f});
    target->drawNode(sprite);
    target->end();
    sprite->setScale(scaleX, scaleY);
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    return target->newImage();
}

}  // namespace

void FavoriteManager::saveToFavorite(engine::RenderTexture* renderTexture,
                                     std::function<void(bool)> done, std::string folder) {
    const auto finish = [&done](bool saved) {
        if (done) {
            done(saved);
        }
    };
    if (engine::Renderer* renderer = engine::Director::getInstance()->getRenderer()) {
        renderer->flush();
    }
    const std::string root = FileUtility::getStoragePath();
    if (root.empty()) {
        // The folders would otherwise be made at the top of the file system.
        engine::logError("saveToFavorite: no storage root");
        finish(false);
        return;
    }
    if (!renderTexture) {
        engine::logError("saveToFavorite: no picture");
        finish(false);
        return;
    }
    const std::string gameDir = root + "/" + folder;
    const std::string favDir = gameDir + "/fav";
    const std::string thumbDir = favDir + "/thumbnail";
    FileUtility::createDirectory(gameDir.c_str());
    FileUtility::createDirectory(favDir.c_str());
    FileUtility::createDirectory(thumbDir.c_str());

    // A name already taken (a save within the same millisecond, or an earlier picture left
    // without its thumbnail) moves on to the next millisecond.
    const engine::TimeOfDay now = engine::Clock::now();
    int64_t milliseconds = now.seconds * 1000 + now.microseconds / 1000;
    std::string picturePath, thumbnailPath;
    do {
        const std::string name = favoriteFileName(milliseconds++);
        picturePath = favDir + "/" + name;
        thumbnailPath = thumbDir + "/" + name;
    } while (FileUtility::exists(picturePath.c_str()) ||
             FileUtility::exists(thumbnailPath.c_str()));

    bool bigSaved = false;
    if (engine::RefPtr<engine::Image> image = renderTexture->newImage()) {
        engine::logDebug("==========================>big normalImgPath:%s", picturePath.c_str());
        bigSaved = image->saveToFile(picturePath, true);
    }

    bool smallSaved = false;
    // Without its picture a thumbnail would be a favourite the gallery cannot open.
    if (bigSaved) {
        if (engine::RefPtr<engine::Image> thumbnail =
                newScaledImage(renderTexture, m_fThumbnailScale)) {
            engine::logDebug("==========================>small thumbnailPath:%s",
                             thumbnailPath.c_str());
            smallSaved = thumbnail->saveToFile(thumbnailPath, true);
        }
        if (!smallSaved) {
            engine::FileIo::get()->unlink(picturePath.c_str());
        }
    }
    engine::logDebug(bigSaved ? "big success" : "big failed");
    engine::logDebug(smallSaved ? "small success" : "small failed");
    finish(bigSaved && smallSaved);
}

void FavoriteManager::obtainFavoritePaths(std::vector<std::string>& pictures,
                                          std::vector<std::string>& thumbnails,
                                          std::string folder) {
    const std::string root = FileUtility::getStoragePath();
    if (root.empty()) {
        return;
    }
    const std::string favDir = root + "/" + folder + "/fav";
    getFilesPathByDir(favDir, pictures);
    getFilesPathByDir(favDir + "/thumbnail", thumbnails);
}

void FavoriteManager::getFilesPathByDir(const std::string& dir, std::vector<std::string>& out) {
    if (!FileUtility::is_dir(dir.c_str())) {
        return;
    }
    DIR* folder = ::opendir(dir.c_str());
    if (!folder) {
        engine::logError("invalid path");
        return;
    }
    while (dirent* entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) {
            continue;
        }
        const std::string full = FileUtility::get_file_path(dir.c_str(), entry->d_name);
        // Folders, links (dangling ones too) and entries whose status cannot be read are left
        // out.
        if (!FileUtility::is_file(full.c_str())) {
            continue;
        }
        if (endsWith(full, ".png") || endsWith(full, ".jpg")) {
            out.push_back(full);
        }
    }
    ::closedir(folder);
}

void FavoriteManager::deleteFile(const std::string& path) {
    FileUtility::removeDir(path);
}

bool FavoriteManager::isFavoriteFileName(const std::string& name) {
    return FileUtility::isMillisecondFileName(name, ".png");
}

void FavoriteManager::removeLeftovers(const std::string& folder,
                                      std::vector<std::string>& removed) {
    const std::string root = FileUtility::getStoragePath();
    if (root.empty()) {
        return;
    }
    const std::string favDir = root + "/" + folder + "/fav";
    const std::string thumbDir = favDir + "/thumbnail";
    engine::FileIo::removeTemporaries(favDir, isFavoriteFileName, removed);
    if (!FileUtility::is_dir(favDir.c_str())) {
        return;
    }
    // The thumbnail is written last: its temporary goes before the pictures are paired.
    engine::FileIo::removeTemporaries(thumbDir, isFavoriteFileName, removed);
    if (!FileUtility::is_dir(thumbDir.c_str())) {
        // The folder is made before any picture is written: without it these are not pictures
        // cut short by a save.
        engine::logDebug("no thumbnail folder %s: favourite pictures kept", thumbDir.c_str());
        return;
    }
    std::vector<std::string> pictures;
    getFilesPathByDir(favDir, pictures);
    for (const std::string& picture : pictures) {
        const std::string name = picture.substr(picture.rfind('/') + 1);
        if (!isFavoriteFileName(name) || !engine::FileIo::isRegularFileNotLink(picture)) {
            continue;
        }
        struct stat info {};
        const std::string thumbnail = thumbDir + "/" + name;
        if (::lstat(thumbnail.c_str(), &info) == 0 || errno != ENOENT) {
            continue;
        }
        if (engine::FileIo::get()->unlink(picture.c_str()) != 0) {
            engine::logError("cannot remove the picture without thumbnail %s: %s", picture.c_str(),
                             std::strerror(errno));
            continue;
        }
        removed.push_back(picture);
    }
}
