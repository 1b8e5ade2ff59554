// The ice-cream kitchen: plates, ingredients, mixtures, the pouring bowls, the fridge, cones
// and scoops.
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content {

namespace {

// Draws the pictures of an ice-cream kitchen with cairo and registers them by name. The registered
// functions share one signature: each takes a Painter, whose size sets much of the layout, and a
// ManifestEntry, from which some read a colour, flags or an animation frame. They paint back to
// front, so the order of the steps decides what hides what. The pouring pictures build on shared
// helpers for the bowl, bucket, stream and pool, and the tipped bowl and its stream agree only
// through the kTip constants. Scatter comes from index arithmetic, not random numbers, so these
// patterns repeat exactly from run to run.
constexpr double kPi = 3.14159265358979323846;
const Colour kWhite = Colour::rgb(255, 255, 255);
const Colour kYolk = Colour::rgb(255, 193, 7);
const Colour kChip = Colour::rgb(78, 52, 46);

// Scatters chips over an ellipse by turning about 137.5 degrees (2.39996 radians) per chip, which
// keeps neighbours from lining up in spokes. The distance d jumps about through (i * 7) % 10: chip
// 0 sits at 0.15 of the radii, chip 1 at 0.675, chip 2 at 0.45. It peaks at 0.825, so chip centres
// stay well inside rx and ry. A count of zero draws nothing.
void chips(Painter& p, double cx, double cy, double rx, double ry, int count) {
    for (int i = 0; i < count; ++i) {
        const double a = i * 2.39996, d = 0.15 + 0.75 * ((i * 7) % 10) / 10.0;
        cairo_save(p.cr());
        cairo_translate(p.cr(), cx + rx * d * std::cos(a), cy + ry * d * std::sin(a));
        cairo_rotate(p.cr(), a);
        p.roundedRect(-5, -3.5, 10, 7, 2.5);
        p.fill(kChip);
        // cairo_restore brings back the transform but not the path, so the chip's rectangle has to
        // be dropped by hand or it would join the next shape.
        cairo_new_path(p.cr());
        cairo_restore(p.cr());
    }
}

// The radius stops 5 short of the nearer edge to leave room for the outline. Only a part of
// "bottom" gets the dotted rim; any other value, including a missing one, falls through to the
// shaded white middle.
void roundPlate(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    const double cx = p.w() / 2, cy = p.h() / 2, r = std::min(cx, cy) - 5;
    p.circle(cx, cy, r);
    p.fillOutlined(c, 4, cy - r, cy + r);
    if (e.text("part") == "bottom") {
        p.circle(cx, cy, r * 0.8);
        p.outline(c.darker(0.15), 3);
        for (int i = 0; i < 24; ++i) {
            // Dots are pi / 12, or 15 degrees, apart, so 24 of them close the circle. They sit at
            // 0.9 of the radius, midway between the inner ring at 0.8 and the rim, and are filled
            // together after the loop.
            const double a = i * kPi / 12;
            p.circle(cx + r * 0.9 * std::cos(a), cy + r * 0.9 * std::sin(a), 5);
        }
        p.fill(Colour::rgb(244, 143, 177));
        cairo_new_path(p.cr());
    } else {
        p.circle(cx, cy, r * 0.82);
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.2, cx, cy, r * 0.82);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.88, 0.9, 0.93);
        cairo_set_source(p.cr(), g);
        cairo_fill_preserve(p.cr());
        // The context holds its own reference to the pattern from cairo_set_source, so this only
        // gives up ours; leaving it out would leak a pattern per plate.
        cairo_pattern_destroy(g);
        p.outline(Colour::rgb(176, 190, 197), 3);
    }
    p.gloss(cx, cy, r, r, 0.35);
}

void tallTray(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    p.roundedRect(6, 6, p.w() - 12, p.h() - 12, 30);
    p.fillOutlined(c, 4, 0, p.h());
    p.roundedRect(22, 22, p.w() - 44, p.h() - 44, 20);
    // The fill leaves the path in place, which is what lets the outline below trace the same
    // rectangle. Where no outline follows a fill, the functions here call cairo_new_path instead.
    p.fill(c.lighter(0.3));
    p.outline(c.darker(0.15), 3);
}

void milkCarton(Painter& p, const ManifestEntry&) {
    cairo_t* cr = p.cr();
    const double w = p.w(), h = p.h();
    cairo_move_to(cr, 12, 40);
    cairo_line_to(cr, w / 2, 8);
    cairo_line_to(cr, w - 12, 40);
    cairo_close_path(cr);
    p.fillOutlined(Colour::rgb(129, 212, 250), 3, 8, 40);
    // The cap comes after the roof so that it covers the peak at y = 8.
    p.roundedRect(w / 2 - 12, 2, 24, 12, 3);
    p.fillOutlined(kWhite, 2.5, 2, 14);
    p.roundedRect(12, 40, w - 24, h - 46, 6);
    p.fillOutlined(kWhite, 3, 40, h);
    cairo_rectangle(cr, 12, 56, w - 24, 30);
    p.fill(Colour::rgb(129, 212, 250));
    cairo_new_path(cr);
    // The label is centred on the blue band, which runs from 56 to 86 and so has its middle at 71;
    // move the two together.
    p.label("MILK", w / 2, 71, 22, kWhite, Colour::rgb(2, 119, 189), w - 32);
    p.ellipse(34, 110, 10, 7);
    p.ellipse(64, 122, 12, 8);
    p.fill(Colour::rgb(66, 66, 66));
    cairo_new_path(cr);
}

