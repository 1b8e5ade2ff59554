/*
 * Passes the game's requests for mail, dialogs, storage and the like to the one installed platform
 * object. Each call first goes through backendFor, which returns that object, or logs the name it
 * was given and returns null. A void call then does nothing more, while a call with a result gives
 * a fixed fallback. The only shared state is the back-end pointer, so setBackend has to come
 * before calls whose results matter.
 */
#include "Classes/platform/SystemFunctionManager.h"

#include "Classes/platform/PlatformServicesBackend.h"
#include "engine/base/Log.h"

namespace {

// Building a std::string from a null pointer is undefined behaviour, so null becomes an empty
// string here. The back end therefore cannot tell the two apart.
std::string text(const char* value) {
    return value ? value : "";
}

}  // namespace

void SystemFunctionManager::logFailure(const char* operation) {
    engine::log("from jni", engine::LogPriority::Error, "SystemFunctionManager::%s() failed!",
                operation);
}

PlatformServicesBackend* SystemFunctionManager::backendFor(const char* operation) const {
    if (!m_pBackend) {
        logFailure(operation);
    }
    return m_pBackend;
}

void SystemFunctionManager::sendEmail(const char* subject, const char* body) {
    if (auto* b = backendFor("sendEmail")) {
        b->sendEmail(text(subject), text(body));
    }
}

void SystemFunctionManager::popAlertDialog(const char* message) {
    if (auto* b = backendFor("popAlertDialog")) {
        b->popAlertDialog(text(message));
    }
}

void SystemFunctionManager::makeToast(const char* message) {
    if (auto* b = backendFor("makeToast")) {
        b->makeToast(text(message));
    }
}

void SystemFunctionManager::showMoreGame() {
    if (auto* b = backendFor("showMoreGame")) {
        b->showMoreGame();
    }
}

void SystemFunctionManager::go2MarketDetail(const std::string& id) {
    // The logged name starts with a capital, unlike the method's own; a search of the log has to
    // use that spelling, as with ContactUs below.
    if (auto* b = backendFor("Go2MarketDetail")) {
        b->go2MarketDetail(id);
    }
}

void SystemFunctionManager::rating() {
    if (auto* b = backendFor("rating")) {
        b->rating();
    }
}

void SystemFunctionManager::contactUs() {
    if (auto* b = backendFor("ContactUs")) {
        b->contactUs();
    }
}

void SystemFunctionManager::sendEmailAndAssetPic(const char* subject, const char* body,
                                                 const char* assetPath) {
    if (auto* b = backendFor("sendEmailAndAssetPic")) {
        b->sendEmailAndAssetPic(text(subject), text(body), text(assetPath));
    }
}

bool SystemFunctionManager::sendEmailAndFilePic(const char* subject, const char* body,
                                                const char* filePath) {
    auto* b = backendFor("sendEmailAndFilePic");
    // The && stops at a null back end, so the strings are not even built and the result is false.
    return b && b->sendEmailAndFilePic(text(subject), text(body), text(filePath));
}

std::string SystemFunctionManager::getSdCardPath() {
    auto* b = backendFor("getSdCardPath");
    return b ? b->getSdCardPath() : std::string();
}

bool SystemFunctionManager::checkNetworkAvailable() {
    auto* b = backendFor("checkNetworkAvailable");
    return b && b->checkNetworkAvailable();
}

bool SystemFunctionManager::isTabletAvailable() {
    auto* b = backendFor("isTabletAvailable");
    return b && b->isTabletAvailable();
}

float SystemFunctionManager::densityScale() {
    auto* b = backendFor("densityScale");
    // 0 is the answer when there is no back end to ask, so a caller that divides by the density
    // has to check for it.
    return b ? b->densityScale() : 0.f;
}

void SystemFunctionManager::rateUs() {
    if (auto* b = backendFor("rateUs")) {
        b->rateUs();
    }
}

void SystemFunctionManager::doNewsBlast() {
    if (auto* b = backendFor("doNewsBlast")) {
        b->doNewsBlast();
    }
}

void SystemFunctionManager::endSession() {
    if (auto* b = backendFor("endSession")) {
        b->endSession();
    }
}

void SystemFunctionManager::refreshDCIM(const std::string& path) {
    if (auto* b = backendFor("refreshDCIM")) {
        b->refreshDCIM(path);
    }
}
