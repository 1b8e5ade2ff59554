// The game's saves in a loop, for killing at random moments (scripts/kill-test.sh), and the
// check run after each kill.
//
//   yumbelle_save_loop save STORAGE WRITABLE   starts as the game does (removing what the last
//                                              process left), then saves favourites, album
//                                              pictures and settings until killed; prints
//                                              "ready" once saving starts
//   yumbelle_save_loop start STORAGE WRITABLE  the game's start alone: the leftovers removed
//   yumbelle_save_loop check STORAGE WRITABLE  every listed favourite decodes and has its pair,
//                                              no temporary is listed, every album picture
//                                              decodes, the settings parse; exit 1 otherwise.
//                                              Changes nothing; counts the pictures without
//                                              thumbnail and the temporaries on the disk
//
// The saves go through the game's own code: FavoriteManager, DeviceServices::saveToAlbum and
// Settings::flush; old favourites are deleted as the gallery deletes them (thumbnail first).
// The start's tidy is StorageTidy, which the game's start runs.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Classes/FavoriteManager.h"
#include "Classes/StorageTidy.h"
#include "Classes/platform/DeviceServices.h"
#include "DesktopPlatformServices.h"
#include "engine/app/Director.h"
#include "engine/app/FileUtils.h"
#include "engine/app/Settings.h"
#include "engine/backend/egl/HeadlessGLContext.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"