void puddle(Painter& p, const ManifestEntry& e) {
    drawBlob(p, p.w() / 2, p.h() / 2, p.w() * 0.42, p.h() * 0.4, entryColour(e), 6, 0.07);
}

// Variant 0 puts the yolk left of and below the middle, any other variant right of and above it.
// The number also goes into the shape of the egg white, so variants differ in more than the yolk's
// place.
void yolk(Painter& p, const ManifestEntry& e) {
    const int v = static_cast<int>(e.number("variant", 0));
    drawBlob(p, p.w() / 2, p.h() / 2, p.w() * 0.44, p.h() * 0.4, Colour::rgb(255, 253, 245), 5 + v,
             0.09);
    const double x = p.w() / 2 + (v ? 8 : -8), y = p.h() / 2 + (v ? -4 : 3);
    p.circle(x, y, 18);
    p.fillOutlined(kYolk, 3, y - 18, y + 18);
    p.gloss(x, y, 18, 18, 0.7);
}

void sugarBag(Painter& p, const ManifestEntry&) {
    cairo_t* cr = p.cr();
    const double w = p.w(), h = p.h();
    cairo_move_to(cr, 16, 26);
    cairo_line_to(cr, w - 16, 26);
    cairo_line_to(cr, w - 8, h - 6);
    cairo_line_to(cr, 8, h - 6);
    cairo_close_path(cr);
    p.fillOutlined(Colour::rgb(255, 236, 179), 3, 26, h);
    cairo_move_to(cr, 16, 26);
    cairo_line_to(cr, 30, 6);
    cairo_line_to(cr, w - 30, 6);
    cairo_line_to(cr, w - 16, 26);
    cairo_close_path(cr);
    p.fillOutlined(Colour::rgb(255, 224, 130), 3, 6, 26);
    // The white panel spans 52 to 96, and the label below is centred on its middle, 74.
    p.roundedRect(20, 52, w - 40, 44, 10);
    p.fill(kWhite);
    p.outline(Colour::rgb(240, 98, 146), 2.5);
    p.label("Sugar", w / 2, 74, 22, Colour::rgb(240, 98, 146), kWhite, w - 48, 0);
}

void sugarHeap(Painter& p, const ManifestEntry&) {
    cairo_t* cr = p.cr();
    const double w = p.w(), h = p.h();
    cairo_move_to(cr, 10, h - 12);
    cairo_curve_to(cr, 30, 20, w - 30, 20, w - 10, h - 12);
    cairo_close_path(cr);
    p.fillOutlined(kWhite, 3, 20, h);
    for (int i = 0; i < 18; ++i) {
        // Multiplying by 47 and 31 and wrapping gives a scatter that is the same on every run. x
        // stays within 26 to 125 and y within 40 to 89; grain 3, for example, lands at 26 + 41 =
        // 67 and 40 + 43 = 83. These are fixed pixels and do not follow the picture's size.
        p.circle(26 + (i * 47) % 100, 40 + (i * 31) % 50, 2.2);
    }
    p.fill(Colour::rgb(207, 216, 220));
    cairo_new_path(cr);
    for (int i = 0; i < 4; ++i) {
        p.star(40 + i * 24, 36 + (i % 2) * 24, 7, 2, 4);
    }
    p.fill(Colour::rgb(255, 241, 118));
    cairo_new_path(cr);
}

