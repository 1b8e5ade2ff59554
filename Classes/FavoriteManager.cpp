/*
 * Keeps each saved favourite as two PNG files of the same name under the storage root: the picture
 * in the folder's "fav" and a scaled copy in "fav/thumbnail". saveToFavorite() writes the picture
 * first and the thumbnail last, and reports success only for both. removeLeftovers() relies on
 * that order: a picture with no thumbnail is taken for a save that was cut short.
 * obtainFavoritePaths() lists both folders, through the same getFilesPathByDir() that the clean-up
 * uses.
 */
#include "Classes/FavoriteManager.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "Classes/platform/FileUtility.h"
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

// The longest 64-bit number takes 20 characters, so with ".png" and the terminator 25 of the 32
// bytes are used at most.
std::string favoriteFileName(int64_t milliseconds) {
    char name[32];
    std::snprintf(name, sizeof(name), "%" PRId64 ".png", milliseconds);
    return name;
}

// The size is checked first because the subtraction is unsigned and would wrap for a text shorter
// than the suffix. Case matters: ".PNG" does not match ".png".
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
    // The sides are cut to whole pixels: 1023 at a scale of 0.25 becomes 255. Failing here needs
    // no restoring, as the sprite has not been touched yet.
    engine::RenderTexture* target = engine::RenderTexture::create(
        static_cast<int>(size.width * scale), static_cast<int>(size.height * scale));
    if (!target) {
        return nullptr;
    }
    // Drawn from the corner; the caller's sprite is put back as it was afterwards.
    const engine::Point anchor = sprite->getAnchorPoint();
    const engine::Point position = sprite->getPosition();
    // Both axes are kept because setScale(scale) below overwrites them with one value, and the
    // caller's sprite may be scaled unevenly.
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

// Runs to the end before returning and calls `done`, if there is one, exactly once on every path.
// It gets true only when both files were written.
void FavoriteManager::saveToFavorite(engine::RenderTexture* renderTexture,
                                     std::function<void(bool)> done, std::string folder) {
    const auto finish = [&done](bool saved) {
        if (done) {
            done(saved);
        }
    };
    // Drawing still queued has to go out first, or the picture read back below could lack it.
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
    // Made from the outside in, as each folder lies within the one before. Whether this worked is
    // decided by the is_dir() check below, which also accepts folders left by earlier saves.
    FileUtility::createDirectory(gameDir.c_str());
    FileUtility::createDirectory(favDir.c_str());
    FileUtility::createDirectory(thumbDir.c_str());
    // The gallery lists only folders of their own: a favourite written through a link (or into
    // a file's place) would be reported saved and never shown.
    for (const std::string& dir : {favDir, thumbDir}) {
        if (!FileUtility::is_dir(dir.c_str())) {
            engine::logError(
                "saveToFavorite: %s is not a folder of its own (a link, a file or "
                "missing): nothing saved",
                dir.c_str());
            finish(false);
            return;
        }
    }

    // A name already taken (a save within the same millisecond, or an earlier picture left
    // without its thumbnail) moves on to the next millisecond.
    const engine::TimeOfDay now = engine::Clock::now();
    int64_t milliseconds = now.seconds * 1000 + now.microseconds / 1000;
    std::string picturePath, thumbnailPath;
    // Handed to both nameTaken() calls and tested after the loop, so that a name whose state could
    // not be told is not written to.
    bool checked = true;
    do {
        // The current millisecond is tried first, then the next. If 1700000000123.png is taken in
        // either folder, both paths move on to 1700000000124.png, which keeps the pair under one
        // name.
        const std::string name = favoriteFileName(milliseconds++);
        picturePath = favDir + "/" + name;
        thumbnailPath = thumbDir + "/" + name;
    } while (FileUtility::nameTaken(picturePath, checked) ||
             FileUtility::nameTaken(thumbnailPath, checked));
    if (!checked) {
        engine::logError("saveToFavorite: cannot tell whether %s is free: nothing saved",
                         picturePath.c_str());
        finish(false);
        return;
    }

    bool bigSaved = false;
    // The full-size image lives only within this block, so its reference is dropped before the
    // thumbnail is drawn and read back.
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
        // A failed thumbnail takes its picture with it, leaving no half favourite behind. If the
        // program ends between the two writes instead, removeLeftovers() finds the picture later.
        if (!smallSaved) {
            engine::FileIo::removeRegularFile(picturePath);
        }
    }
    engine::logDebug(bigSaved ? "big success" : "big failed");
    engine::logDebug(smallSaved ? "small success" : "small failed");
    finish(bigSaved && smallSaved);
}

