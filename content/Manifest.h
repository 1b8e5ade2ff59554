// The content manifest: every picture, sound and font file of the pack, with its size and look.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace content {

enum class FileKind { Png, Jpeg, Mp3, Font };

struct ManifestEntry {
    std::string path;
    FileKind kind = FileKind::Png;
    int width = 0;
    int height = 0;
    double seconds = 0.0;
    std::string look;
    std::string art;
    nlohmann::json params = nlohmann::json::object();

    bool isPicture() const { return kind == FileKind::Png || kind == FileKind::Jpeg; }
    double number(const char* key, double fallback) const;
    bool flag(const char* key) const;
    std::string text(const char* key, const std::string& fallback = "") const;
};

struct Manifest {
    std::vector<ManifestEntry> entries;
    const ManifestEntry* find(const std::string& path) const;
};

// Reads and checks the manifest; on failure returns false and says why in error.
bool loadManifest(const std::string& file, Manifest& manifest, std::string& error);

// The kind a file name implies by its extension; false when the extension is not one of ours.
bool kindOfPath(const std::string& path, FileKind& kind);

}  // namespace content