// The pieces a flavour's topping is made of.
void toppingPiece(Painter& p, const std::string& kind, double x, double y, double s, double turn,
                  const Colour& c) {
    // Each kind is drawn around the origin, and the translate and rotate put it in place, so the
    // shapes below can ignore x, y and turn. Sizes are fractions of s. The colour c matters only
    // to the last branch, a glossy ball that stands in for any kind not named here; the named
    // kinds have fixed colours.
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, turn);
    if (kind == "strawberry") {
        cairo_move_to(cr, 0, s * 0.5);
        cairo_curve_to(cr, -s * 0.6, s * 0.1, -s * 0.45, -s * 0.45, 0, -s * 0.35);
        cairo_curve_to(cr, s * 0.45, -s * 0.45, s * 0.6, s * 0.1, 0, s * 0.5);
        cairo_close_path(cr);
        p.fillOutlined(Colour::rgb(239, 68, 80), 2, -s / 2, s / 2);
        p.star(0, -s * 0.36, s * 0.22, s * 0.08, 5);
        p.fillOutlined(Colour::rgb(102, 187, 106), 1.5, -s / 2, 0);
    } else if (kind == "banana") {
        p.circle(0, 0, s * 0.45);
        p.fillOutlined(Colour::rgb(255, 245, 157), 2, -s / 2, s / 2);
        p.circle(0, 0, s * 0.12);
        p.fill(Colour::rgb(188, 170, 100));
        cairo_new_path(cr);
    } else if (kind == "chocolate" || kind == "chocolate chip") {
        p.roundedRect(-s * 0.42, -s * 0.32, s * 0.84, s * 0.64, s * 0.1);
        // Both chocolate kinds share one shape and differ only in the shade of brown.
        p.fillOutlined(kind == "chocolate" ? Colour::rgb(93, 64, 55) : Colour::rgb(121, 85, 72), 2,
                       -s / 2, s / 2);
        cairo_move_to(cr, 0, -s * 0.32);
        cairo_line_to(cr, 0, s * 0.32);
        p.outline(Colour::rgb(62, 39, 35), 1.5);
    } else if (kind == "vanilla") {
        p.roundedRect(-s * 0.5, -s * 0.09, s, s * 0.18, s * 0.09);
        p.fillOutlined(Colour::rgb(109, 76, 65), 2, -s / 2, s / 2);
        p.circle(s * 0.1, s * 0.35, s * 0.25);
        p.fillOutlined(Colour::rgb(255, 249, 196), 2, 0, s);
    } else if (kind == "walnut") {
        drawBlob(p, 0, 0, s * 0.45, s * 0.38, Colour::rgb(188, 143, 110), 6, 0.12);
        cairo_move_to(cr, 0, -s * 0.36);
        cairo_line_to(cr, 0, s * 0.36);
        p.outline(Colour::rgb(121, 85, 72), 1.5);
    } else if (kind == "mint") {
        cairo_move_to(cr, 0, -s * 0.5);
        cairo_curve_to(cr, s * 0.45, -s * 0.3, s * 0.4, s * 0.3, 0, s * 0.5);
        cairo_curve_to(cr, -s * 0.4, s * 0.3, -s * 0.45, -s * 0.3, 0, -s * 0.5);
        cairo_close_path(cr);
        p.fillOutlined(Colour::rgb(102, 187, 106), 2, -s / 2, s / 2);
        cairo_move_to(cr, 0, -s * 0.4);
        cairo_line_to(cr, 0, s * 0.4);
        p.outline(Colour::rgb(56, 142, 60), 1.5);
    } else if (kind == "pistachio nuts") {
        p.ellipse(0, 0, s * 0.42, s * 0.3);
        p.fillOutlined(Colour::rgb(197, 225, 165), 2, -s / 2, s / 2);
        p.ellipse(0, 0, s * 0.25, s * 0.16);
        p.fill(Colour::rgb(124, 179, 66));
        cairo_new_path(cr);
    } else {
        p.circle(0, 0, s * 0.36);
        p.fillOutlined(c, 2, -s / 2, s / 2);
        p.gloss(0, 0, s * 0.36, s * 0.36, 0.6);
    }
    cairo_restore(cr);
}

// Piles up eleven pieces, later ones over earlier ones. Their distances cycle through 0.15, 0.31,
// 0.47, 0.63 and 0.79 of the 52 by 46 spread, so centres stay within about 41 pixels sideways. The
// placing angle also serves as each piece's turn.
void toppingHeap(Painter& p, const ManifestEntry& e) {
    const std::string kind = e.text("kind");
    const Colour c = entryColour(e);
    for (int i = 0; i < 11; ++i) {
        const double a = i * 2.39996, d = 0.15 + 0.8 * (i % 5) / 5.0;
        toppingPiece(p, kind, p.w() / 2 + 52 * d * std::cos(a), p.h() / 2 + 46 * d * std::sin(a),
                     38, a, c);
    }
}

