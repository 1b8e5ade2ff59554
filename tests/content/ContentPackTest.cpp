// The generated pack holds every manifest file, each decoding as what its name says at the size
// the manifest gives, and the sizes fit the screens that show them.
#include "Manifest.h"
#include "MediaCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using content::FileKind;
using content::Manifest;
using content::ManifestEntry;
using content_test::Picture;

// The lambda runs once, on first use, and all tests share the result. A load error is reported in
// whichever test asked first; later tests work with whatever was loaded and do not repeat the
// error.
const Manifest& manifest() {
    static const Manifest m = [] {
        Manifest loaded;
        std::string error;
        if (!content::loadManifest(YUMBELLE_CONTENT_MANIFEST, loaded, error)) {
            ADD_FAILURE() << error;
        }
        return loaded;
    }();
    return m;
}

std::string packPath(const std::string& path) {
    return std::string(YUMBELLE_CONTENT_DIR) + "/" + path;
}

// Anything that is not a PNG goes to the JPEG decoder, so callers must filter out sounds and fonts
// first.
bool decode(const ManifestEntry& e, Picture& picture, std::string& error) {
    return e.kind == FileKind::Png ? content_test::decodePng(packPath(e.path), picture, error)
                                   : content_test::decodeJpeg(packPath(e.path), picture, error);
}

// A missing path records a failure and returns an empty entry instead of stopping, so the caller
// can go on to its other paths without a null check.
const ManifestEntry& entry(const std::string& path) {
    const ManifestEntry* e = manifest().find(path);
    static const ManifestEntry missing;
    EXPECT_NE(e, nullptr) << path << " is not in the manifest";
    return e ? *e : missing;
}

TEST(ContentPack, ManifestListsEveryKindOfFile) {
    std::map<FileKind, int> kinds;
    for (const ManifestEntry& e : manifest().entries) {
        ++kinds[e.kind];
        // For "images/ui/frame.png" the slash is at 6, which gives "images". A path without a
        // slash is kept whole, so a file at the top level fails the check below.
        const std::string top = e.path.substr(0, e.path.find('/'));
        // icons/ is the program's icon for the desktop's icon theme, beside the game's files.
        EXPECT_TRUE(top == "images" || top == "loading" || top == "sounds" || top == "icons")
            << e.path;
        // Comparing two truth values checks both directions: an MP3 must be under sounds, and
        // whatever is under sounds must be an MP3.
        EXPECT_EQ(e.kind == FileKind::Mp3, top == "sounds") << e.path;
        if (top == "icons") {
            EXPECT_EQ(e.kind, FileKind::Png) << e.path;
            EXPECT_EQ(e.width, e.height) << e.path;
        }
    }
    EXPECT_GT(kinds[FileKind::Png], 0);
    EXPECT_GT(kinds[FileKind::Jpeg], 0);
    EXPECT_GT(kinds[FileKind::Mp3], 0);
    // Together with the folder checks above, this leaves images or loading as the only places for
    // the font.
    EXPECT_EQ(kinds[FileKind::Font], 1);
}

// A finished pack has its stamp and no .staging entry left beside it.
TEST(ContentPack, IsCompleteOnlyWithItsStamp) {
    EXPECT_TRUE(std::filesystem::exists(packPath("pack.stamp")));
    EXPECT_FALSE(std::filesystem::exists(packPath(".staging")));
}

TEST(ContentPack, EveryPictureDecodesAtItsManifestSize) {
    for (const ManifestEntry& e : manifest().entries) {
        if (!e.isPicture()) {
            continue;
        }
        Picture picture;
        std::string error;
        // Recording the failure and moving on lets one run report every broken picture, where an
        // ASSERT would stop at the first.
        if (!decode(e, picture, error)) {
            ADD_FAILURE() << error;
            continue;
        }
        EXPECT_EQ(picture.width, e.width) << e.path;
        EXPECT_EQ(picture.height, e.height) << e.path;
        // The game's own pictures but the backgrounds come again at two and three pixels a
        // point, the same size in points.
        const std::string top = e.path.substr(0, e.path.find('/'));
        // An entry without a "dense" parameter counts as dense, so a picture that has no larger
        // copies must say so with false. Icons are left out because their top folder is neither
        // images nor loading.
        if ((top != "images" && top != "loading") || e.art == "background" ||
            !e.params.value("dense", true)) {
            continue;
        }
        // A picture of 100 x 50 must also exist as 200 x 100 under 2x/ and as 300 x 150 under 3x/,
        // with the rest of the path unchanged.
        for (const int density : {2, 3}) {
            const std::string dense = std::to_string(density) + "x/" + e.path;
            Picture denser;
            if (!(e.kind == FileKind::Png
                      ? content_test::decodePng(packPath(dense), denser, error)
                      : content_test::decodeJpeg(packPath(dense), denser, error))) {
                ADD_FAILURE() << error;
                continue;
            }
            EXPECT_EQ(denser.width, density * e.width) << dense;
            EXPECT_EQ(denser.height, density * e.height) << dense;
        }
    }
}

