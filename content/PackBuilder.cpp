/*
 * Builds a pack from a manifest in two parallel passes over its entries. The first draws each
 * picture on a roomy canvas to learn how far it and its labels must shrink; the second draws,
 * copies or synthesises the files into a staging folder. Between the passes the shrink values are
 * levelled within groups, so frames and like buttons agree. If no entry failed, the staged top
 * folders are renamed into the output folder, then the picture list and last the stamp are
 * written. The old stamp is removed before anything else, so a run that stops midway is left
 * without one.
 */
#include "PackBuilder.h"

#include "Art.h"
#include "ImageFile.h"
#include "Painter.h"
#include "SoundArt.h"
#include "TextOutline.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace content {

namespace {

// Both folders sit inside the output folder, which lets moveIntoPlace() work by renaming instead
// of copying.
const char* kStagingName = ".staging";
const char* kTrashName = ".trash";

// The first font entry wins: its "source" is the font all labels are measured and drawn with.
// Further font entries are just copied.
std::string fontSource(const Manifest& manifest) {
    for (const ManifestEntry& e : manifest.entries) {
        if (e.kind == FileKind::Font) {
            return e.text("source");
        }
    }
    return "";
}

std::string topFolder(const std::string& path) {
    // Without a slash find() gives npos and the whole path comes back: "images/a.png" gives
    // "images", "icon.png" stays "icon.png" and is later moved as a single file.
    return path.substr(0, path.find('/'));
}

// Points every drawing keeps clear of its canvas's edges.
constexpr double kMargin = 2;

// Pictures drawn edge to edge on purpose: backgrounds and what the manifest marks "fills".
bool fillsItsCanvas(const ManifestEntry& e) {
    // A JPEG counts as filling whatever its art, so it is measured without extra room and keeps
    // scale 1.
    return e.kind != FileKind::Png || e.art == "background" || e.flag("fills");
}

// The point a drawing shrinks about, as fractions of its canvas: the manifest's "anchor" (where
// the game holds the picture) or the centre.
void shrinkPoint(const ManifestEntry& e, double& fx, double& fy) {
    // The centre is set first, so an "anchor" that is absent or not an array of two numbers leaves
    // it in force.
    fx = fy = 0.5;
    const auto it = e.params.find("anchor");
    if (it != e.params.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
        (*it)[1].is_number()) {
        fx = (*it)[0].get<double>();
        fy = (*it)[1].get<double>();
    }
}

// What a first drawing tells: how much the picture must shrink about its anchor so that nothing
// of it, strokes, shadows, drips and turned frames included, comes nearer than kMargin to an edge
// (it is drawn on a canvas with room all round and measured), and how much its labels had to
// shrink to fit.
struct Fit {
    double scale = 1;
    double labels = 1;
};

// Worked example: on a canvas 100 wide with a centred anchor, a drawing that reaches x = 110 has a
// reach of 60 but room for 48, so the scale becomes 48 / 60 = 0.8. The tightest of the four sides
// decides.
Fit measure(const ManifestEntry& e, const TextOutline& font, ArtFunction draw) {
    Fit fit;
    const bool fills = fillsItsCanvas(e);
    // Density 1 makes a pixel a point. The margin is the longer side, so a 100 x 50 picture is
    // probed on 300 x 250 and what overflows its edges can still be measured.
    Painter probe(e.width, e.height, font, 1, fills ? 0 : std::max(e.width, e.height));
    draw(probe, e);
    // Taken before the early return, because pictures that fill their canvas have labels to level
    // too.
    fit.labels = probe.labelShrink();
    double left = 0, top = 0, right = 0, bottom = 0;
    if (fills || !probe.drawnBox(left, top, right, bottom)) {
        return fit;
    }
    double fx = 0.5, fy = 0.5;
    shrinkPoint(e, fx, fy);
    const double ax = fx * e.width, ay = fy * e.height;
    double scale = 1;
    const auto keep = [&scale](double reach, double room) {
        // An anchor on an edge, or within kMargin of it, leaves no positive room on that side;
        // dividing would give a zero or negative scale, so that side sets no limit.
        if (reach > room && room > 0) {
            scale = std::min(scale, room / reach);
        }
    };
    keep(ax - left, ax - kMargin);
    keep(right - ax, e.width - kMargin - ax);
    keep(ay - top, ay - kMargin);
    keep(bottom - ay, e.height - kMargin - ay);
    fit.scale = scale;
    return fit;
}

// Pictures of one art at one size with a label are one kind of button or icon, whose labels
// share a size.
std::string labelKind(const ManifestEntry& e) {
    // The empty key keeps pictures without a label out of every group in leastOfGroup().
    if (e.text("text").empty() && e.text("label").empty()) {
        return "";
    }
    return e.art + " " + std::to_string(e.width) + "x" + std::to_string(e.height);
}

// The least value of each group (by `key`, empty for none) given to every member.
void leastOfGroup(const std::vector<ManifestEntry>& entries, std::vector<double>& values,
                  const std::function<std::string(const ManifestEntry&)>& key) {
    // Two passes are needed, since the least value may belong to the last member: 1, 0.8 and 0.9
    // under one key all become 0.8.
    std::map<std::string, double> least;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (const std::string k = key(entries[i]); !k.empty()) {
            // emplace() leaves an existing value alone, so the min() below serves both the first
            // member and later ones.
            auto [it, added] = least.emplace(k, values[i]);
            it->second = std::min(it->second, values[i]);
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        if (const std::string k = key(entries[i]); !k.empty()) {
            values[i] = least[k];
        }
    }
}

// Runs work(i) for every i below count on `jobs` threads.
template <typename Work>
void inParallel(size_t count, int jobs, const std::string& fontFile, const Work& work) {
    // The atomic counter hands each index to one thread, so work(i) may write slot i of a shared
    // vector without a lock.
    std::atomic<size_t> next{0};
    const auto run = [&]() {
        // Each thread loads its own font, so no TextOutline is shared between threads.
        const TextOutline font(fontFile);
        for (size_t i = next++; i < count; i = next++) {
            work(i, font);
        }
    };
    std::vector<std::thread> workers;
    // Counting starts at 1 because the calling thread works as well; with one job no thread is
    // created.
    for (int t = 1; t < jobs; ++t) {
        workers.emplace_back(run);
    }
    run();
    for (std::thread& t : workers) {
        t.join();
    }
}

}  // namespace