// Draws one stage of the stirring, with stages counted from 1. As stage rises the base moves to
// the flavour, the streaks get fewer and thinner, the spiral winds tighter and, where flagged,
// more chips appear.
void mixture(Painter& p, const ManifestEntry& e) {
    cairo_t* cr = p.cr();
    const Colour flavour = entryColour(e);
    const int stage = static_cast<int>(e.number("stage", 1));
    const int stages = static_cast<int>(e.number("stages", 5));
    // Progress runs from 0 at the first stage to 1 at the last. The max keeps a single-stage
    // mixture from dividing by zero. With five stages the flavour's share of the base below goes
    // 0.55, 0.775 and then 1 from stage 3 on.
    const double t = double(stage - 1) / std::max(1, stages - 1);
    const Colour milk = Colour::rgb(255, 250, 235);
    // The flavour takes over from the milk by the middle of the stirring.
    const Colour base = milk.mixed(flavour, std::min(1.0, 0.55 + 0.9 * t));
    const double cx = p.w() / 2, cy = p.h() / 2, r = std::min(cx, cy) - 6;
    p.circle(cx, cy, r);
    p.fillOutlined(base, 3, cy - r, cy + r);
    cairo_save(cr);
    // The clip is 2 smaller than the bowl so that streaks and spiral do not paint over its
    // outline. cairo_clip also consumes the path, so the first arc below has no earlier point to
    // be joined to.
    p.circle(cx, cy, r - 2);
    cairo_clip(cr);
    // Streaks of yolk, milk and flavour that fade as the stirring goes on. A picture that is
    // recoloured into other flavours keeps to its own colour's shades instead of yolk, so that no
    // streak turns into a colour foreign to the flavour it becomes.
    const Colour yolk = e.flag("tint_source") ? flavour.lighter(0.35) : kYolk;
    // Two arcs are drawn per streak: with five stages, stage 1 has 10 arcs of width 12 and stage 5
    // has 2 arcs of width 4. The width 14 - stage * 2 is positive only up to stage 6, which limits
    // how many stages this drawing can take.
    const int streaks = stages - stage + 1;
    for (int i = 0; i < streaks * 2; ++i) {
        // Adding the stage to the start angle turns the streaks from picture to picture, so the
        // mixture seems to move. Radii range from 0.25 to 0.73 of the bowl.
        const double a0 = i * 1.9 + stage, rr = r * (0.25 + 0.12 * (i % 5));
        cairo_arc(cr, cx, cy, rr, a0, a0 + 1.6);
        p.outline(i % 3 == 0 ? yolk : i % 3 == 1 ? milk : flavour.darker(0.2), 14 - stage * 2);
    }
    // A spiral that tightens with each stage.
    cairo_move_to(cr, cx, cy);
    for (int k = 0; k <= 200; ++k) {
        const double u = k / 200.0;
        // The spiral ends after (2 + stage) half turns: one and a half turns at stage 1, three and
        // a half at stage 5. Its outer radius stays at 0.9, so more turns mean closer lines.
        const double a = u * (2 + stage) * kPi;
        cairo_line_to(cr, cx + r * 0.9 * u * std::cos(a), cy + r * 0.9 * u * std::sin(a));
    }
    p.outline(base.lighter(0.45), 5);
    cairo_restore(cr);
    if (e.flag("chips")) {
        // Chips come after the restore and so are not clipped, but their centres reach only 0.85 *
        // 0.825, about 0.7 of the radius. The count grows from 10 at stage 1 to 26 at stage 5.
        chips(p, cx, cy, r * 0.85, r * 0.85, 6 + stage * 4);
    }
    p.gloss(cx, cy, r, r, 0.35);
}

// The same outline is needed three times: to fill, to clip the shine and chips, and to stroke last
// so that nothing lies over the line. Clipping consumes the path, hence the copy.
void scoop(Painter& p, const ManifestEntry& e) {
    cairo_t* cr = p.cr();
    const Colour c = entryColour(e);
    const double cx = p.w() / 2, w = p.w() - 16, rim = 150;
    // A dome with a wavy, dripping lower edge, drawn right to left back to its start.
    cairo_move_to(cr, 8, rim);
    cairo_curve_to(cr, 8, 20, p.w() - 8, 20, p.w() - 8, rim);
    const int drips = 7;
    const double step = w / drips;
    for (int i = drips - 1; i >= 0; --i) {
        const double left = 8 + step * i, right = left + step;
        // From left to right the depths are 14, 52, 14, 30, 52, 30, 14. A curve whose two control
        // points share a depth sags only three quarters of it, so the longest drip hangs 39 below
        // the rim, at 189, within the 200 used for the shading.
        const double depth = (i % 3 == 1) ? 52 : (i % 2 ? 30 : 14);
        cairo_curve_to(cr, right - step * 0.15, rim + depth, left + step * 0.15, rim + depth, left,
                       rim);
    }
    cairo_close_path(cr);
    cairo_path_t* shape = cairo_copy_path(cr);
    p.softFill(c, 20, 200);
    // The shine and the chips stay inside the outline, drawn over them.
    cairo_save(cr);
    cairo_clip(cr);
    p.gloss(cx, 110, w / 2 - 10, 80, 0.5);
    if (e.flag("chips")) {
        chips(p, cx, 110, w * 0.4, 50, 16);
    }
    // The clip has to be lifted before the outline is stroked, or the outer half of the line would
    // be cut away.
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, shape);
    // The path from cairo_copy_path belongs to this function, and cairo_append_path only reads it,
    // so it is freed here.
    cairo_path_destroy(shape);
    p.outline(c.ink(), 4);
}

void cone(Painter& p, const ManifestEntry&) {
    cairo_t* cr = p.cr();
    const Colour waffle = Colour::rgb(230, 180, 110);
    const double cx = p.w() / 2;
    // The body is built twice from this lambda, once to fill it and once to clip the waffle lines
    // to it.
    const auto shape = [&]() {
        cairo_move_to(cr, 8, 40);
        cairo_line_to(cr, p.w() - 8, 40);
        cairo_line_to(cr, cx + 6, p.h() - 6);
        cairo_line_to(cr, cx - 6, p.h() - 6);
        cairo_close_path(cr);
    };
    shape();
    p.fillOutlined(waffle, 4, 40, p.h());
    cairo_save(cr);
    shape();
    cairo_clip(cr);
    for (int i = -6; i <= 6; ++i) {
        // Each line runs 300 across while falling 300, so the two sets slant at 45 degrees in
        // opposite directions, 30 apart. They overshoot the cone on purpose of the clip, which
        // trims them to its sides.
        cairo_move_to(cr, cx + i * 30 - 150, 40);
        cairo_line_to(cr, cx + i * 30 + 150, 340);
        cairo_move_to(cr, cx + i * 30 + 150, 40);
        cairo_line_to(cr, cx + i * 30 - 150, 340);
    }
    p.outline(waffle.darker(0.22), 3.5);
    cairo_restore(cr);
    // The rim band spans 24 to 58 and is painted last, hiding the cone's top edge and the upper
    // ends of the lines at y = 40.
    p.roundedRect(4, 24, p.w() - 8, 34, 14);
    p.fillOutlined(waffle.lighter(0.1), 4, 24, 58);
}

