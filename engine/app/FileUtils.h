// Where files live: the content root that relative picture and sound paths resolve under, and
// the writable folder for the player's own files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Relative names resolve under this folder; an empty root leaves them relative to the
    // working directory.
    void setContentRoot(const std::string& folder);
    const std::string& getContentRoot() const { return m_contentRoot; }

    // The folder for settings and saved pictures; stored with a trailing "/".
    void setWritablePath(const std::string& folder);
    const std::string& getWritablePath() const { return m_writablePath; }

    // An absolute name is returned as it is; a relative one is placed under the content root.
    std::string fullPathForFilename(const std::string& name) const;
    // True for an existing regular file (after resolving the name).
    bool isFileExist(const std::string& name) const;
    // The whole file, or nothing (with a log line) when it cannot be read.
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;

    // Creates the folder and its missing parents; true when it exists afterwards.
    static bool createDirectories(const std::string& folder);

    // Back to the state of a fresh process (content root empty, default writable folder).
    void reset();

private:
    FileUtils();
    static std::string defaultWritablePath();
    template <typename Buffer>
    std::optional<Buffer> readFile(const std::string& name) const;

    std::string m_contentRoot;
    std::string m_writablePath;
};

}  // namespace engine
