/*
 * Turns the JSON manifest into a checked list of entries and answers questions about them.
 * loadManifest takes each item through path, duplicate, file type and size or length checks, and
 * stops at the first one that fails. Keys with no field of their own end up in the entry's params,
 * which number, flag and text read in such a way that a parameter of the wrong type behaves as if
 * it were absent.
 */
#include "Manifest.h"

#include <fstream>
#include <set>

namespace content {

namespace {

// The size test comes first because size() - tail.size() would wrap around for a short string. The
// match is case-sensitive.
bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Checks the path part by part between slashes: "art/a.png" passes, "art/../a.png" fails at its
// second part and "art//a.png" at the empty one.
bool isSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    // The <= lets the loop look at the empty part after a trailing slash: for "art/" start becomes
    // 4, equal to the size, and the path is refused.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return true;
}

}  // namespace

// JSON integers count as numbers too. loadManifest keeps "seconds" out of params, so asking for it
// here gives the fallback.
double ManifestEntry::number(const char* key, double fallback) const {
    const auto it = params.find(key);
    return it != params.end() && it->is_number() ? it->get<double>() : fallback;
}

// Only a JSON true counts; 1 or "true" gives false.
bool ManifestEntry::flag(const char* key) const {
    const auto it = params.find(key);
    return it != params.end() && it->is_boolean() && it->get<bool>();
}

std::string ManifestEntry::text(const char* key, const std::string& fallback) const {
    const auto it = params.find(key);
    return it != params.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Linear search. The pointer leads into entries and is invalid once that vector is cleared or
// reallocated.
const ManifestEntry* Manifest::find(const std::string& path) const {
    for (const ManifestEntry& e : entries) {
        if (e.path == path) {
            return &e;
        }
    }
    return nullptr;
}

// kind is written only when the extension is known; ".PNG" and ".jpeg" are not.
bool kindOfPath(const std::string& path, FileKind& kind) {
    if (endsWith(path, ".png")) {
        kind = FileKind::Png;
    } else if (endsWith(path, ".jpg")) {
        kind = FileKind::Jpeg;
    } else if (endsWith(path, ".mp3")) {
        kind = FileKind::Mp3;
    } else if (endsWith(path, ".otf") || endsWith(path, ".ttf")) {
        kind = FileKind::Font;
    } else {
        return false;
    }
    return true;
}

// After a failed open or parse the manifest keeps what it had; after a bad item it holds the
// entries accepted before that item. Use it only when this returns true.
bool loadManifest(const std::string& file, Manifest& manifest, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file;
        return false;
    }
    // The last argument turns parse exceptions off; bad JSON then yields a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("files") ||
        !doc["files"].is_array()) {
        error = file + ": not a JSON object with a \"files\" array";
        return false;
    }
    std::set<std::string> seen;
    manifest.entries.clear();
    for (const nlohmann::json& item : doc["files"]) {
        ManifestEntry e;
        if (!item.is_object() || !item.contains("path") || !item["path"].is_string()) {
            error = file + ": an entry without a path";
            return false;
        }
        e.path = item["path"].get<std::string>();
        if (!isSafeRelativePath(e.path)) {
            error = file + ": path is not a plain relative path: " + e.path;
            return false;
        }
        if (!seen.insert(e.path).second) {
            error = file + ": listed twice: " + e.path;
            return false;
        }
        if (!kindOfPath(e.path, e.kind)) {
            error = file + ": unknown file type: " + e.path;
            return false;
        }
        e.look = item.value("look", "");
        e.art = item.value("art", "");
        if (e.look.empty() || e.art.empty()) {
            error = file + ": entry needs a look and an art: " + e.path;
            return false;
        }
        if (e.isPicture()) {
            const auto size = item.find("size");
            if (size == item.end() || !size->is_array() || size->size() != 2 ||
                !(*size)[0].is_number_integer() || !(*size)[1].is_number_integer()) {
                error = file + ": picture needs \"size\": [width, height]: " + e.path;
                return false;
            }
            e.width = (*size)[0].get<int>();
            e.height = (*size)[1].get<int>();
            if (e.width <= 0 || e.height <= 0 || e.width > 4096 || e.height > 4096) {
                error = file + ": picture size out of range: " + e.path;
                return false;
            }
        } else if (e.kind == FileKind::Mp3) {
            e.seconds = item.value("seconds", 0.0);
            // A missing length reads as 0 and fails here. 0.05 itself is refused, 60 is accepted.
            if (!(e.seconds > 0.05 && e.seconds <= 60.0)) {
                error = file + ": sound needs \"seconds\" between 0.05 and 60: " + e.path;
                return false;
            }
        } else if (item.value("source", "").empty()) {
            error = file + ": font needs a \"source\" file: " + e.path;
            return false;
        }
        // A font's "source" passes through here as well, which is how text("source") finds it
        // later.
        for (auto it = item.begin(); it != item.end(); ++it) {
            if (it.key() != "path" && it.key() != "size" && it.key() != "seconds" &&
                it.key() != "look" && it.key() != "art") {
                e.params[it.key()] = it.value();
            }
        }
        manifest.entries.push_back(std::move(e));
    }
    return true;
}

}  // namespace content