// Found paths are added behind whatever the vectors already hold. No storage root counts as having
// no favourites, not as a failure. The two lists are not matched by name here, so their lengths
// can differ.
bool FavoriteManager::obtainFavoritePaths(std::vector<std::string>& pictures,
                                          std::vector<std::string>& thumbnails,
                                          std::string folder) {
    const std::string root = FileUtility::getStoragePath();
    if (root.empty()) {
        return true;
    }
    const std::string favDir = root + "/" + folder + "/fav";
    // The pictures and the thumbnails are listed whole, or neither is.
    std::vector<std::string> foundPictures, foundThumbnails;
    // Gathered in local vectors, so if the thumbnails fail after the pictures were listed, the
    // caller's vectors are still unchanged.
    if (!getFilesPathByDir(favDir, foundPictures) ||
        !getFilesPathByDir(favDir + "/thumbnail", foundThumbnails)) {
        return false;
    }
    pictures.insert(pictures.end(), foundPictures.begin(), foundPictures.end());
    thumbnails.insert(thumbnails.end(), foundThumbnails.begin(), foundThumbnails.end());
    return true;
}

// True means the folder was listed or does not exist, as before the first save; false means
// something is there that cannot be listed. The caller needs the difference to tell an empty
// gallery from a failed one.
bool FavoriteManager::getFilesPathByDir(const std::string& dir, std::vector<std::string>& out) {
    switch (engine::FileIo::kindOf(dir)) {
        case engine::FileIo::Kind::Missing:
            engine::logDebug("no favourites: no folder %s", dir.c_str());
            return true;
        case engine::FileIo::Kind::Folder:
            break;
        case engine::FileIo::Kind::Unknown:
            engine::logError("cannot list favourites in %s: %s", dir.c_str(), std::strerror(errno));
            return false;
        default:
            engine::logError("cannot list favourites in %s: not a folder of its own", dir.c_str());
            return false;
    }
    std::vector<std::string> names;
    if (!engine::FileIo::listFolder(dir, names)) {
        engine::logError("cannot list favourites in %s: %s", dir.c_str(), std::strerror(errno));
        return false;
    }
    for (const std::string& name : names) {
        const std::string full = FileUtility::get_file_path(dir.c_str(), name.c_str());
        // The suffix test comes before asking for the entry's kind, so the "thumbnail" folder
        // inside "fav" is already passed over here.
        if (!endsWith(full, ".png") && !endsWith(full, ".jpg")) {
            continue;
        }
        // Folders, links (dangling ones too) and entries whose status cannot be read are left
        // out.
        switch (engine::FileIo::kindOf(full)) {
            case engine::FileIo::Kind::RegularFile:
                out.push_back(full);
                break;
            // One unreadable entry costs only itself: the listing goes on and still returns true,
            // unlike an unreadable folder.
            case engine::FileIo::Kind::Unknown:
                engine::logError("favourite %s left out: %s", full.c_str(), std::strerror(errno));
                break;
            default:
                break;
        }
    }
    return true;
}

// Removes just the file named: a favourite's picture and its thumbnail need a call each.
bool FavoriteManager::deleteFile(const std::string& path) {
    return engine::FileIo::removeRegularFile(path);
}

// Narrower than the listing, which takes any .png or .jpg: this limits the clean-up to names of
// the form saveToFavorite() gives, so a picture put there under another name is left alone.
bool FavoriteManager::isFavoriteFileName(const std::string& name) {
    return FileUtility::isMillisecondFileName(name, ".png");
}

// Clears what an interrupted save leaves, temporaries and pictures without a thumbnail, and adds
// the pictures' paths to `removed`. It must not run while a save is between its two writes,
// because that picture looks just like a leftover.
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
    // The folder must be known to be there before single thumbnails are looked up. Were it
    // missing, every thumbnail would be missing too, and the loop below would remove all the saved
    // pictures.
    switch (engine::FileIo::kindOf(thumbDir)) {
        case engine::FileIo::Kind::Folder:
            break;
        case engine::FileIo::Kind::Unknown:
            engine::logError("cannot check the thumbnail folder %s: %s; favourite pictures kept",
                             thumbDir.c_str(), std::strerror(errno));
            return;
        default:
            // The folder is made before any picture is written: without it these are not
            // pictures cut short by a save.
            engine::logDebug("no thumbnail folder %s: favourite pictures kept", thumbDir.c_str());
            return;
    }
    std::vector<std::string> pictures;
    if (!getFilesPathByDir(favDir, pictures)) {
        return;
    }
    for (const std::string& picture : pictures) {
        // The name after the last slash leads to the partner: fav/1700000000123.png is checked
        // against fav/thumbnail/1700000000123.png.
        const std::string name = picture.substr(picture.rfind('/') + 1);
        // The kind is asked again just before removal, as the entry may have been replaced since
        // it was listed.
        if (!isFavoriteFileName(name) || !engine::FileIo::isRegularFileNotLink(picture)) {
            continue;
        }
        // Only a thumbnail plainly not there lets its picture go; one whose status cannot be
        // read may still be there.
        const std::string thumbnail = thumbDir + "/" + name;
        if (engine::FileIo::kindOf(thumbnail) != engine::FileIo::Kind::Missing) {
            continue;
        }
        // A picture that cannot be removed is logged and kept out of `removed`, and the loop
        // carries on with the next.
        if (engine::FileIo::get()->unlink(picture.c_str()) != 0) {
            engine::logError("cannot remove the picture without thumbnail %s: %s", picture.c_str(),
                             std::strerror(errno));
            continue;
        }
        removed.push_back(picture);
    }
}
