// Every flavour looks on screen as its chooser icon promises: the mixture and the batter once
// stirred halfway (before that the milk, eggs and flour still show), the scoop and the cake pop,
// after the game's own recolouring of the pictures it recolours, have the icon's average colour
// within a CIEDE2000 difference of 10.
#include "MediaCheck.h"

#include "Classes/ImageColorSpace.h"
#include "Classes/recipes/IceCreamFlavours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using content_test::Picture;

struct Lab {
    double l = 0, a = 0, b = 0;
};

double linear(double c) {
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Lab toLab(double r, double g, double b) {
    const double lr = linear(r), lg = linear(g), lb = linear(b);
    // sRGB to XYZ (D65), relative to the white point.
    const double x = (0.4124564 * lr + 0.3575761 * lg + 0.1804375 * lb) / 0.95047;
    const double y = 0.2126729 * lr + 0.7151522 * lg + 0.0721750 * lb;
    const double z = (0.0193339 * lr + 0.1191920 * lg + 0.9503041 * lb) / 1.08883;
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

constexpr double kPi = 3.14159265358979323846;

double degrees(double radians) {
    const double d = radians * 180 / kPi;
    return d < 0 ? d + 360 : d;
}

// CIEDE2000 (Sharma, Wu and Dalal's formulation), with kL = kC = kH = 1.
double deltaE2000(const Lab& p, const Lab& q) {
    const double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    const double cMean7 = std::pow((c1 + c2) / 2, 7);
    const double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    const double cp1 = std::hypot(a1, p.b), cp2 = std::hypot(a2, q.b);
    const double h1 = cp1 == 0 ? 0 : degrees(std::atan2(p.b, a1));
    const double h2 = cp2 == 0 ? 0 : degrees(std::atan2(q.b, a2));
    const double dL = q.l - p.l, dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        dh += dh > 180 ? -360 : dh < -180 ? 360 : 0;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh / 2 * kPi / 180);
    const double lMean = (p.l + q.l) / 2, cpMean = (cp1 + cp2) / 2;
    double hMean = h1 + h2;
    if (cp1 * cp2 != 0) {
        hMean = std::fabs(h1 - h2) <= 180 ? (h1 + h2) / 2
                : h1 + h2 < 360           ? (h1 + h2 + 360) / 2
                                          : (h1 + h2 - 360) / 2;
    }
    const double r = kPi / 180;
    const double t = 1 - 0.17 * std::cos((hMean - 30) * r) + 0.24 * std::cos(2 * hMean * r) +
                     0.32 * std::cos((3 * hMean + 6) * r) - 0.20 * std::cos((4 * hMean - 63) * r);
    const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    const double cpMean7 = std::pow(cpMean, 7);
    const double rc = 2 * std::sqrt(cpMean7 / (cpMean7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cpMean, sh = 1 + 0.015 * cpMean * t;
    const double rt = -std::sin(2 * dTheta * r) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

TEST(FlavourColour, DeltaE2000MatchesPublishedPairs) {
    // Pairs from the formula's published test data.
    const struct {
        Lab p, q;
        double expected;
    } cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0000},
        {{50, 2.5, 0}, {50, 0, -2.5}, 4.3065},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(deltaE2000(c.p, c.q), c.expected, 1e-4);
        EXPECT_NEAR(deltaE2000(c.q, c.p), c.expected, 1e-4);
    }
}

bool load(const std::string& path, Picture& picture) {
    std::string error;
    const bool ok =
        content_test::decodePng(std::string(YUMBELLE_CONTENT_DIR) + "/" + path, picture, error);
    EXPECT_TRUE(ok) << error;
    return ok;
}

// The average colour of the fully opaque pixels.
Lab averageColour(const Picture& picture) {
    double r = 0, g = 0, b = 0;
    size_t n = 0;
    for (size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        if (picture.rgba[i + 3] == 255) {
            r += picture.rgba[i];
            g += picture.rgba[i + 1];
            b += picture.rgba[i + 2];
            ++n;
        }
    }
    EXPECT_GT(n, 0u);
    return n ? toLab(r / n, g / n, b / n) : Lab{};
}

struct Shown {
    std::string path;
    const icecream::ColourShift* shift;  // the game's recolouring, or none
};

void expectMatches(const std::string& icon, const std::vector<Shown>& pictures) {
    Picture iconPicture;
    if (!load(icon, iconPicture)) {
        return;
    }
    const Lab promised = averageColour(iconPicture);
    for (const Shown& shown : pictures) {
        Picture picture;
        if (!load(shown.path, picture)) {
            continue;
        }
        if (shown.shift) {
            ImageColorSpace::recolourPixels(picture.rgba.data(), picture.rgba.size(),
                                            shown.shift->hue, shown.shift->saturation,
                                            shown.shift->brightness);
        }
        EXPECT_LT(deltaE2000(promised, averageColour(picture)), 10)
            << shown.path << (shown.shift ? " recoloured" : "") << " against " << icon;
    }
}

TEST(FlavourColour, IceCreamPicturesMatchTheirChooserIcon) {
    // By flavour index: the pictures' names, the scoop's file.
    const char* const names[] = {"strawberry",     "banana",         "chocolate",
                                 "chocolate chip", "vanilla",        "walnut",
                                 "mint",           "pistachio nuts", "grape"};
    const char* const scoops[] = {"strawberry",     "banana",         "chocolate",
                                  "chocolate_chip", "vanilla",        "hutao",
                                  "mint",           "pistachio_nuts", "putao"};
    for (int f = 0; f < 9; ++f) {
        const icecream::ColourShift& shift = icecream::kColourShifts[f];
        const std::string own = std::string("images/iceCream/2.mixing/") + names[f];
        std::vector<Shown> shown = {
            {std::string("images/iceCream/decoration/") + scoops[f] + ".png", nullptr}};
        // Stirring stages 3 to 5 and the bowl poured into the freezer: the flavour's own
        // pictures, or grape's recoloured.
        const std::string later = shift.shifted ? "grape" : names[f];
        for (int stage = 4; stage <= 6; ++stage) {
            shown.push_back(
                {"images/iceCream/2.mixing/" + later + "_" + std::to_string(stage) + ".png",
                 shift.shifted ? &shift : nullptr});
        }
        // The mixture in the small bowl (the chocolates' pictures show the bowl around it).
        if (later == "grape") {
            shown.push_back(
                {"images/iceCream/pouring/grape_1.png", shift.shifted ? &shift : nullptr});
        }
        expectMatches(
            "images/Category/icon_chooseflavor/icon_chooseflavor" + std::to_string(f) + ".png",
            shown);
    }
}

TEST(FlavourColour, CakePopPicturesMatchTheirChooserIcon) {
    // By flavour index: the pictures' name and the numbers of the bowl's seven batter stages,
    // the big cake ball to decorate and the cake balls on the tray.
    const struct {
        const char* name;
        int firstStage, bigBall, ball;
    } flavours[] = {
        {"yuanwei", 39, 21, 18}, {"qiaokelixue", 39, 21, 18}, {"bohe", 39, 21, 18},
        {"caomei", 39, 17, 14},  {"xiangcao", 39, 20, 17},    {"qiaokeli", 39, 19, 16},
    };
    for (int f = 0; f < 6; ++f) {
        const std::string base = std::string("images/cakePop/Ingredients/") + flavours[f].name;
        std::vector<Shown> shown;
        for (int stage = flavours[f].firstStage + 3; stage < flavours[f].firstStage + 7; ++stage) {
            shown.push_back({base + std::to_string(stage) + ".png", nullptr});
        }
        shown.push_back({base + std::to_string(flavours[f].bigBall) + ".png", nullptr});
        shown.push_back({base + std::to_string(flavours[f].ball) + ".png", nullptr});
        expectMatches("images/Category/icon_cakepop flavors/icon_cakepop flavors" +
                          std::to_string(f) + ".png",
                      shown);
    }
}

}  // namespace
