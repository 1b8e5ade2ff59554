// The process-wide entry to the platform services: forwards each operation to the installed
// back end, and fails softly (a log line, then false, 0 or "") while there is none.
#pragma once

#include <string>

#include "Classes/SingleTon.h"

class PlatformServicesBackend;

class SystemFunctionManager : public SingleTon<SystemFunctionManager> {
public:
    // Not owned; null makes every operation fail softly.
    void setBackend(PlatformServicesBackend* backend) { m_pBackend = backend; }
    PlatformServicesBackend* getBackend() const { return m_pBackend; }

    // Logs "SystemFunctionManager::<operation>() failed!" at error priority under "from jni".
    static void logFailure(const char* operation);

    // Null strings are passed on as "".
    void sendEmail(const char* subject, const char* body);
    void popAlertDialog(const char* message);
    void makeToast(const char* text);
    void showMoreGame();
    void go2MarketDetail(const std::string& id);
    void rating();
    void contactUs();
    void sendEmailAndAssetPic(const char* subject, const char* body, const char* assetPath);
    // False when the mail could not be handed over or kept (no back end included).
    bool sendEmailAndFilePic(const char* subject, const char* body, const char* filePath);
    std::string getSdCardPath();
    bool checkNetworkAvailable();
    bool isTabletAvailable();
    float densityScale();
    void rateUs();
    void doNewsBlast();
    void endSession();
    void refreshDCIM(const std::string& path);

private:
    friend class SingleTon<SystemFunctionManager>;
    SystemFunctionManager() = default;
    ~SystemFunctionManager() = default;
    // The back end, or null after logging the operation's failure line.
    PlatformServicesBackend* backendFor(const char* operation) const;

    PlatformServicesBackend* m_pBackend = nullptr;
};
