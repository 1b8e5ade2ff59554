/*
 * Checks the string tables of GameData.h against the content manifest. One test gathers the paths
 * the tables hold, adds those built from name patterns and number ranges, and looks each of them
 * up in the manifest; the other pins entries that do not follow their neighbours. No picture is
 * opened: a path counts as present when the manifest lists it. The ranges and patterns are written
 * out here, so they have to be kept in step with the screens that use them.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Classes/GameData.h"

namespace {

// Returns an empty set when the manifest cannot be opened, is not valid JSON or has no "files".
// The caller takes an empty set as a failure to read.
std::set<std::string> manifestPaths() {
    std::ifstream in(std::string(YUMBELLE_SOURCE_DIR) + "/content/manifest.json");
    std::set<std::string> paths;
    if (!in)
        return paths;
    // The last argument turns exceptions off; broken JSON then gives a discarded value, which the
    // next line tests for.
    nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    if (manifest.is_discarded() || !manifest.contains("files"))
        return paths;
    // An entry without "path" adds the empty string instead of throwing.
    for (const auto& file : manifest["files"])
        paths.insert(file.value("path", ""));
    return paths;
}

// The attribute lets the compiler check the arguments against the pattern as it does for printf. A
// result longer than 255 characters is cut to fit the buffer, so patterns have to stay well below
// that.
__attribute__((format(printf, 1, 2))) std::string format(const char* pattern, ...) {
    char buffer[256];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

// The size is deduced from the array, so a table that grows is covered in full without a change
// here.
template <size_t N>
void addAll(std::vector<std::string>& out, const std::string (&table)[N]) {
    out.insert(out.end(), table, table + N);
}

// Every picture the tables name directly or through the name patterns the screens fill them
// into, over the numbers the screens use.
std::vector<std::string> picturesReachableFromTables() {
    std::vector<std::string> paths;
    addAll(paths, cakeMix);
    addAll(paths, ingredientsInBowl);
    addAll(paths, flavor_h);
    addAll(paths, flavorImage);
    addAll(paths, spoon);
    addAll(paths, finishedSuger);
    addAll(paths, flavorImagePath);
    addAll(paths, sugerType);
    addAll(paths, IceCreamType);
    addAll(paths, ingredientPath);
    addAll(paths, listItemType);
    addAll(paths, listItemType_h);
    addAll(paths, Ice_listItemType);
    addAll(paths, Ice_listItemType_h);

    const int kStrawberry = 3;
    for (int flavour = 0; flavour < kCakePopFlavorCount; ++flavour) {
        // Beater frames, tray portion, batter stages.
        std::vector<int> numbers = {31, 32, 33, 39, 40, 41, 42, 43, 44, 45};
        // Strawberry ends up with 11 numbers, the ten shared ones and 2. Each other flavour gets
        // 16, the ten and the frames 1 to 6.
        if (flavour == kStrawberry) {
            numbers.push_back(2);  // strawberries are dropped as one picture, not poured
        } else {
            for (int frame = 1; frame <= 6; ++frame)
                numbers.push_back(frame);
        }
        for (int n : numbers)
            paths.push_back(
                format("images/cakePop/Ingredients/%s%d.png", flavorType[flavour].c_str(), n));
    }

    // Mixing frames 1..3 for every flavour; 4..6 exist only for the flavours that are not
    // recoloured from the grape pictures (chocolate, chocolate chip, grape).
    const std::set<int> kOwnLateFrames = {2, 3, 8};
    for (int flavour = 0; flavour < kIceCreamFlavorCount; ++flavour) {
        // Flavour 3 is in the set and gets frames 1 to 6, the first being
        // "images/iceCream/2.mixing/chocolate chip_1.png"; flavour 0 is not and stops at 3.
        int last = kOwnLateFrames.count(flavour) ? 6 : 3;
        for (int frame = 1; frame <= last; ++frame) {
            paths.push_back(imagePath[flavour] + std::to_string(frame) + ".png");
        }
    }

    struct Category {
        const char* name;
        // Numbers run from 0 to count - 1, so the 29 fruits end at 28.
        int count;
        bool hasItemPictures;
    };
    const Category kCategories[] = {
        {"cakepop flavors", 6, false}, {"chooseflavor", 9, false}, {"candys", 30, true},
        {"extras", 30, true},          {"face", 30, true},         {"sticks", 20, true},
        {"frosting", 30, true},        {"fruits", 29, true},
    };
    for (const Category& category : kCategories) {
        // For "candys" and 0 this gives "images/Category/icon_candys/icon_candys0.png" and, as
        // that category has item pictures, "images/Category/candys/candys0.png".
        for (int i = 0; i < category.count; ++i) {
            paths.push_back(format("%s/icon_%s/icon_%s%d.png", "images/Category", category.name,
                                   category.name, i));
            if (category.hasItemPictures) {
                paths.push_back(
                    format("images/Category/%s/%s%d.png", category.name, category.name, i));
            }
        }
    }
    for (int stick = 0; stick < 20; ++stick) {
        paths.push_back(format("images/Category/sticks/sticks%d.png", stick));
    }
    return paths;
}

TEST(TablesTest, EveryPictureTheTablesCanNameIsInTheContentManifest) {
    std::set<std::string> manifest = manifestPaths();
    // Without this stop an unreadable manifest would show up as every single picture missing.
    ASSERT_FALSE(manifest.empty()) << "content/manifest.json could not be read";
    // Misses are collected so that one run names them all. A path reached by two routes is listed
    // twice.
    std::string missing;
    for (const std::string& path : picturesReachableFromTables()) {
        if (!manifest.count(path))
            missing += "\n  " + path;
    }
    EXPECT_TRUE(missing.empty()) << "missing from the manifest:" << missing;
}

// The entries whose numbering or spelling breaks the pattern of their neighbours.
TEST(TablesTest, IrregularEntriesKeepTheirOwnNumbersAndSpellings) {
    struct Case {
        // A reference into the table itself, which is a global and outlives the case.
        const std::string& actual;
        const char* expected;
    };
    // The spelling differs between tables even for one flavour: entry 3 has a space in imagePath,
    // "chocolate chip_", and an underscore in IceCreamType, "chocolate_chip.png". Making them
    // uniform would break the file names.
    const Case kCases[] = {
        {flavorImage[3], "images/cakePop/Ingredients/caomei16.png"},
        {sugerType[4], "images/cakePop/Ingredients/xiangcao20.png"},
        {finishedSuger[5], "images/cakePop/Ingredients/qiaokeli15.png"},
        {imagePath[3], "images/iceCream/2.mixing/chocolate chip_"},
        {IceCreamType[3], "images/iceCream/decoration/chocolate_chip.png"},
        {IceCreamType[5], "images/iceCream/decoration/hutao.png"},
        {IceCreamType[8], "images/iceCream/decoration/putao.png"},
        {Ice_listItemType[3], "images/ui/btn/btn_extras.png"},
        {flavor_h[0], "images/Category/icon_cakepop flavors/icon_cakepop flavors0_h.png"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.actual, c.expected);
}

}  // namespace
