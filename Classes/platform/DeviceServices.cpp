/*
 * Gives the game its platform services, mostly by handing each call straight to the
 * SystemFunctionManager singleton. The class holds no state of its own, so a short-lived instance
 * works as well as a lasting one. Only saveToAlbum has real steps: it finds a free file name under
 * the storage root, encodes the image, writes it, reports the result and then asks for a media
 * refresh. showPrivacy and endSession do nothing here.
 */
#include "Classes/platform/DeviceServices.h"

#include <cinttypes>
#include <cstdio>
#include <vector>

#include "Classes/platform/FileUtility.h"
#include "Classes/platform/SystemFunctionManager.h"
#include "engine/base/Clock.h"
#include "engine/base/FileIo.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace {

constexpr const char* kTag = "from jni";

SystemFunctionManager* manager() {
    return SystemFunctionManager::getInstance();
}

// Encodes into memory, so a failure is known before any file is touched; use out only when this
// returns true.
bool encodeJpeg(const engine::Image& image, std::vector<unsigned char>& out) {
    if (!image.encode(engine::ImageFormat::JPEG, false, out)) {
        engine::log(kTag, engine::LogPriority::Error, "saveToAlbum: JPEG encoding failed");
        return false;
    }
    return true;
}

std::string albumFileName(int64_t milliseconds) {
    // The longest name fits: a minus sign, 19 digits, ".jpg" and the terminator take 25 bytes.
    char name[32];
    std::snprintf(name, sizeof(name), "%" PRId64 ".jpg", milliseconds);
    return name;
}

}  // namespace

void DeviceServices::sendEmail(const char* subject, const char* body) {
    manager()->sendEmail(subject, body);
}

void DeviceServices::popAlertDialog(const char* message) {
    manager()->popAlertDialog(message);
}

bool DeviceServices::checkNetworkAvailable() {
    return manager()->checkNetworkAvailable();
}

bool DeviceServices::isTablet() {
    return manager()->isTabletAvailable();
}

void DeviceServices::saveToAlbum(engine::Image* image, std::function<void(bool)> done,
                                 const std::string& folder) {
    const std::string root = getSDCardPath();
    const std::string dir = root + "/" + folder;
    const engine::TimeOfDay now = engine::Clock::now();
    // For example, 12 seconds and 345678 microseconds give 12000 + 345 = 12345, so the first name
    // tried is 12345.jpg.
    int64_t milliseconds = now.seconds * 1000 + now.microseconds / 1000;

    bool saved = false;
    std::string path;
    if (root.empty()) {
        // Without a storage root the folder would land at the top of the file system.
        engine::log(kTag, engine::LogPriority::Error, "saveToAlbum: no storage root");
        // Nothing is written in this branch, but refreshDCIM below still needs a path to report.
        path = dir + "/" + albumFileName(milliseconds);
    } else {
        FileUtility::createDirectory(dir.c_str());
        // Two saves within one millisecond must not overwrite each other's picture.
        path = dir + "/" + albumFileName(milliseconds);
        bool checked = true;
        // If 12345.jpg is taken, 12346.jpg is tried next, and so on. A name that cannot be checked
        // also ends the loop, with checked set to false, so an unreadable folder cannot keep it
        // running.
        while (FileUtility::nameTaken(path, checked)) {
            path = dir + "/" + albumFileName(++milliseconds);
        }
        std::vector<unsigned char> jpeg;
        // This test comes before the write because a name of unknown state may belong to an
        // existing picture, which the write could replace.
        if (!checked) {
            engine::log(kTag, engine::LogPriority::Error,
                        "saveToAlbum: cannot tell whether %s is free: nothing saved", path.c_str());
        } else if (!image) {
            engine::log(kTag, engine::LogPriority::Error, "saveToAlbum: no image");
        } else if (encodeJpeg(*image, jpeg)) {
            saved = engine::FileIo::writeFileAtomically(path, jpeg.data(), jpeg.size());
        }
    }
    // An empty callback is allowed and skipped; calling an empty std::function would throw.
    if (done) {
        done(saved);
    }
    refreshDCIM(path);
}

bool DeviceServices::isAlbumFileName(const std::string& name) {
    // Shares its rule with FileUtility: 12345.jpg passes, while photo.jpg and 12345.png do not. A
    // change to albumFileName must be matched there.
    return FileUtility::isMillisecondFileName(name, ".jpg");
}

void DeviceServices::showMoreGame() {
    manager()->showMoreGame();
}

void DeviceServices::showPrivacy() {}

void DeviceServices::showNewsBlast(NewsBlastMode /*mode*/) {
    engine::log(kTag, engine::LogPriority::Info, "DeviceServices::showNewsBlast");
    manager()->doNewsBlast();
}

void DeviceServices::endSession() {}

void DeviceServices::makeToast(const char* text) {
    manager()->makeToast(text);
}

void DeviceServices::refreshDCIM(const std::string& path) {
    engine::log(kTag, engine::LogPriority::Info, "DeviceServices::refreshDCIM %s", path.c_str());
    manager()->refreshDCIM(path);
}

void DeviceServices::rating() {
    manager()->rating();
}

void DeviceServices::go2MarketDetail(std::string id) {
    manager()->go2MarketDetail(id);
}

void DeviceServices::contactUs() {
    manager()->contactUs();
}

void DeviceServices::sendEmailAndAssetPic(const char* subject, const char* body,
                                          const char* assetPath) {
    manager()->sendEmailAndAssetPic(subject, body, assetPath);
}

bool DeviceServices::sendEmailAndFilePic(const char* subject, const char* body,
                                         const char* filePath) {
    return manager()->sendEmailAndFilePic(subject, body, filePath);
}

float DeviceServices::densityScale() {
    return manager()->densityScale();
}

void DeviceServices::rateUs() {
    manager()->rateUs();
}

std::string DeviceServices::getSDCardPath() {
    return manager()->getSdCardPath();
}
