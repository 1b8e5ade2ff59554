/*
 * Keeps four accounts of the JNI contract in step: the lists kept beside the bridges, the tables
 * in docs/ANDROID.md, the symbols of the loaded library and the Java classes. The lists are the
 * centre, and each test compares them with one of the others. A method renamed or given a new
 * signature in one place therefore has to change in the others too, and the failure message names
 * the row that differs.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "JniContract.h"
#include "support/Jvm.h"

namespace {

using Entries = std::vector<JniContractEntry>;

// The rows of the document's table under the heading: the first three cells of each row whose
// first cell is a backticked Java class (class, name, signature).
Entries documentedRows(const std::string& heading) {
    // The root comes from a build-time macro, so the working directory does not matter. If the
    // file cannot be read, a failure is recorded and the result is empty.
    std::ifstream doc(YUMBELLE_SOURCE_DIR "/docs/ANDROID.md");
    EXPECT_TRUE(doc.good()) << "docs/ANDROID.md cannot be read";
    Entries rows;
    bool inSection = false;
    std::string line;
    while (std::getline(doc, line)) {
        // A second-level heading opens the section when it matches and closes it otherwise. Deeper
        // headings such as "### " do not begin with "## ", so they leave the section open.
        if (line.rfind("## ", 0) == 0) {
            inSection = line == "## " + heading;
            continue;
        }
        if (!inSection || line.rfind("| `", 0) != 0)
            continue;
        std::vector<std::string> cells;
        // Cutting off the leading bar keeps the first cell from being empty. "| `a.B` | `run` |
        // `()V` | note |" gives a.B, run and ()V.
        std::stringstream row(line.substr(1));
        std::string cell;
        while (std::getline(row, cell, '|') && cells.size() < 3) {
            const size_t open = cell.find('`');
            const size_t close = cell.rfind('`');
            // A cell without a pair of backticks is kept as an empty string, so the later cells
            // stay in their columns and the row shows up as a difference.
            cells.push_back(open != std::string::npos && close > open
                                ? cell.substr(open + 1, close - open - 1)
                                : std::string());
        }
        if (cells.size() == 3)
            rows.push_back({cells[0], cells[1], cells[2]});
    }
    // The result is compared as a vector, so the document may list its rows in any order, but the
    // bridge's lists must come sorted in this same way.
    std::sort(rows.begin(), rows.end());
    return rows;
}

std::string describe(const JniContractEntry& entry) {
    return entry.javaClass + "." + entry.name + " " + entry.signature;
}

// Rows in one list and not the other, both ways, for the failure message.
std::string differences(const Entries& document, const Entries& bridge) {
    std::string out;
    // Sets drop repeats: a row documented twice makes the vectors unequal but adds nothing to this
    // message.
    const std::set<JniContractEntry> doc(document.begin(), document.end());
    const std::set<JniContractEntry> code(bridge.begin(), bridge.end());
    for (const JniContractEntry& e : doc)
        if (!code.count(e))
            out += "  only in the document: " + describe(e) + "\n";
    for (const JniContractEntry& e : code)
        if (!doc.count(e))
            out += "  only in the bridge:   " + describe(e) + "\n";
    return out;
}

class JniContractTest : public jnitest::JniTest {};

TEST_F(JniContractTest, TheDocumentListsExactlyTheJavaMethodsTheBridgesCall) {
    const Entries documented = documentedRows("Java methods the native side calls");
    const Entries called = javaMethodsCalled();
    // Without this, two empty lists would count as agreement.
    ASSERT_FALSE(called.empty());
    EXPECT_EQ(documented, called) << differences(documented, called);
}

TEST_F(JniContractTest, TheDocumentListsExactlyTheNativesTheLibraryExports) {
    const Entries documented = documentedRows("Natives the library exports");
    const Entries exported = nativesExported();
    ASSERT_FALSE(exported.empty());
    EXPECT_EQ(documented, exported) << differences(documented, exported);
}

TEST_F(JniContractTest, EveryNativeIsExportedUnderItsJniName) {
    // RTLD_NOLOAD gives a handle only if the library is already in the process and loads nothing
    // itself, so the symbols checked are those of the copy in use. The dlclose below gives that
    // handle back.
    void* library = dlopen(JNI_TEST_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const JniContractEntry& native : nativesExported()) {
        const std::string symbol = nativeSymbolName(native);
        // Compares addresses, so a symbol that exists but leads to a different function fails as
        // well.
        EXPECT_EQ(dlsym(library, symbol.c_str()), native.function) << symbol;
    }
    dlclose(library);
}

// The Java doubles carry the real classes' names: each method and native the bridges name is
// there with that signature, so a signature typed wrong on the native side shows here.
TEST_F(JniContractTest, TheJavaClassesHaveEveryMethodAndNativeWithItsSignature) {
    Entries all = javaMethodsCalled();
    const Entries natives = nativesExported();
    all.insert(all.end(), natives.begin(), natives.end());
    for (const JniContractEntry& entry : all) {
        std::string slashed = entry.javaClass;
        // FindClass wants slashes between packages, while the contract writes dots.
        std::replace(slashed.begin(), slashed.end(), '.', '/');
        jclass type = env()->FindClass(slashed.c_str());
        if (!type) {
            // The failed lookup leaves an exception pending, which must go before the next JNI
            // call. Carrying on lets one run report all the entries that fail.
            env()->ExceptionClear();
            ADD_FAILURE() << "no class " << entry.javaClass;
            continue;
        }
        // Finds instance methods, native ones included, so one lookup serves both lists; a static
        // method would not be found.
        jmethodID id = env()->GetMethodID(type, entry.name.c_str(), entry.signature.c_str());
        if (!id)
            env()->ExceptionClear();
        EXPECT_NE(id, nullptr) << describe(entry);
        env()->DeleteLocalRef(type);
    }
}

}  // namespace