// Both states share the body; the open one draws the inside and returns before any door is
// painted.
void fridge(Painter& p, const ManifestEntry& e) {
    cairo_t* cr = p.cr();
    const Colour body = Colour::rgb(224, 247, 250);
    p.roundedRect(8, 8, p.w() - 16, p.h() - 16, 26);
    p.fillOutlined(body, 5, 8, p.h());
    if (e.flag("open")) {
        // Inside: the freezer shelf on top, where the bowl goes, and the shelves below.
        p.roundedRect(24, 22, p.w() - 48, 150, 14);
        p.fill(Colour::rgb(178, 235, 242));
        p.outline(Colour::rgb(0, 131, 143), 3);
        p.roundedRect(24, 186, p.w() - 48, p.h() - 210, 14);
        p.fill(Colour::rgb(227, 242, 253));
        p.outline(Colour::rgb(0, 131, 143), 3);
        // The board at 146 lies in the freezer, which spans 22 to 172. The jars below start at 236
        // and are 64 tall, so they stand exactly on the board at 300, and the blob centred at 380
        // rests just above the one at 400. Moving a board means moving what stands on it.
        for (double y : {146.0, 300.0, 400.0}) {
            cairo_rectangle(cr, 30, y, p.w() - 60, 8);
            p.fillOutlined(kWhite, 2, y, y + 8);
        }
        for (int i = 0; i < 3; ++i) {
            p.roundedRect(48 + i * 70, 236, 40, 64, 10);
            p.fillOutlined(i == 1 ? Colour::rgb(255, 204, 128) : Colour::rgb(165, 214, 167), 3, 236,
                           300);
        }
        drawBlob(p, 110, 380, 40, 18, Colour::rgb(255, 138, 128), 5, 0.1);
        p.star(230, 60, 16, 6, 6);
        p.fill(kWhite);
        cairo_new_path(cr);
        return;
    }
    p.roundedRect(16, 16, p.w() - 32, 160, 18);
    p.fillOutlined(body.lighter(0.3), 4, 16, 176);
    p.roundedRect(16, 184, p.w() - 32, p.h() - 208, 18);
    p.fillOutlined(body.lighter(0.3), 4, 184, p.h());
    // Both handles go into one path, so a single call paints them with a shading range that covers
    // the two, 60 to 340.
    p.roundedRect(p.w() - 58, 60, 14, 80, 7);
    p.roundedRect(p.w() - 58, 220, 14, 120, 7);
    p.fillOutlined(Colour::rgb(144, 164, 174), 3, 60, 340);
    // A snowflake on the freezer door.
    for (int i = 0; i < 3; ++i) {
        const double a = i * kPi / 3;
        cairo_move_to(cr, 110 - 34 * std::cos(a), 96 - 34 * std::sin(a));
        cairo_line_to(cr, 110 + 34 * std::cos(a), 96 + 34 * std::sin(a));
    }
    p.outline(Colour::rgb(79, 195, 247), 6);
}

void cabinet(Painter& p, const ManifestEntry&) {
    cairo_t* cr = p.cr();
    const Colour wood = Colour::rgb(255, 224, 178);
    p.roundedRect(8, 60, p.w() - 16, p.h() - 66, 16);
    p.fillOutlined(wood, 4, 60, p.h());
    for (int i = 0; i < 2; ++i) {
        // The second door starts at half the width plus 8 and the first ends at half the width
        // minus 8, so the gap is centred and both outer margins are 22 at any width. The knobs sit
        // 14 inside the doors' inner edges.
        p.roundedRect(22 + i * (p.w() / 2 - 14), 80, p.w() / 2 - 30, 150, 10);
        p.fillOutlined(wood.lighter(0.3), 3, 80, 230);
        p.circle(i == 0 ? p.w() / 2 - 22 : p.w() / 2 + 22, 160, 7);
        p.fillOutlined(Colour::rgb(255, 183, 77), 2.5, 153, 167);
    }
    for (int i = 0; i < 2; ++i) {
        const double y = 250 + i * 70;
        p.roundedRect(22, y, p.w() - 44, 56, 10);
        p.fillOutlined(wood.lighter(0.3), 3, y, y + 56);
        p.roundedRect(p.w() / 2 - 24, y + 22, 48, 12, 6);
        p.fillOutlined(Colour::rgb(255, 183, 77), 2.5, y + 22, y + 34);
    }
    for (int i = 0; i < 3; ++i) {
        const double x = 50 + i * 80;
        // The jars are 50 tall from y = 10, which puts their bottoms on the cabinet's top edge at
        // 60.
        p.roundedRect(x - 20, 10, 40, 50, 8);
        p.fillOutlined(i == 1 ? Colour::rgb(244, 143, 177) : Colour::rgb(179, 229, 252), 3, 10, 60);
    }
    cairo_new_path(cr);
}