std::string densityFolder(int density) {
    // The trailing slash lets callers put the result straight before a path: density 2 turns
    // "images/a.png" into "2x/images/a.png".
    return density == 1 ? std::string() : std::to_string(density) + "x/";
}

// The manifest is held by reference and must outlive the builder. A job count below 1 becomes 1.
PackBuilder::PackBuilder(const Manifest& manifest, std::string outDir, int jobs)
    : m_manifest(manifest), m_outDir(std::move(outDir)), m_jobs(jobs < 1 ? 1 : jobs) {}

// Runs on several threads at once, so it changes no member and reports through the caller's own
// error string. The folders below root must exist already; build() makes them beforehand.
bool PackBuilder::makeFile(const ManifestEntry& e, const std::string& root, const TextOutline& font,
                           double fit, double labelScale, std::string& error) const {
    const std::string file = root + "/" + e.path;
    if (e.kind == FileKind::Font) {
        std::error_code ec;
        fs::copy_file(e.text("source"), file, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = e.path + ": cannot copy " + e.text("source") + ": " + ec.message();
            return false;
        }
        return true;
    }
    if (e.kind == FileKind::Mp3) {
        std::vector<float> samples;
        // The && keeps writeMp3() from running when synthesise() has failed, so the first error is
        // the one reported.
        return synthesise(e, samples, error) && writeMp3(file, samples, error);
    }
    const ArtFunction draw = ArtBook::all().find(e.art);
    if (!draw) {
        error = e.path + ": no drawing called \"" + e.art + "\"";
        return false;
    }
    for (const int density : kDensities) {
        // Density 1 comes first in kDensities, so breaking here still leaves the plain file.
        // build() uses the same test when it makes the folders, and the two must agree.
        if (density > 1 && !hasDensities(e)) {
            break;
        }
        const std::string out = root + "/" + densityFolder(density) + e.path;
        Painter painter(e.width, e.height, font, density);
        double fx = 0.5, fy = 0.5;
        shrinkPoint(e, fx, fy);
        // The shrink and the label scale act on later drawing only, so both must be set before
        // draw().
        painter.shrinkAbout(fit, fx, fy);
        painter.setLabelScale(labelScale);
        draw(painter, e);
        const int w = painter.pixelWidth(), h = painter.pixelHeight();
        bool written = false;
        if (e.kind == FileKind::Jpeg) {
            written = writeJpeg(out, painter.rgb().data(), w, h, 90, error);
        } else {
            // Backgrounds are stored as three channels, laid over white by rgb(); other PNGs keep
            // their transparency.
            const bool opaque = e.art == "background";
            const std::vector<uint8_t> pixels = opaque ? painter.rgb() : painter.rgba();
            written = writePng(out, pixels.data(), w, h, opaque ? 3 : 4, error);
        }
        if (!written) {
            return false;
        }
    }
    return true;
}

bool PackBuilder::hasDensities(const ManifestEntry& e) {
    const std::string top = topFolder(e.path);
    return e.isPicture() && e.art != "background" && (e.params.value("dense", true)) &&
           (top == "images" || top == "loading");
}

