/*
 * Makes the files of the manifest in a staging folder with several threads, and swaps the result
 * into the output directory only when none of them failed. build() drives it: it removes the old
 * stamp, clears leftovers, creates the folders, lets the workers call makeFile, then calls
 * moveIntoPlace and writes the stamp. The workers draw entries from a shared counter and add
 * failures to one locked list; each loads a font of its own.
 */
#include "PackBuilder.h"

#include "Art.h"
#include "ImageFile.h"
#include "Painter.h"
#include "SoundArt.h"
#include "TextOutline.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace content {

namespace {

// Both folders lie inside the output directory, so that pack folders can move by rename, which
// does not work across file systems.
const char* kStagingName = ".staging";
const char* kTrashName = ".trash";

// The first font entry in manifest order supplies the font for the pictures as well; the result is
// empty when there is no font entry.
std::string fontSource(const Manifest& manifest) {
    for (const ManifestEntry& e : manifest.entries) {
        if (e.kind == FileKind::Font) {
            return e.text("source");
        }
    }
    return "";
}

// "art/ui/a.png" gives "art"; a file without a folder gives its own name, since find returns npos.
std::string topFolder(const std::string& path) {
    return path.substr(0, path.find('/'));
}

}  // namespace

// The manifest is held by reference and must outlive the builder. A job count below 1 becomes 1.
PackBuilder::PackBuilder(const Manifest& manifest, std::string outDir, int jobs)
    : m_manifest(manifest), m_outDir(std::move(outDir)), m_jobs(jobs < 1 ? 1 : jobs) {}

// Runs on several threads at once, so it changes no member. The file's folder must already exist
// under root.
bool PackBuilder::makeFile(const ManifestEntry& e, const std::string& root, const TextOutline& font,
                           std::string& error) const {
    const std::string file = root + "/" + e.path;
    if (e.kind == FileKind::Font) {
        std::error_code ec;
        // The source path is used as given, so a relative one counts from the working directory.
        fs::copy_file(e.text("source"), file, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = e.path + ": cannot copy " + e.text("source") + ": " + ec.message();
            return false;
        }
        return true;
    }
    if (e.kind == FileKind::Mp3) {
        std::vector<float> samples;
        return synthesise(e, samples, error) && writeMp3(file, samples, error);
    }
    const ArtFunction draw = ArtBook::all().find(e.art);
    if (!draw) {
        error = e.path + ": no drawing called \"" + e.art + "\"";
        return false;
    }
    Painter painter(e.width, e.height, font);
    draw(painter, e);
    if (e.kind == FileKind::Jpeg) {
        const std::vector<uint8_t> pixels = painter.rgb();
        return writeJpeg(file, pixels.data(), e.width, e.height, 90, error);
    }
    // Channel count and pixel buffer have to agree: rgb() gives 3 bytes a pixel, flattened on
    // white, rgba() gives 4.
    const bool opaque = e.art == "background";
    const std::vector<uint8_t> pixels = opaque ? painter.rgb() : painter.rgba();
    return writePng(file, pixels.data(), e.width, e.height, opaque ? 3 : 4, error);
}

// Replaces whole top folders, so old files that the manifest no longer lists go with them, while
// folders it does not name stay.
bool PackBuilder::moveIntoPlace(const std::string& staging, std::string& error) const {
    // A set, because each folder may be moved only once; a second rename would find nothing in
    // staging.
    std::set<std::string> tops;
    for (const ManifestEntry& e : m_manifest.entries) {
        tops.insert(topFolder(e.path));
    }
    const fs::path trash = fs::path(m_outDir) / kTrashName;
    std::error_code ec;
    fs::create_directories(trash, ec);
    for (const std::string& top : tops) {
        const fs::path target = fs::path(m_outDir) / top;
        if (fs::exists(target, ec)) {
            fs::rename(target, trash / top, ec);
            if (ec) {
                error = "cannot move away the old " + target.string() + ": " + ec.message();
                return false;
            }
        }
        fs::rename(fs::path(staging) / top, target, ec);
        if (ec) {
            error = "cannot move in " + target.string() + ": " + ec.message();
            return false;
        }
    }
    // Errors are ignored here: the pack is already in place, and the next build clears both
    // folders again.
    fs::remove_all(trash, ec);
    fs::remove_all(staging, ec);
    return true;
}

bool PackBuilder::build(std::string& error) {
    std::error_code ec;
    const fs::path out(m_outDir);
    fs::create_directories(out, ec);
    // Has to come before any folder is swapped, or an old stamp would stand beside a partly
    // replaced pack.
    fs::remove(out / kStampName, ec);
    const std::string staging = (out / kStagingName).string();
    fs::remove_all(staging, ec);
    fs::remove_all(out / kTrashName, ec);
    for (const ManifestEntry& e : m_manifest.entries) {
        fs::create_directories(fs::path(staging) / fs::path(e.path).parent_path(), ec);
        if (ec) {
            error = "cannot create folders in " + staging + ": " + ec.message();
            return false;
        }
    }

    const std::string fontFile = fontSource(m_manifest);
    std::atomic<size_t> next{0};
    std::mutex errorsMutex;
    std::vector<std::string> errors;
    const auto work = [&]() {
        const TextOutline font(fontFile);
        // next++ hands each index to exactly one worker; a worker stops when it draws an index
        // past the last entry.
        for (size_t i = next++; i < m_manifest.entries.size(); i = next++) {
            std::string why;
            // A font that does not load fails each entry, sounds included.
            if (!font.isLoaded()) {
                why = "cannot load the font \"" + fontFile +
                      "\" that the manifest's font entry copies";
            } else if (makeFile(m_manifest.entries[i], staging, font, why)) {
                continue;
            }
            std::lock_guard<std::mutex> lock(errorsMutex);
            errors.push_back(why);
        }
    };
    std::vector<std::thread> workers;
    // Counts from 1 because the calling thread works too: 4 jobs start 3 threads.
    for (int t = 1; t < m_jobs; ++t) {
        workers.emplace_back(work);
    }
    work();
    for (std::thread& t : workers) {
        t.join();
    }
    // The workers are joined, so the list is read without the lock. At most ten messages are
    // passed on, in the order they were recorded.
    if (!errors.empty()) {
        error = errors.front();
        for (size_t i = 1; i < errors.size() && i < 10; ++i) {
            error += "\n" + errors[i];
        }
        fs::remove_all(staging, ec);
        return false;
    }
    if (!moveIntoPlace(staging, error)) {
        return false;
    }
    // Written under another name and then renamed, so a partly written stamp never carries the
    // real name. The inner block closes the stream before the rename.
    const fs::path stampTemp = out / (std::string(kStampName) + ".tmp");
    {
        std::ofstream stamp(stampTemp, std::ios::binary | std::ios::trunc);
        stamp << m_manifest.entries.size() << " files\n";
        if (!stamp.flush()) {
            error = "cannot write " + stampTemp.string();
            return false;
        }
    }
    fs::rename(stampTemp, out / kStampName, ec);
    if (ec) {
        error = "cannot write the stamp: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace content