void table(Painter& p, const ManifestEntry&) {
    cairo_t* cr = p.cr();
    const Colour wood = Colour::rgb(215, 167, 120);
    cairo_rectangle(cr, 0, 0, p.w(), 44);
    p.softFill(wood.lighter(0.3), 0, 44);
    // The soft fill keeps its rectangle, so it must be cleared here and after the next one;
    // otherwise the final outline would stroke the rectangles along with the board lines.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 44, p.w(), p.h() - 44);
    p.softFill(wood, 44, p.h());
    cairo_new_path(cr);
    for (double y = 80; y < p.h(); y += 46) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, p.w(), y);
    }
    cairo_move_to(cr, 0, 44);
    cairo_line_to(cr, p.w(), 44);
    cairo_move_to(cr, 0, 2);
    cairo_line_to(cr, p.w(), 2);
    p.outline(wood.ink().withAlpha(0.5), 3);
}

void iceCube(Painter& p, double x, double y, double s, double turn) {
    cairo_save(p.cr());
    cairo_translate(p.cr(), x, y);
    cairo_rotate(p.cr(), turn);
    p.roundedRect(-s / 2, -s / 2, s, s, s * 0.2);
    p.fill(Colour::rgb(225, 245, 254, 0.9));
    p.outline(Colour::rgb(79, 195, 247), 2.5);
    p.roundedRect(-s * 0.3, -s * 0.3, s * 0.25, s * 0.25, s * 0.08);
    p.fill(kWhite);
    cairo_new_path(p.cr());
    cairo_restore(p.cr());
}

// Draws around (cx, cy) with all sizes scaled by s, so the standing bucket and the small tipped
// one in icePour share it. The cubes come first, letting the front wall and rim hide their lower
// parts.
void bucket(Painter& p, double cx, double cy, double s) {
    cairo_t* cr = p.cr();
    for (int i = 0; i < 4; ++i) {
        // The index doubles as the turn in radians, and odd cubes sit 0.08 * s higher, which keeps
        // the row from looking regular.
        iceCube(p, cx - 0.28 * s + i * 0.19 * s, cy - 0.3 * s - (i % 2) * 0.08 * s, 0.24 * s, i);
    }
    cairo_move_to(cr, cx - 0.45 * s, cy - 0.25 * s);
    cairo_line_to(cr, cx + 0.45 * s, cy - 0.25 * s);
    cairo_line_to(cr, cx + 0.36 * s, cy + 0.4 * s);
    cairo_line_to(cr, cx - 0.36 * s, cy + 0.4 * s);
    cairo_close_path(cr);
    p.fillOutlined(Colour::rgb(79, 195, 247), 3, cy - 0.25 * s, cy + 0.4 * s);
    p.roundedRect(cx - 0.48 * s, cy - 0.3 * s, 0.96 * s, 0.1 * s, 0.05 * s);
    p.fillOutlined(Colour::rgb(129, 212, 250), 3, cy - 0.3 * s, cy - 0.2 * s);
}

void iceBucket(Painter& p, const ManifestEntry&) {
    bucket(p, p.w() / 2, p.h() / 2 + 10, 150);
}

// Where pouring lands, and a pool there that grows with u (0..1).
void pool(Painter& p, double x, double y, double u, const Colour& c, bool withChips) {
    if (u <= 0) {
        return;
    }
    // At u = 1 the pool measures 46 by 13 in radii, which matches the shading range of 13 either
    // side of y below.
    p.ellipse(x, y, 14 + 32 * u, 5 + 8 * u);
    p.fillOutlined(c, 2.5, y - 13, y + 13);
    if (withChips) {
        chips(p, x, y, 10 + 26 * u, 3 + 5 * u, static_cast<int>(3 + 6 * u));
    }
}

