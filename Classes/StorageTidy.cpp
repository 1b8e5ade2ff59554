/*
 * Sweeps temporaries out of the picture folders, the storage root and the writable folder, in that
 * order. Each sweep is handed the same list for the paths it removes, which is logged once at the
 * end and returned. Name tests limit what each sweep may touch.
 */
#include "Classes/StorageTidy.h"

#include <set>

#include "Classes/EatLayer.h"
#include "Classes/FavLayer.h"
#include "Classes/FavoriteManager.h"
#include "Classes/platform/DeviceServices.h"
#include "Classes/platform/FileUtility.h"
#include "engine/app/FileUtils.h"
#include "engine/app/Settings.h"
#include "engine/base/FileIo.h"
#include "engine/base/Log.h"

std::vector<std::string> StorageTidy::removeLeftovers() {
    std::vector<std::string> removed;
    const std::string root = FileUtility::getStoragePath();
    // With an empty root, root + "/" + folder would become a path at the top of the file system,
    // so these sweeps are skipped.
    if (root.empty()) {
        engine::logDebug("no storage root: only the writable folder is tidied");
    } else {
        // The eating stage saves favourites and album pictures in its share folder, the
        // gallery lists and saves in its own: one folder today, kept apart if they ever part.
        for (const std::string& folder :
             std::set<std::string>{EatLayer::kShareFolder, FavLayer::kFolder}) {
            // The set merges equal names, so a folder shared by both stages is swept once.
            engine::FileIo::removeTemporaries(root + "/" + folder, DeviceServices::isAlbumFileName,
                                              removed);
            FavoriteManager::getInstance()->removeLeftovers(folder, removed);
        }
        engine::FileIo::removeTemporaries(
            root, [](const std::string& name) { return name == EatLayer::kMailPictureName; },
            removed);
    }
    // Runs with or without a storage root, as the writable folder does not depend on it.
    engine::FileIo::removeTemporaries(
        engine::FileUtils::getInstance()->getWritablePath(),
        [](const std::string& name) {
            return name == engine::Settings::kFileName || name == EatLayer::kEatPictureName;
        },
        removed);
    if (!removed.empty()) {
        std::string list;
        for (const std::string& path : removed) {
            list += (list.empty() ? "" : ", ") + path;
        }
        engine::log(engine::kGameLogTag, engine::LogPriority::Info,
                    "removed %zu leftovers of saves cut short: %s", removed.size(), list.c_str());
    }
    return removed;
}
