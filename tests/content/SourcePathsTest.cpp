// Every content path the game's sources name is in the manifest, so the pack has it.
#include "Manifest.h"
#include "SourcePathScan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using content_test::contentPathOf;
using content_test::findStringLiterals;

// The comparison is exact, including case, and looks only at the last extension: "a.in.h" counts
// as a source file, "A.CPP" does not.
bool isSourceFile(const fs::path& p) {
    static const char* const kExtensions[] = {".cpp", ".cc",  ".cxx", ".c",
                                              ".h",   ".hpp", ".hh",  ".inl"};
    for (const char* ext : kExtensions) {
        if (p.extension() == ext) {
            return true;
        }
    }
    return false;
}

// The kind is discarded; only whether kindOfPath recognises the path matters. The answer decides
// if the manifest scan below wants an exact match or a prefix match.
bool hasFileExtension(const std::string& path) {
    content::FileKind kind;
    return content::kindOfPath(path, kind);
}

TEST(SourcePathScan, FindsLiteralsAndSkipsWhatIsNotOne) {
    // Each case puts a quote where a simple search would go wrong: in either sort of comment, in a
    // character literal, behind an escape, after digit separators, inside a raw string with a
    // delimiter, and after encoding prefixes.
    const struct {
        const char* source;
        std::vector<std::string> literals;
    } cases[] = {
        {R"(f("images/a.png"); // "images/comment.png")", {"images/a.png"}},
        {"/* \"images/x.png\" */ g(\"sounds/b.mp3\");", {"sounds/b.mp3"}},
        {R"(h('"'); k("a\"b\\c");)", {"a\"b\\c"}},
        {"int n = 1'000'000; s(\"images/c.png\");", {"images/c.png"}},
        {"auto r = R\"x(images/raw \"quoted\".png)x\";", {"images/raw \"quoted\".png"}},
        {"char c = u8'x'; s(L\"w\");", {"w"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> found;
        for (const auto& literal : findStringLiterals(c.source)) {
            found.push_back(literal.text);
        }
        EXPECT_EQ(found, c.literals) << c.source;
    }
    EXPECT_EQ(findStringLiterals("a\n/*\n*/\n\"x\"").at(0).line, 4);
}

TEST(SourcePathScan, KnowsWhichLiteralsNameContent) {
    EXPECT_EQ(contentPathOf("images/ui/btn_6.png"), "images/ui/btn_6.png");
    EXPECT_EQ(contentPathOf("loading/POINT.png"), "loading/POINT.png");
    EXPECT_EQ(contentPathOf("add.mp3"), "sounds/add.mp3");
    EXPECT_EQ(contentPathOf("sounds/eat.mp3"), "sounds/eat.mp3");
    // The % rule comes before the folder rule, so a pattern yields nothing even though it starts
    // with images/.
    EXPECT_EQ(contentPathOf("images/cakePop/Ingredients/%s%d.png"), "");
    EXPECT_EQ(contentPathOf("sounds/%s"), "");
    EXPECT_EQ(contentPathOf("eat.png"), "");
    EXPECT_EQ(contentPathOf("/Yumbelle.png"), "");
}

TEST(SourcePaths, EveryContentPathInTheSourcesIsInTheManifest) {
    content::Manifest manifest;
    std::string error;
    ASSERT_TRUE(content::loadManifest(YUMBELLE_CONTENT_MANIFEST, manifest, error)) << error;
    std::vector<std::string> missing;
    int scanned = 0;
    for (const char* folder : {"Classes", "jni", "desktop"}) {
        const fs::path root = fs::path(YUMBELLE_SOURCE_DIR) / folder;
        // A folder that does not exist in the source tree is passed over without a failure.
        if (!fs::is_directory(root)) {
            continue;
        }
        for (const auto& item : fs::recursive_directory_iterator(root)) {
            if (!item.is_regular_file() || !isSourceFile(item.path())) {
                continue;
            }
            ++scanned;
            // Binary mode keeps the bytes as they are on disk; lines are counted by '\n' alone, so
            // CRLF endings give the same numbers.
            std::ifstream in(item.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            for (const auto& literal : findStringLiterals(text.str())) {
                const std::string path = contentPathOf(literal.text);
                if (path.empty()) {
                    continue;
                }
                // A literal without a file extension is a folder or a name prefix that the
                // code completes, such as "images/Category" or "images/iceCream/2.mixing/mint_".
                bool known = false;
                for (const auto& e : manifest.entries) {
                    // rfind with position 0 can match only at the start, so it acts as a prefix
                    // test. "images/Category" is satisfied by
                    // "images/Category/sticks/sticks0.png", and the prefix need not end at a
                    // folder boundary.
                    if (hasFileExtension(path) ? e.path == path : e.path.rfind(path, 0) == 0) {
                        known = true;
                        break;
                    }
                }
                if (!known) {
                    // Each entry reads as file:line: "literal", with the literal as the scan
                    // decoded it rather than the derived path, so a bare sound name can be
                    // searched for in the source. A path named in two places is listed twice.
                    missing.push_back(fs::relative(item.path(), YUMBELLE_SOURCE_DIR).string() +
                                      ":" + std::to_string(literal.line) + ": \"" + literal.text +
                                      "\"");
                }
            }
        }
    }
    std::string report;
    // The missing paths are gathered over all folders and reported by one expectation, so a single
    // run lists them all.
    for (const auto& m : missing) {
        report += "\n  " + m;
    }
    EXPECT_TRUE(missing.empty()) << "content paths the sources name but content/manifest.json "
                                    "lacks (add them there):"
                                 << report;
    // The count is stored with the test's result for information and is not compared with
    // anything.
    RecordProperty("scanned_files", scanned);
}

}  // namespace
