/*
 * Loads picture files into shared textures and hands out the same texture for every name that
 * resolves to the same full path. Two maps with the same kind of key hold the results: m_textures
 * for real pictures, m_standIns for files that failed to load. addImageOrStandIn goes through
 * addImage first and, when that fails, asks listedSize how large the gap should be. The maps hold
 * references through RefPtr, so a raw pointer handed out is good only while its entry or another
 * holder lasts.
 */
#include "engine/render/TextureCache.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/app/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

// Keys given by hand pass through here as well, so storing, finding and removing must all use it
// or they would miss each other's entries.
std::string TextureCache::keyFor(const std::string& pathOrKey) const {
    return FileUtils::getInstance()->fullPathForFilename(pathOrKey);
}

Texture* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        logError("TextureCache: empty picture path");
        return nullptr;
    }
    const std::string key = keyFor(path);
    auto found = m_textures.find(key);
    if (found != m_textures.end()) {
        return found->second.get();
    }
    // Read by the name given: the key is only resolved for the cache, and resolving a name
    // under a relative content root twice would name another file.
    Image* image = Image::createWithFile(path);
    Texture* texture = image ? Texture::createTakingImagePixels(image) : nullptr;
    if (!texture) {
        // Nothing is stored on failure, so another call for the same path tries the file and logs
        // again.
        logError("TextureCache: cannot load texture %s", path.c_str());
        return nullptr;
    }
    // The file of the density read, so that reading it back gives the same pixels.
    texture->setSourceFile(FileUtils::picturePathAt(path, texture->getDensity()));
    m_textures[key] = texture;
    return texture;
}

Texture* TextureCache::addImageOrStandIn(const std::string& path) {
    if (path.empty()) {
        return addImage(path);
    }
    // A file stood in for is not read again (nor logged again) until the cache is emptied.
    const std::string key = keyFor(path);
    auto found = m_standIns.find(key);
    if (found != m_standIns.end()) {
        return found->second.get();
    }
    if (Texture* texture = addImage(path)) {
        return texture;
    }
    // Never the size the broken file claims: a damaged header could make an invisible button
    // cover the screen, or a drop place that can never be reached.
    int width = kStandInSide;
    int height = kStandInSide;
    // The result can be ignored: width and height are written only when the file is listed, and
    // otherwise keep the kStandInSide defaults.
    listedSize(path, width, height);
    logError("TextureCache: standing in for %s with an empty %d x %d picture", path.c_str(), width,
             height);
    Texture* texture = Texture::createStandIn(width, height);
    m_standIns[key] = texture;
    return texture;
}

bool TextureCache::listedSize(const std::string& path, int& width, int& height) {
    FileUtils* files = FileUtils::getInstance();
    // Root and source address together identify the content the sizes were read from; a change in
    // either makes the table stale and has it read again.
    const std::string origin =
        files->getContentRoot() + "\n" +
        std::to_string(reinterpret_cast<uintptr_t>(files->getContentSource()));
    if (!m_listedSizesRead || m_listedSizesOrigin != origin) {
        // Set before the read is tried, so content with a missing or malformed manifest is not
        // searched again for each broken picture.
        m_listedSizesRead = true;
        m_listedSizesOrigin = origin;
        m_listedSizes.clear();
        std::vector<uint8_t> bytes;
        std::string reason;
        if (!files->readFile(kManifestName, bytes, reason)) {
            logDebug("TextureCache: no %s in the content (%s)", kManifestName, reason.c_str());
        } else {
            // With exceptions turned off, bad JSON gives a discarded value, which is not an object
            // and so ends in the "lists no files" branch.
            const nlohmann::json manifest =
                nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
            const auto found = manifest.is_object() ? manifest.find("files") : manifest.end();
            if (found == manifest.end() || !found->is_array()) {
                logError("TextureCache: %s in the content lists no files", kManifestName);
            } else {
                for (const nlohmann::json& entry : *found) {
                    const auto at = entry.is_object() ? entry.find("path") : entry.end();
                    const auto size = entry.is_object() ? entry.find("size") : entry.end();
                    // A malformed entry is skipped alone and the rest still count. A size of [64,
                    // 32] passes; [64], [64, 32, 1] and [64.5, 32] do not.
                    if (at == entry.end() || size == entry.end() || !at->is_string() ||
                        !size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() ||
                        !(*size)[1].is_number_integer())
                        continue;
                    const int w = (*size)[0].get<int>();
                    const int h = (*size)[1].get<int>();
                    if (w > 0 && h > 0 && w <= Image::kMaxDimension && h <= Image::kMaxDimension)
                        m_listedSizes[at->get<std::string>()] = {w, h};
                }
            }
        }
    }
    std::string name = path;
    const std::string& root = files->getContentRoot();
    // The manifest lists paths relative to the root. With root "content", "content/images/a.png"
    // is looked up as "images/a.png", while "content2/a.png" stays whole because the character
    // after the root must be a slash.
    if (!root.empty() && name.size() > root.size() + 1 && name.compare(0, root.size(), root) == 0 &&
        name[root.size()] == '/')
        name = name.substr(root.size() + 1);
    const auto listed = m_listedSizes.find(name);
    if (listed == m_listedSizes.end())
        return false;
    width = listed->second.first;
    height = listed->second.second;
    return true;
}

Texture* TextureCache::addImage(Image* image, const std::string& key) {
    Texture* texture = Texture::createWithImage(image);
    if (!texture) {
        logError("TextureCache: no texture for key %s", key.c_str());
        return nullptr;
    }
    // Reached only once the new texture exists, so a failure leaves the earlier one under this key
    // in place.
    m_textures[keyFor(key)] = texture;
    return texture;
}

size_t TextureCache::restoreLostTextures() {
    size_t restored = 0;
    for (const auto& entry : m_textures) {
        Texture* texture = entry.second.get();
        // A texture with no source file is passed over before restoreAfterLoss is called, so this
        // call leaves it as it was.
        if (!texture->getSourceFile().empty() &&
            texture->restoreAfterLoss() == Texture::Restore::FromFile)
            ++restored;
    }
    return restored;
}

TextureCache::Released TextureCache::releaseUndrawnTextures() {
    Released released;
    for (const auto& entry : m_textures) {
        Texture* texture = entry.second.get();
        if (texture->wasBoundThisFrame())
            continue;
        // A return of zero means nothing was let go, and such a texture is left out of both
        // totals.
        if (const size_t bytes = texture->releaseGLStorage()) {
            ++released.textures;
            released.bytes += bytes;
        }
    }
    return released;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto found = m_textures.find(keyFor(key));
    return found == m_textures.end() ? nullptr : found->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    m_textures.erase(keyFor(key));
    m_standIns.erase(keyFor(key));
}

void TextureCache::removeTexture(Texture* texture) {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (it->second.get() == texture) {
            it = m_textures.erase(it);
        } else {
            it = std::next(it);
        }
    }
}

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of one is the map's own reference. A texture that one sprite also holds counts
        // two and stays.
        if (it->second->getReferenceCount() == 1) {
            it = m_textures.erase(it);
            ++removed;
        } else {
            it = std::next(it);
        }
    }
    return removed;
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
    m_standIns.clear();
    m_listedSizesRead = false;
}

}  // namespace engine
