// Generates the content pack: every picture, sound and font file the manifest lists.
#include "Manifest.h"
#include "PackBuilder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Prints to stderr and returns 2, which main passes on as the exit status, so a wrong command line
// can be told from a failed load or build, which ends with 1.
int usage() {
    std::fprintf(stderr,
                 "usage: yumbelle_content --manifest FILE --out DIR [--jobs N]\n"
                 "Draws, synthesises and copies every file of the manifest into DIR.\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestFile, outDir;
    // hardware_concurrency() returns 0 when the number of threads cannot be found; the clamp below
    // turns that into 1.
    int jobs = static_cast<int>(std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        // An option that comes last without its value matches no branch and ends in usage(), just
        // as an unknown one does.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--manifest") == 0 && hasValue) {
            manifestFile = argv[++i];
        } else if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
            outDir = argv[++i];
        } else if (std::strcmp(argv[i], "--jobs") == 0 && hasValue) {
            jobs = std::atoi(argv[++i]);
        } else {
            return usage();
        }
    }
    if (manifestFile.empty() || outDir.empty()) {
        return usage();
    }
    // atoi gives 0 for text that is not a number, so "--jobs abc" runs 1 thread, while "--jobs 64"
    // is cut to 16.
    jobs = jobs < 1 ? 1 : jobs > 16 ? 16 : jobs;

    const auto start = std::chrono::steady_clock::now();
    content::Manifest manifest;
    std::string error;
    if (!content::loadManifest(manifestFile, manifest, error)) {
        std::fprintf(stderr, "yumbelle_content: %s\n", error.c_str());
        return 1;
    }
    content::PackBuilder builder(manifest, outDir, jobs);
    if (!builder.build(error)) {
        std::fprintf(stderr, "yumbelle_content: %s\n", error.c_str());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("content pack: %zu files in %s (%.2f s, %d threads)\n", manifest.entries.size(),
                outDir.c_str(), seconds, jobs);
    return 0;
}
