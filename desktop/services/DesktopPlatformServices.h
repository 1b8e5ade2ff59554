// The platform services of the desktop program: the storage root is a folder of the user's
// (their pictures folder unless set), mail goes to xdg-email when it is installed and into an
// .eml file in an outbox folder otherwise, and the store pages are only logged.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "Classes/platform/PlatformServicesBackend.h"

class DesktopPlatformServices : public PlatformServicesBackend {
public:
    DesktopPlatformServices();
    ~DesktopPlatformServices() override;

    // Makes a process-wide instance SystemFunctionManager's back end.
    static DesktopPlatformServices* install();

    // The user's pictures folder: XDG_PICTURES_DIR of user-dirs.dirs, else ~/Pictures.
    static std::string defaultStorageRoot();
    // The value of XDG_PICTURES_DIR in the text of a user-dirs.dirs file: a quoted absolute path
    // or one that starts with $HOME (replaced by home), without trailing slashes; "" when there
    // is none.
    static std::string picturesDirFromText(const std::string& text, const std::string& home);

    void setStorageRoot(const std::string& path) { m_storageRoot = path; }
    const std::string& getStorageRoot() const { return m_storageRoot; }
    // The folder under which the outbox folder of unsent mail is made.
    void setWritablePath(const std::string& path) { m_writablePath = path; }
    std::string getOutboxPath() const;
    // Where xdg-email is looked for, as in PATH (the process's PATH by default).
    void setSearchPath(const std::string& path) {
        m_searchPath = path;
        m_bSearchPathSet = true;
    }

    // Waits for the mail programs started so far (for tests and for the end of the program).
    void waitForChildren();

    void sendEmail(const std::string& subject, const std::string& body) override;
    void popAlertDialog(const std::string& message) override;
    void makeToast(const std::string& text) override;
    void showMoreGame() override;
    void go2MarketDetail(const std::string& id) override;
    void rating() override;
    void contactUs() override;
    void sendEmailAndAssetPic(const std::string& subject, const std::string& body,
                              const std::string& assetPath) override;
    bool sendEmailAndFilePic(const std::string& subject, const std::string& body,
                             const std::string& filePath) override;
    std::string getSdCardPath() override;
    bool checkNetworkAvailable() override;
    bool isTabletAvailable() override;
    float densityScale() override;
    void rateUs() override;
    void doNewsBlast() override;
    void endSession() override;
    void refreshDCIM(const std::string& path) override;

private:
    // True when a mail program took the mail or it was written to the outbox.
    bool sendMail(const std::string& subject, const std::string& body,
                  const std::string& attachment);
    std::string findProgram(const std::string& name) const;
    bool spawn(const std::string& program, const std::vector<std::string>& argv);
    bool writeOutboxMail(const std::string& subject, const std::string& body,
                         const std::string& attachment);
    void reapFinishedChildren();

    std::string m_storageRoot;
    std::string m_writablePath;
    std::string m_searchPath;
    bool m_bSearchPathSet = false;
    std::vector<pid_t> m_children;
};
