// One favourite's thumbnail in the gallery strip: sized from its file's header when made,
// decoded into a texture of its own only while it is wanted.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"

class FavThumbnail : public engine::Sprite {
public:
    // Never null: a file that is missing, not a picture or larger than pixelBudget() gives a
    // broken thumbnail of size 0 x 0 (an empty frame that can still be chosen and deleted), with a
    // log line.
    static FavThumbnail* create(const std::string& path);

    // The width and height a PNG or JPEG file claims in its header, read without decoding it.
    // False for anything else, or for sides of 0 or beyond what the picture decoder accepts.
    static bool readPictureSize(const std::string& path, int& width, int& height);
    // The most pixels a thumbnail file may have: a thumbnail is a small copy of a picture of the
    // screen, so a file claiming more than the screen shows, in pixels or in design points
    // (the folder is one any app can write into), is broken and never decoded.
    static uint64_t pixelBudget();

    const std::string& getPath() const { return m_path; }
    bool isLoaded() const { return m_bLoaded; }
    // The file could not be read or decoded; it is not tried again.
    bool isBroken() const { return m_bBroken; }

    // Decodes the file into the sprite's own texture. False when the thumbnail is broken (and
    // from now on marked so, with a log line).
    bool load();
    // Frees the decoded pixels; the sprite keeps its size and draws nothing.
    void unload();

protected:
    explicit FavThumbnail(std::string path) : m_path(std::move(path)) {}
    bool initThumbnail();

private:
    void markBroken(const char* why);

    std::string m_path;
    // Size-only texture shown while the pixels are not decoded.
    engine::RefPtr<engine::Texture> m_pStandIn;
    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bLoaded = false;
    bool m_bBroken = false;
};