// Swaps whole top folders, so files that the manifest no longer lists vanish with the old folder,
// while folders outside the set stay untouched. Every name in the set must exist in staging, or
// its rename fails.
bool PackBuilder::moveIntoPlace(const std::string& staging, std::string& error) const {
    std::set<std::string> tops;
    for (const ManifestEntry& e : m_manifest.entries) {
        tops.insert(topFolder(e.path));
    }
    for (const int density : kDensities) {
        if (density > 1) {
            tops.insert(topFolder(densityFolder(density)));
        }
    }
    const fs::path trash = fs::path(m_outDir) / kTrashName;
    std::error_code ec;
    fs::create_directories(trash, ec);
    for (const std::string& top : tops) {
        const fs::path target = fs::path(m_outDir) / top;
        if (fs::exists(target, ec)) {
            // A rename cannot replace a folder that has content, so the old one must move away
            // first.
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
    // The new folders are in place by now, so clean-up errors are ignored; the next build() clears
    // both leftovers at its start.
    fs::remove_all(trash, ec);
    fs::remove_all(staging, ec);
    return true;
}

bool PackBuilder::writePictureList(std::string& error) const {
    // The game's copy of the manifest: the pictures and their sizes, for the stand-ins of
    // pictures that cannot be read.
    nlohmann::json files = nlohmann::json::array();
    for (const ManifestEntry& e : m_manifest.entries) {
        if (e.isPicture()) {
            // Sizes are in points and listed once per picture, whatever its densities: {"path":
            // "images/a.png", "size": [200, 80]}.
            files.push_back({{"path", e.path}, {"size", {e.width, e.height}}});
        }
    }
    const fs::path out = fs::path(m_outDir) / kPictureListName;
    const fs::path temporary = out.string() + ".tmp";
    {
        // Written under a temporary name and renamed afterwards, so a half-written list never
        // bears the final name. The enclosing block closes the stream before the rename.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file << nlohmann::json{{"files", files}}.dump() << "\n";
        // Flushing here brings out buffered write errors; a file that could not be opened fails
        // the same test.
        if (!file.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, out, ec);
    if (ec) {
        error = "cannot write " + out.string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool PackBuilder::build(std::string& error) {
    std::error_code ec;
    const fs::path out(m_outDir);
    fs::create_directories(out, ec);
    fs::remove(out / kStampName, ec);
    const std::string staging = (out / kStagingName).string();
    fs::remove_all(staging, ec);
    fs::remove_all(out / kTrashName, ec);
    for (const ManifestEntry& e : m_manifest.entries) {
        for (const int density : kDensities) {
            if (density > 1 && !hasDensities(e)) {
                break;
            }
            // All folders are made here, on one thread, before makeFile() opens files in them.
            fs::create_directories(
                (fs::path(staging) / (densityFolder(density) + e.path)).parent_path(), ec);
            if (ec) {
                error = "cannot create folders in " + staging + ": " + ec.message();
                return false;
            }
        }
    }

    const std::string fontFile = fontSource(m_manifest);
    const std::vector<ManifestEntry>& entries = m_manifest.entries;
    // Entries that are not measured keep 1.0, which never lowers the value of their group.
    std::vector<double> fits(entries.size(), 1.0), labels(entries.size(), 1.0);
    inParallel(entries.size(), m_jobs, fontFile, [&](size_t i, const TextOutline& font) {
        const ArtFunction draw = ArtBook::all().find(entries[i].art);
        // A missing font or drawing is passed over here; the second pass reports it.
        if (font.isLoaded() && draw && entries[i].isPicture()) {
            const Fit fit = measure(entries[i], font, draw);
            fits[i] = fit.scale;
            labels[i] = fit.labels;
        }
    });
    // Levelling needs the results of all entries, so it stands between the two passes.
    leastOfGroup(entries, labels, labelKind);
    // Every frame of an animation, and the pictures the manifest puts with it ("fit"), shrink as
    // much as the one that needs it most, so the frames stay aligned.
    leastOfGroup(entries, fits,
                 [](const ManifestEntry& e) { return e.text("fit", e.text("animation")); });

    std::mutex errorsMutex;
    std::vector<std::string> errors;
    inParallel(entries.size(), m_jobs, fontFile, [&](size_t i, const TextOutline& font) {
        std::string why;
        if (!font.isLoaded()) {
            why = "cannot load the font \"" + fontFile + "\" that the manifest's font entry copies";
        } else if (makeFile(entries[i], staging, font, fits[i], labels[i], why)) {
            return;
        }
        std::lock_guard<std::mutex> lock(errorsMutex);
        // A failed entry does not stop the others, so one run can report several problems, in the
        // order in which they occurred.
        errors.push_back(why);
    });
    // inParallel() has joined its threads, so the list needs no lock any more. At most ten
    // messages are passed on.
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
    if (!writePictureList(error)) {
        return false;
    }
    // The stamp goes through a temporary file too, so its final name appears only with complete
    // content.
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