void stream(Painter& p, double x0, double y0, double x1, double y1, double width, const Colour& c) {
    cairo_t* cr = p.cr();
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x0 + 14, y0 + 4, x1, y0 + 10, x1, y1);
    // One curve is stroked twice, first 5 wider in the ink colour and then in the liquid's own,
    // leaving an edge of 2.5 on each side. The first stroke must preserve the path for the second.
    // The last control point is straight above the end, so the stream arrives vertically.
    p.setColour(c.ink());
    cairo_set_line_width(cr, width + 5);
    cairo_stroke_preserve(cr);
    p.setColour(c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void icePour(Painter& p, const ManifestEntry& e) {
    const int frame = static_cast<int>(e.number("frame", 1));
    const int frames = static_cast<int>(e.number("frames", 5));
    double dx = 0, dy = 0;
    targetOffset(e, dx, dy);
    const double tx = p.w() / 2 + dx, ty = p.h() / 2 + dy;
    if (frame < frames) {
        cairo_save(p.cr());
        cairo_translate(p.cr(), 62, 46);
        cairo_rotate(p.cr(), 0.35 + 0.35 * frame);
        bucket(p, 0, 0, 80);
        cairo_restore(p.cr());
    }
    // Cubes on their way from the bucket's lip into the bowl; at the end they all lie there.
    const double u = double(frame) / frames;
    for (int i = 0; i < 5; ++i) {
        // Each cube trails the one before by 0.12. In frame 1 of 5, u is 0.2 and the first three
        // cubes have k of 0.26, 0.14 and 0.02, while the other two are below zero and not drawn
        // yet.
        const double k = std::min(1.0, u * 1.3 - i * 0.12);
        if (k <= 0) {
            continue;
        }
        // x moves evenly with k but y with its square, so a cube drifts sideways first and then
        // drops faster, as if falling. The (i - 2) * 10 spreads the landing places from 20 left to
        // 20 right of the target.
        const double x = 92 + (tx - 92 + (i - 2) * 10) * k, y = 40 + (ty - 40) * k * k;
        iceCube(p, x, y - (k >= 1 ? (i % 2) * 8 : 0), 22, i + frame);
    }
}

// In radians, about 46 degrees. smallBowlShape and tippedLip both use it along with the two shifts
// below, which keeps the stream attached to the lip.
constexpr double kTipAngle = 0.8;
// How far tipping moves the bowl back (left) and up, so its lip stays above where the pour lands.
constexpr double kTipBack = 30;
constexpr double kTipLift = 22;

// A small bowl in side view; tilt 0..1 tips it to the right to pour.
void smallBowlShape(Painter& p, double tilt, const Colour* filling, bool withChips,
                    bool shell = true) {
    cairo_t* cr = p.cr();
    const double cx = p.w() / 2, rimY = p.h() * 0.4, rx = p.w() * 0.38, ry = 16;
    cairo_save(cr);
    // The bowl turns about the point at half the width and 0.55 of the height, and that point
    // itself shifts left and up with the tilt. tippedLip repeats this arithmetic for tilt 1, so a
    // change to the pivot, rim or radius here must be made there too.
    cairo_translate(cr, cx - kTipBack * tilt, p.h() * 0.55 - kTipLift * tilt);
    cairo_rotate(cr, tilt * kTipAngle);
    cairo_translate(cr, -cx, -p.h() * 0.55);
    const Colour glaze = Colour::rgb(255, 204, 188);
    if (shell) {
        cairo_move_to(cr, cx - rx, rimY);
        cairo_curve_to(cr, cx - rx, rimY + 70, cx + rx, rimY + 70, cx + rx, rimY);
        cairo_close_path(cr);
        p.fillOutlined(glaze, 3, rimY, rimY + 60);
        p.ellipse(cx, rimY, rx, ry);
        p.fill(glaze.darker(0.2));
        p.outline(glaze.ink(), 3);
    }
    // A null filling leaves the bowl empty. With shell off only this ellipse is painted, in the
    // same place as in the full bowl.
    if (filling) {
        p.ellipse(cx, rimY + 3, rx - 8, ry - 5);
        p.fillOutlined(*filling, 1.5, rimY - ry, rimY + ry);
        if (withChips) {
            chips(p, cx, rimY + 3, rx - 16, ry - 8, 7);
        }
    }
    if (shell) {
        for (int i = 0; i < 3; ++i) {
            p.heart(cx - 30 + i * 30, rimY + 30, 16);
        }
        p.fill(kWhite.withAlpha(0.85));
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}

void smallBowl(Painter& p, const ManifestEntry& e) {
    const std::string c = e.text("colour");
    const Colour filling = entryColour(e);
    // An entry without a colour text gives an empty bowl, whatever entryColour returned for it.
    smallBowlShape(p, e.number("tilt", 0), c.empty() ? nullptr : &filling, e.flag("chips"));
}

void bowlFilling(Painter& p, const ManifestEntry& e) {
    const Colour filling = entryColour(e);
    // Uses the bowl's own geometry at tilt 0, so at equal picture size the filling fits exactly
    // into the opening drawn by smallBowl.
    smallBowlShape(p, 0, &filling, false, false);
}

// The lip of the small bowl when fully tipped (tilt 1), where the pour leaves it.
void tippedLip(const Painter& p, double& x, double& y) {
    const double cx = p.w() / 2, pivotY = p.h() * 0.55;
    // The lip's place relative to the pivot, before turning: 0.38 of the width to the right and
    // 0.15 of the height above. In a 200 by 200 picture that is (76, -30), which turned and
    // shifted ends near (144.5, 121.6).
    const double lx = p.w() * 0.38, ly = p.h() * 0.4 - pivotY;
    x = cx - kTipBack + lx * std::cos(kTipAngle) - ly * std::sin(kTipAngle);
    y = pivotY - kTipLift + lx * std::sin(kTipAngle) + ly * std::cos(kTipAngle);
}

// Draws only the stream and the growing pool, no vessel. The stream starts where a fully tipped
// small bowl of the same picture size has its lip, thins from 12.5 in frame 1 to 6.5 in frame 5 of
// 6, and is absent in the last frame.
void liquidPour(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    const int frame = static_cast<int>(e.number("frame", 1));
    const int frames = static_cast<int>(e.number("frames", 6));
    double dx = 0, dy = 0, lx = 0, ly = 0;
    targetOffset(e, dx, dy);
    tippedLip(p, lx, ly);
    const double tx = p.w() / 2 + dx, ty = p.h() / 2 + dy;
    pool(p, tx, ty, double(frame) / frames, c, false);
    if (frame < frames) {
        stream(p, lx, ly, tx, ty - 4, 14 - frame * 1.5, c);
    }
}

// Combines pool, bowl and stream, painted in that order. With seven frames the bowl is half tipped
// in frame 1, pours from frame 2, is empty in frame 6 and is gone in frame 7, leaving the full
// pool.
void bowlPour(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    const int frame = static_cast<int>(e.number("frame", 1));
    const int frames = static_cast<int>(e.number("frames", 7));
    const bool withChips = e.flag("chips");
    double dx = 0, dy = 0, lx = 0, ly = 0;
    targetOffset(e, dx, dy);
    tippedLip(p, lx, ly);
    const double tx = p.w() / 2 + dx, ty = p.h() / 2 + dy;
    const double u = double(frame) / frames;
    pool(p, tx, ty, u, c, withChips);
    if (frame == frames) {
        return;
    }
    const double tilt = std::min(1.0, frame / 2.0);
    const Colour left = c;
    smallBowlShape(p, tilt, frame < frames - 1 ? &left : nullptr, withChips);
    // The stream waits for frame 2 because tippedLip holds only for a full tilt, which frame / 2.0
    // first reaches there. In frame 1 the stream would start away from the lip.
    if (frame >= 2) {
        stream(p, lx, ly, tx, ty - 4, 15 - frame * 1.5, c);
    }
}

void largeBowl(Painter& p, const ManifestEntry&) {
    cairo_t* cr = p.cr();
    const Colour glass = Colour::rgb(179, 229, 252);
    const double cx = p.w() / 2, rimY = 32, rx = p.w() / 2 - 4, ry = 24;
    cairo_move_to(cr, cx - rx, rimY);
    cairo_curve_to(cr, cx - rx, rimY + 120, cx + rx, rimY + 120, cx + rx, rimY);
    cairo_close_path(cr);
    p.fillOutlined(glass, 3.5, rimY, p.h());
    // The opening is painted after the wall, so it hides the straight edge that closes the wall's
    // path at the rim.
    p.ellipse(cx, rimY, rx, ry);
    p.fill(glass.darker(0.2));
    p.outline(glass.ink(), 3.5);
    p.gloss(cx - 40, 80, 50, 40, 0.5);
}

void bowlCover(Painter& p, const ManifestEntry&) {
    cairo_t* cr = p.cr();
    const Colour lid = Colour::rgb(206, 147, 216);
    const double cx = p.w() / 2;
    cairo_move_to(cr, 2, 40);
    cairo_curve_to(cr, 10, 0, p.w() - 10, 0, p.w() - 2, 40);
    cairo_curve_to(cr, p.w() - 20, 52, 20, 52, 2, 40);
    cairo_close_path(cr);
    p.fillOutlined(lid, 3.5, 0, 52);
    p.gloss(cx, 30, cx - 10, 26, 0.5);
    // The dome's curve peaks at y = 10, so the knob, spanning 2 to 14 and painted last, sits
    // across its top.
    p.roundedRect(cx - 14, 2, 28, 12, 6);
    p.fillOutlined(lid.darker(0.2), 3, 2, 14);
}

void frozenBowl(Painter& p, const ManifestEntry&) {
    cairo_t* cr = p.cr();
    // One picture for every flavour: a frosted, pale heap.
    drawBlob(p, p.w() / 2, 40, 56, 30, Colour::rgb(236, 244, 250), 6, 0.06);
    const Colour glass = Colour::rgb(179, 229, 252);
    cairo_move_to(cr, 8, 44);
    cairo_curve_to(cr, 8, 110, p.w() - 8, 110, p.w() - 8, 44);
    cairo_close_path(cr);
    // The glass goes over the lower part of the heap, so the heap seems to lie inside the bowl.
    p.fillOutlined(glass, 3, 44, p.h());
    for (int i = 0; i < 5; ++i) {
        p.star(20 + i * 28, 20 + (i % 2) * 50, 7, 2, 4);
    }
    p.fill(kWhite);
    cairo_new_path(cr);
}

}  // namespace

// The strings are the names under which the book holds the drawings. Only functions taking a
// Painter and a ManifestEntry are added; helpers with other parameters, such as chips or stream,
// are reached through them. A new drawing needs its own line here.
void addIceCreamArt(ArtBook& book) {
    book.add("round_plate", roundPlate);
    book.add("tall_tray", tallTray);
    book.add("milk_carton", milkCarton);
    book.add("puddle", puddle);
    book.add("yolk", yolk);
    book.add("sugar_bag", sugarBag);
    book.add("sugar_heap", sugarHeap);
    book.add("topping_heap", toppingHeap);
    book.add("mixture", mixture);
    book.add("scoop", scoop);
    book.add("cone", cone);
    book.add("fridge", fridge);
    book.add("cabinet", cabinet);
    book.add("table", table);
    book.add("ice_bucket", iceBucket);
    book.add("ice_pour", icePour);
    book.add("small_bowl", smallBowl);
    book.add("bowl_filling", bowlFilling);
    book.add("liquid_pour", liquidPour);
    book.add("bowl_pour", bowlPour);
    book.add("large_bowl", largeBowl);
    book.add("bowl_cover", bowlCover);
    book.add("frozen_bowl", frozenBowl);
}

}  // namespace content
