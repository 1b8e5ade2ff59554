// The shared textures of the program, loaded once by path (or added under a key) and kept
// until they are removed.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

class Image;

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of the picture file at `path` (a relative path is under the content root),
    // loaded on first use; nullptr with a log line when it cannot be loaded.
    Texture* addImage(const std::string& path);
    // The texture of the picture file, or when it cannot be loaded (missing, garbage, cut short,
    // too large, a folder in its place) a stand-in that draws nothing, of the size the content
    // manifest lists for the file or else kStandInSide square (never the size a broken file
    // claims), with a log line the first time. A broken or partial content pack then leaves
    // gaps in a screen rather than no screen. Null only for an empty path.
    Texture* addImageOrStandIn(const std::string& path);
    static constexpr int kStandInSide = 64;
    // The content's list of its pictures and their sizes: {"files": [{"path": "images/a.png",
    // "size": [w, h]}, ...]}, read the first time a stand-in is needed. Content without one
    // (art dropped in by a player) gets kStandInSide squares.
    static constexpr const char* kManifestName = "manifest.json";
    // Makes a texture of the image and keeps it under `key`, replacing what was there.
    Texture* addImage(Image* image, const std::string& key);
    Texture* getTextureForKey(const std::string& key) const;
    // Drops the texture, so the next addImage with that path reads the file again.
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture* texture);
    void removeAllTextures();
    // Drops every texture nothing but the cache holds (a picture file's texture is read again
    // on its next addImage); those still held by a sprite, a frame or a step stay. Stand-ins
    // stay too, so a broken file is still logged once. Returns how many were dropped.
    size_t removeUnusedTextures();
    size_t getTextureCount() const { return m_textures.size(); }
    // Lets go of the GL storage of every texture read from a picture file that was not drawn in
    // the current frame (Texture::releaseGLStorage); each reads its file again when next drawn.
    // Textures made in memory and stand-ins keep theirs.
    struct Released {
        size_t textures = 0;
        size_t bytes = 0;
    };
    Released releaseUndrawnTextures();
    // After the GL context was lost and made again: every texture loaded from a picture file
    // and uploaded in the old context reads its file again when next drawn. Returns how many
    // will (GpuObjects::restoreAll does this for every texture).
    size_t restoreLostTextures();

private:
    TextureCache() = default;
    // Paths are kept by their resolved name, so "a.png" and its full path are one texture.
    std::string keyFor(const std::string& pathOrKey) const;

    std::unordered_map<std::string, RefPtr<Texture>> m_textures;
    // Stand-ins by the same keys, apart, so that addImage still answers null for those files.
    std::unordered_map<std::string, RefPtr<Texture>> m_standIns;
    // The manifest's picture sizes by content path, read once for the content they came from.
    bool listedSize(const std::string& path, int& width, int& height);
    bool m_listedSizesRead = false;
    std::string m_listedSizesOrigin;
    std::unordered_map<std::string, std::pair<int, int>> m_listedSizes;
};

}  // namespace engine
