// Generates every file of a manifest into a staging folder and moves the finished pack into
// place, then writes the stamp; an interrupted run leaves no stamp and no half-written folder.
#pragma once

#include "Manifest.h"

#include <string>

namespace content {

class TextOutline;

// Name of the file written last, once the whole pack is in place.
constexpr const char* kStampName = "pack.stamp";

class PackBuilder {
public:
    PackBuilder(const Manifest& manifest, std::string outDir, int jobs);

    bool build(std::string& error);

private:
    bool makeFile(const ManifestEntry& entry, const std::string& root, const TextOutline& font,
                  std::string& error) const;
    bool moveIntoPlace(const std::string& staging, std::string& error) const;

    const Manifest& m_manifest;
    std::string m_outDir;
    int m_jobs;
};

}  // namespace content
