// Where files live: the content source that relative picture, sound and font paths are read
// from (a folder unless the program installs another), and the writable folder for the player's
// own files. Absolute names are files on the disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/ContentSource.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Relative names resolve under this folder, which the built-in folder source reads; an
    // empty root leaves them relative to the working directory.
    void setContentRoot(const std::string& folder);
    const std::string& getContentRoot() const { return m_contentRoot; }

    // Installs the back end relative names are read from; not owned; null puts the folder of
    // the content root back.
    void setContentSource(ContentSource* source);
    const ContentSource* getContentSource() const;

    // Pictures come drawn at more than one density (pixels a design point): a content path
    // names the picture at 1, and "2x/" + the path the same picture at 2, "3x/" at 3. For a
    // screen of `scale` pixels a point this picks the density nearest at or above it (1 to
    // kMaxPictureDensity); the view calls it when the design size is set.
    static constexpr int kMaxPictureDensity = 3;
    void setPictureDensityForScale(float scale);
    int getPictureDensity() const { return m_pictureDensity; }
    // The name to read a picture from: the chosen density's when the content has it, else the
    // next density below that it has, else the name itself (absolute names too); `density` is
    // set to the picture's.
    std::string picturePath(const std::string& name, int& density) const;
    // The name of a content picture at a density: "2x/" + name for 2, the name itself for 1.
    static std::string picturePathAt(const std::string& name, int density);

    // The folder for settings and saved pictures; stored with a trailing "/".
    void setWritablePath(const std::string& folder);
    const std::string& getWritablePath() const { return m_writablePath; }

    // An absolute name is returned as it is; a relative one is placed under the content root.
    // The name log lines and caches use; reads go through readFile.
    std::string fullPathForFilename(const std::string& name) const;
    // True for an existing regular file: a relative name in the content source, an absolute one
    // on the disk.
    bool isFileExist(const std::string& name) const;
    // The whole file: a relative name from the content source, an absolute one from the disk
    // (regular files only). False with `reason` set and nothing logged, for callers that log
    // the failure in their own words.
    bool readFile(const std::string& name, std::vector<uint8_t>& out, std::string& reason) const;
    // The same, or nothing with a log line.
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;
    std::optional<std::string> getStringFromFile(const std::string& name) const;

    // Creates the folder and its missing parents; true when it exists afterwards.
    static bool createDirectories(const std::string& folder);

    // Back to the state of a fresh process (content root empty, default writable folder).
    void reset();

private:
    FileUtils();
    static std::string defaultWritablePath();

    std::string m_contentRoot;
    std::string m_writablePath;
    int m_pictureDensity = 1;
    FolderContentSource m_folderSource;
    ContentSource* m_source = nullptr;
};

}  // namespace engine
