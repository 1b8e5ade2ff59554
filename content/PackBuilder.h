// Generates every file of a manifest into a staging folder and moves the finished pack into
// place, then writes the stamp; an interrupted run leaves no stamp and no half-written folder.
#pragma once

#include "Manifest.h"

#include <string>

namespace content {

class TextOutline;

// Name of the file written last, once the whole pack is in place.
constexpr const char* kStampName = "pack.stamp";
// The pictures and their sizes, as the game reads them (TextureCache::kManifestName).
constexpr const char* kPictureListName = "manifest.json";

// The densities the game's pictures are drawn at, in pixels a point: 1 at the pack's root, the
// others in a folder each ("2x/images/...", "3x/images/...") of the same drawings with the same
// sizes in points.
constexpr int kDensities[] = {1, 2, 3};
// The folder of a density's pictures: "" for 1, "2x/" for 2.
std::string densityFolder(int density);

class PackBuilder {
public:
    PackBuilder(const Manifest& manifest, std::string outDir, int jobs);

    bool build(std::string& error);

private:
    // Draws a picture at every density, shrunk by `fit` about its anchor, its labels scaled by
    // `labelScale`.
    bool makeFile(const ManifestEntry& entry, const std::string& root, const TextOutline& font,
                  double fit, double labelScale, std::string& error) const;
    // Pictures of the game's own folders come at every density, but for the full-screen
    // backgrounds (at 2 one would take 17.7 MB of texture memory, and the game shows two or
    // three at once during a scene change) and the pictures the manifest marks "dense": false
    // (the frames of the pouring animations, each shown a fraction of a second, and the batter
    // step holds thirty of them). The desktop's icons, sounds and the font come once.
    static bool hasDensities(const ManifestEntry& entry);
    bool moveIntoPlace(const std::string& staging, std::string& error) const;
    bool writePictureList(std::string& error) const;

    const Manifest& m_manifest;
    std::string m_outDir;
    int m_jobs;
};

}  // namespace content