TEST(ContentPack, ObjectsHaveAlphaAndBackgroundsAreOpaque) {
    for (const ManifestEntry& e : manifest().entries) {
        if (!e.isPicture()) {
            continue;
        }
        Picture picture;
        std::string error;
        // Here a failed decode ends the test, since the counts below would have no valid pixels to
        // work on.
        ASSERT_TRUE(decode(e, picture, error)) << error;
        size_t visible = 0, opaque = 0;
        // Pixels are four bytes each, red, green, blue and alpha, so alpha sits at 3, 7, 11 and so
        // on. Each comparison adds 0 or 1 to its count.
        for (size_t i = 3; i < picture.rgba.size(); i += 4) {
            visible += picture.rgba[i] > 0;
            opaque += picture.rgba[i] == 255;
        }
        const size_t pixels = picture.rgba.size() / 4;
        if (e.art == "background") {
            EXPECT_EQ(opaque, pixels) << e.path << " is a background and must cover the screen";
        } else if (e.art == "transparent") {
            // Art marked "transparent" must be entirely invisible, so the alpha and emptiness
            // checks for ordinary objects do not apply to it.
            EXPECT_EQ(visible, 0u) << e.path;
        } else {
            EXPECT_TRUE(picture.hasAlphaChannel) << e.path << " needs an alpha channel";
            // A blank or nearly blank object is a drawing that missed its canvas.
            EXPECT_GE(visible * 50, pixels) << e.path << " is almost empty";
        }
    }
}

TEST(ContentPack, PicturesAreWholeUnlessMeantToFillTheirCanvas) {
    for (const ManifestEntry& e : manifest().entries) {
        // JPEG has no alpha channel, so its edge pixels would always count as drawn. Backgrounds
        // and entries flagged "fills" are meant to reach the edge.
        if (e.kind != FileKind::Png || e.art == "background" || e.flag("fills")) {
            continue;
        }
        Picture picture;
        std::string error;
        ASSERT_TRUE(decode(e, picture, error)) << error;
        const auto alpha = [&](int x, int y) {
            // With a width of 10, the pixel at x 3, y 2 has its alpha at (2 * 10 + 3) * 4 + 3 =
            // 95. The cast makes the whole index a size_t, so a large picture cannot overflow an
            // int.
            return picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4 + 3];
        };
        // Counts drawn pixels along the four borders. Corners are counted twice, which does not
        // matter because the only passing total is zero.
        int edgePixels = 0;
        for (int x = 0; x < picture.width; ++x) {
            edgePixels += (alpha(x, 0) > 0) + (alpha(x, picture.height - 1) > 0);
        }
        for (int y = 0; y < picture.height; ++y) {
            edgePixels += (alpha(0, y) > 0) + (alpha(picture.width - 1, y) > 0);
        }
        EXPECT_EQ(edgePixels, 0) << e.path << " (" << e.art
                                 << ") is cut by its canvas: something is drawn on its edge";
    }
}

TEST(ContentPack, FramesOfAnAnimationShareASizeAndAllDiffer) {
    // The pointers stay valid because they point into the static manifest, which is not changed
    // after loading.
    std::map<std::string, std::vector<const ManifestEntry*>> animations;
    for (const ManifestEntry& e : manifest().entries) {
        const std::string name = e.text("animation");
        if (!name.empty()) {
            animations[name].push_back(&e);
        }
    }
    ASSERT_FALSE(animations.empty());
    for (auto& [name, frames] : animations) {
        // Manifest order need not be play order, so frames are sorted by number; the first then
        // serves as the reference for count and size.
        std::sort(frames.begin(), frames.end(), [](const ManifestEntry* a, const ManifestEntry* b) {
            return a->number("frame", 0) < b->number("frame", 0);
        });
        EXPECT_GE(frames.size(), 2u) << name;
        // The first frame states how many there should be. If it gives no number, the default of 0
        // cannot match and the check fails.
        EXPECT_EQ(frames.size(), static_cast<size_t>(frames.front()->number("frames", 0))) << name;
        std::vector<std::vector<uint8_t>> seen;
        for (const ManifestEntry* f : frames) {
            EXPECT_EQ(f->width, frames.front()->width) << f->path;
            EXPECT_EQ(f->height, frames.front()->height) << f->path;
            Picture picture;
            std::string error;
            ASSERT_TRUE(decode(*f, picture, error)) << error;
            // Each frame is compared with all earlier ones, not just the one before, so a repeat
            // anywhere is found; four frames take up to 0 + 1 + 2 + 3 = 6 comparisons. The frame
            // is stored only afterwards, or it would match itself.
            EXPECT_EQ(std::count(seen.begin(), seen.end(), picture.rgba), 0)
                << f->path << " looks the same as an earlier frame of " << name;
            seen.push_back(std::move(picture.rgba));
        }
    }
}