namespace {

constexpr const char* kFolder = "Yumbelle";
constexpr int kWidth = 320;
constexpr int kHeight = 200;
// Favourites kept before the oldest are deleted, so the folder stays small however long it runs.
constexpr size_t kKeep = 6;

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void setUp(const std::string& storage, const std::string& writable) {
    engine::setLogSink([](const char*, engine::LogPriority priority, const std::string& line) {
        if (priority >= engine::LogPriority::Error) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    });
    DesktopPlatformServices::install()->setStorageRoot(storage);
    engine::FileUtils::getInstance()->setWritablePath(writable);
}

int start(const std::string& storage, const std::string& writable) {
    setUp(storage, writable);
    std::printf("removed %zu\n", StorageTidy::removeLeftovers().size());
    return 0;
}

int save(const std::string& storage, const std::string& writable) {
    setUp(storage, writable);
    StorageTidy::removeLeftovers();
    std::unique_ptr<engine::HeadlessGLContext> context =
        engine::HeadlessGLContext::create(kWidth, kHeight);
    if (!context) {
        std::fprintf(stderr, "no headless GL context\n");
        return 1;
    }
    engine::Renderer renderer;
    engine::Director::getInstance()->setRenderer(&renderer);
    std::printf("ready\n");
    std::fflush(stdout);
    for (unsigned round = 0;; ++round) {
        engine::RefPtr<engine::RenderTexture> canvas =
            engine::RenderTexture::create(kWidth, kHeight);
        engine::RefPtr<engine::LayerColor> colour =
            engine::LayerColor::create(engine::Color4B{static_cast<uint8_t>(round * 37),
                                                       static_cast<uint8_t>(round * 11), 200, 255},
                                       kWidth / 2.f, kHeight / 2.f);
        canvas->beginWithClear(engine::Color4F{1.f, 1.f, 1.f, 1.f});
        canvas->drawNode(colour.get());
        canvas->end();
        FavoriteManager::getInstance()->saveToFavorite(canvas.get(), nullptr, kFolder);
        if (engine::RefPtr<engine::Image> image = canvas->newImage()) {
            DeviceServices().saveToAlbum(image.get(), nullptr, kFolder);
        }
        engine::Settings* settings = engine::Settings::getInstance();
        settings->setBoolForKey("Lanched", true);
        settings->setFloatForKey("musicVolume", static_cast<float>(round % 100) / 100.f);
        settings->flush();

        std::vector<std::string> pictures, thumbnails;
        FavoriteManager::getInstance()->obtainFavoritePaths(pictures, thumbnails, kFolder);
        std::sort(thumbnails.begin(), thumbnails.end());
        for (size_t i = 0; i + kKeep < thumbnails.size(); ++i) {
            const std::string picture = storage + "/" + kFolder + "/fav/" + baseName(thumbnails[i]);
            FavoriteManager::getInstance()->deleteFile(thumbnails[i]);
            FavoriteManager::getInstance()->deleteFile(picture);
        }
        std::vector<std::string> album;
        FavoriteManager::getInstance()->getFilesPathByDir(storage + "/" + kFolder, album);
        std::sort(album.begin(), album.end());
        for (size_t i = 0; i + kKeep < album.size(); ++i) {
            FavoriteManager::getInstance()->deleteFile(album[i]);
        }
        engine::AutoreleasePool::getInstance().drain();
    }
}

bool decodes(const std::string& path) {
    engine::RefPtr<engine::Image> image = engine::Image::createWithFile(path);
    return image && image->hasPixels();
}

int check(const std::string& storage, const std::string& writable) {
    setUp(storage, writable);
    int faults = 0;
    const auto fault = [&faults](const std::string& what) {
        std::fprintf(stderr, "kill-test fault: %s\n", what.c_str());
        ++faults;
    };
    std::vector<std::string> pictures, thumbnails, album;
    FavoriteManager::getInstance()->obtainFavoritePaths(pictures, thumbnails, kFolder);
    FavoriteManager::getInstance()->getFilesPathByDir(storage + "/" + kFolder, album);
    std::set<std::string> pictureNames;
    for (const std::string& path : pictures) {
        pictureNames.insert(baseName(path));
    }
    for (const std::vector<std::string>* list : {&pictures, &thumbnails, &album}) {
        for (const std::string& path : *list) {
            if (path.find(".part") != std::string::npos) {
                fault("a temporary is listed: " + path);
            }
        }
    }
    // A thumbnail marks a finished favourite: it must have its picture, and both decode. A
    // picture without a thumbnail is one whose save was cut short; the gallery never shows it.
    size_t orphans = pictures.size();
    for (const std::string& thumbnail : thumbnails) {
        const std::string name = baseName(thumbnail);
        if (!pictureNames.count(name)) {
            fault("a thumbnail without its picture: " + thumbnail);
            continue;
        }
        --orphans;
        if (!decodes(thumbnail)) {
            fault("a thumbnail does not decode: " + thumbnail);
        }
        if (!decodes(storage + "/" + kFolder + "/fav/" + name)) {
            fault("a favourite does not decode: " + name);
        }
    }
    for (const std::string& path : album) {
        if (!decodes(path)) {
            fault("an album picture does not decode: " + path);
        }
    }
    // The settings file, when there is one, is whole JSON with the values written.
    const std::string settingsPath = writable + "/" + engine::Settings::kFileName;
    struct stat info {};
    if (::stat(settingsPath.c_str(), &info) == 0) {
        std::ifstream in(settingsPath, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
        if (document.is_discarded() || !document.is_object() || !document.contains("Lanched")) {
            fault("the settings do not parse: " + text.substr(0, 80));
        }
    }
    // Both folders hold nothing but the game's files, so every temporary in them is one.
    size_t temporaries = 0;
    for (const std::string& root : {storage, writable}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
            const std::string name = entry.path().filename().string();
            temporaries += entry.is_regular_file() && name.size() > 5 &&
                           name.compare(name.size() - 5, 5, ".part") == 0;
        }
    }
    std::printf(
        "favourites %zu, pictures without thumbnail %zu, temporaries %zu, album %zu, "
        "faults %d\n",
        thumbnails.size() - std::min(thumbnails.size(), static_cast<size_t>(faults)), orphans,
        temporaries, album.size(), faults);
    // The decoded pictures are the pool's until it is drained.
    engine::AutoreleasePool::getInstance().drain();
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    if (mode == "save") {
        return save(argv[2], argv[3]);
    }
    if (mode == "start") {
        return start(argv[2], argv[3]);
    }
    if (mode == "check") {
        return check(argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: %s save|start|check STORAGE WRITABLE\n", argv[0]);
    return 2;
}
