// Where the game's content (pictures, sounds, the font) comes from: whole files as bytes by
// their content path ("images/ui/btn.png"). The program installs the back end at start through
// FileUtils::setContentSource; without one, content is read from the folder of
// FileUtils::setContentRoot. A back end answers on the main thread and keeps no reference to
// what it returned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class ContentSource {
public:
    virtual ~ContentSource() = default;

    // The whole file into `out`. False when there is no such file or it cannot be read, with
    // `reason` saying why in a few words for the caller's log line; the source logs nothing.
    virtual bool read(const std::string& path, std::vector<uint8_t>& out,
                      std::string& reason) const = 0;
    // True when read() would find a file at this path.
    virtual bool exists(const std::string& path) const = 0;
};

// Content in a folder of the file system (the desktop). Regular files only: a folder, a named
// pipe or a device in place of a content file is refused without blocking.
class FolderContentSource : public ContentSource {
public:
    // An empty root means the working directory.
    explicit FolderContentSource(std::string root = {});

    void setRoot(std::string root) { m_root = std::move(root); }
    const std::string& getRoot() const { return m_root; }
    // The file a content path names.
    std::string pathFor(const std::string& path) const;

    bool read(const std::string& path, std::vector<uint8_t>& out,
              std::string& reason) const override;
    bool exists(const std::string& path) const override;

private:
    std::string m_root;
};

}  // namespace engine