TEST(ContentPack, SizesFitTheLayout) {
    // The widest screen shape, 20:9, is 1422.2 x 640 design points; the tallest, 4:3, 960 x 720.
    for (const ManifestEntry& e : manifest().entries) {
        if (e.art == "background") {
            // One background serves all screens, so it needs the width of the widest and the
            // height of the tallest: 640 * 20 / 9 = 1422.2, rounded up to 1423, and 720.
            EXPECT_GE(e.width, 1423) << e.path;
            EXPECT_GE(e.height, 720) << e.path;
        }
    }
    // Only the width is checked here, so the table must span the widest screen but may have any
    // height.
    EXPECT_GE(entry("images/iceCream/pouring/table.png").width, 1423);
    const struct {
        const char* path;
        int width, height;
    } fixed[] = {
        {"images/ui/dialog/ui02_frame.png", 417, 346},
        {"images/ui/favorite/frame.png", 459, 312},
    };
    for (const auto& f : fixed) {
        EXPECT_EQ(entry(f.path).width, f.width) << f.path;
        EXPECT_EQ(entry(f.path).height, f.height) << f.path;
    }
    // Pictures that replace each other's texture, or lie exactly over each other, share a size.
    const std::vector<std::vector<std::string>> sameSize = {
        {"images/iceCream/pouring/bowl.png", "images/iceCream/pouring/grape_1.png",
         "images/iceCream/pouring/grape_2.png", "images/iceCream/pouring/bowl_2.png"},
        {"images/iceCream/pouring/bowl_6.png", "images/iceCream/pouring/cover.png"},
        {"images/cakePop/Ingredients/clock.png", "images/cakePop/Ingredients/clock_3.png"},
        {"images/cakePop/Ingredients/kaolu_1.png", "images/cakePop/Ingredients/kaolu_4.png"},
        {"images/cakePop/Ingredients/guo3.png", "images/cakePop/Ingredients/guo4.png"},
        {"images/cakePop/Ingredients/jiqi3.png", "images/cakePop/Ingredients/yuanwei31.png"},
        {"images/cakePop/Ingredients/shaozi1.png", "images/cakePop/Ingredients/yuanwei19.png"},
        {"images/cakePop/Ingredients/sticks0.png", "images/Category/sticks/sticks0.png",
         "images/Category/sticks/sticks19.png"},
        {"images/Category/icon_cakepop flavors/icon_cakepop flavors0.png",
         "images/Category/icon_cakepop flavors/icon_cakepop flavors0_h.png"},
        {"images/ui/btn_music_on.png", "images/ui/btn_music_off.png"},
    };
    // Each group is measured against its first picture, so a size change to any member has to be
    // made to the whole group.
    for (const auto& group : sameSize) {
        const ManifestEntry& first = entry(group.front());
        for (const std::string& path : group) {
            EXPECT_EQ(entry(path).width, first.width) << path << " vs " << group.front();
            EXPECT_EQ(entry(path).height, first.height) << path << " vs " << group.front();
        }
    }
}

TEST(ContentPack, EverySoundIsAnMp3OfItsManifestLength) {
    for (const ManifestEntry& e : manifest().entries) {
        if (e.kind != FileKind::Mp3) {
            continue;
        }
        content_test::Mp3Summary mp3;
        std::string error;
        if (!content_test::walkMp3(packPath(e.path), mp3, error)) {
            ADD_FAILURE() << error;
            continue;
        }
        EXPECT_EQ(mp3.sampleRate, 44100) << e.path;
        // The encoder adds its start-up delay and pads the last frame: up to about 0.1 s.
        EXPECT_GE(mp3.seconds, e.seconds) << e.path;
        // A sound listed as 2 seconds may last from 2.00 to 2.12. An MP3 frame holds 1152 samples,
        // about 0.026 s at 44100 Hz, so the margin covers between four and five frames.
        EXPECT_LE(mp3.seconds, e.seconds + 0.12) << e.path;
    }
}

// The loop alone would pass with no font in the manifest; ManifestListsEveryKindOfFile is what
// makes sure there is exactly one.
TEST(ContentPack, TheDialogFontLoads) {
    for (const ManifestEntry& e : manifest().entries) {
        if (e.kind != FileKind::Font) {
            continue;
        }
        std::string family, error;
        EXPECT_TRUE(content_test::loadFont(packPath(e.path), family, error)) << error;
        EXPECT_FALSE(family.empty()) << e.path;
    }
}

}  // namespace
