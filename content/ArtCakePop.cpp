// The cake-pop kitchen: bowl, ingredients and their pouring frames, mixer, tray, oven, timer,
// plates, sticks and the cake balls in every flavour.
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Colour kWhite = Colour::rgb(255, 255, 255);
const Colour kCream = Colour::rgb(255, 248, 231);
const Colour kYolk = Colour::rgb(255, 193, 7);
const Colour kMetal = Colour::rgb(200, 208, 216);

// Outline width in proportion to the picture: 2.2 % of the shorter side, but at least 2. A 200 x
// 300 picture gets 4.4, and an 80 x 80 one gets 2 instead of 1.76.
double lineFor(const Painter& p) {
    return std::max(2.0, std::min(p.w(), p.h()) * 0.022);
}

// Appends a closed egg outline of four curves and paints nothing, so callers can fill it or draw
// it under a clip. It is widest at 0.18 ry below the centre, which puts the blunt end down, and it
// stays within rx and ry of the centre.
void eggPath(Painter& p, double cx, double cy, double rx, double ry) {
    cairo_t* cr = p.cr();
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - ry);
    cairo_curve_to(cr, cx + 0.62 * rx, cy - ry, cx + rx, cy - 0.4 * ry, cx + rx, cy + 0.18 * ry);
    cairo_curve_to(cr, cx + rx, cy + 0.72 * ry, cx + 0.56 * rx, cy + ry, cx, cy + ry);
    cairo_curve_to(cr, cx - 0.56 * rx, cy + ry, cx - rx, cy + 0.72 * ry, cx - rx, cy + 0.18 * ry);
    cairo_curve_to(cr, cx - rx, cy - 0.4 * ry, cx - 0.62 * rx, cy - ry, cx, cy - ry);
    cairo_close_path(cr);
}

// Draws one berry of size s, turned by turn radians about (cx, cy). Everything is laid out around
// the origin and the transform is restored at the end, so calls do not affect each other.
void strawberry(Painter& p, double cx, double cy, double s, double turn = 0) {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, 0, s * 0.5);
    cairo_curve_to(cr, -s * 0.55, s * 0.1, -s * 0.5, -s * 0.38, 0, -s * 0.32);
    cairo_curve_to(cr, s * 0.5, -s * 0.38, s * 0.55, s * 0.1, 0, s * 0.5);
    cairo_close_path(cr);
    p.fillOutlined(Colour::rgb(239, 68, 80), std::max(1.5, s * 0.05), -s * 0.4, s * 0.5);
    // Scatters seven seeds by remainders of the index, from -0.25 s to 0.23 s across and -0.18 s
    // to 0.28 s down. They gather in one path, and the cairo_fill below paints them together and
    // clears it before the leaves.
    for (int i = 0; i < 7; ++i) {
        p.ellipse(((i * 37) % 50 - 25) * s / 100, ((i * 23) % 50 - 18) * s / 100, s * 0.025,
                  s * 0.04);
    }
    p.setColour(Colour::rgb(255, 235, 130));
    cairo_fill(cr);
    p.star(0, -s * 0.34, s * 0.24, s * 0.08, 5);
    p.fillOutlined(Colour::rgb(102, 187, 106), std::max(1.5, s * 0.04), -s * 0.5, -s * 0.2);
    cairo_restore(cr);
}

// --- Bowl -------------------------------------------------------------------------------------

void bowl(Painter& p, const ManifestEntry& e) {
    // The "back" part is the whole bowl with its opening; any other value gives only the front
    // wall and near rim. Both use the same centre, rim and foot, so two pictures of one size line
    // up and contents can be drawn between them.
    const Colour c = entryColour(e);
    cairo_t* cr = p.cr();
    const double cx = p.w() / 2, rimY = p.h() / 3, rx = p.w() / 2 - 12, ry = p.h() * 0.18;
    const double bottom = p.h() - 8, lw = lineFor(p);
    // Appends an open curve from the left end of the rim, under the foot, to the right end. The
    // caller closes it along the rim.
    const auto body = [&]() {
        cairo_move_to(cr, cx - rx, rimY);
        cairo_curve_to(cr, cx - rx, rimY + (bottom - rimY) * 0.9, cx - rx * 0.45, bottom, cx,
                       bottom);
        cairo_curve_to(cr, cx + rx * 0.45, bottom, cx + rx, rimY + (bottom - rimY) * 0.9, cx + rx,
                       rimY);
    };
    if (e.text("part") == "back") {
        body();
        cairo_save(cr);
        // A unit arc under this scale becomes the rim's ellipse. Angles fall from 0 to -pi, which
        // with y down runs right to left over the far side. Restoring the transform keeps the path
        // but stops the scale from distorting the line width.
        cairo_translate(cr, cx, rimY);
        cairo_scale(cr, rx, ry);
        cairo_arc_negative(cr, 0, 0, 1, 0, -kPi);
        cairo_restore(cr);
        cairo_close_path(cr);
        p.fillOutlined(c, lw, rimY - ry, bottom);
        p.ellipse(cx, rimY, rx - lw, ry - lw);
        // Shades the opening from dark at the far rim to almost the bowl's colour at the near one,
        // so that it looks hollow.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, rimY - ry, 0, rimY + ry);
        const Colour in = c.darker(0.25), deep = c.darker(0.05);
        cairo_pattern_add_color_stop_rgb(g, 0, in.r, in.g, in.b);
        cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        p.ellipse(cx, rimY, rx, ry);
        p.outline(c.ink(), lw);
        return;
    }
    // The near half of the rim, left to right.
    const auto nearRim = [&]() {
        // The angle falls from pi to 0 by way of pi/2, which points down the picture, so this is
        // the near side and not the far one.
        cairo_save(cr);
        cairo_translate(cr, cx, rimY);
        cairo_scale(cr, rx, ry);
        cairo_arc_negative(cr, 0, 0, 1, kPi, 0);
        cairo_restore(cr);
    };
    // The front wall: from the rim's near edge down to the foot.
    nearRim();
    cairo_line_to(cr, cx + rx, rimY);
    cairo_curve_to(cr, cx + rx, rimY + (bottom - rimY) * 0.9, cx + rx * 0.45, bottom, cx, bottom);
    cairo_curve_to(cr, cx - rx * 0.45, bottom, cx - rx, rimY + (bottom - rimY) * 0.9, cx - rx,
                   rimY);
    cairo_close_path(cr);
    p.fillOutlined(c, lw, rimY, bottom);
    // The rim is built again for each stroke because the one before used up the path. The pale
    // band is 2.2 lines wide and the ink one line, so 0.6 of a line of pale shows on either side.
    nearRim();
    p.outline(c.lighter(0.6), lw * 2.2);
    nearRim();
    p.outline(c.ink(), lw);
    p.gloss(cx - rx * 0.35, rimY + (bottom - rimY) * 0.55, rx * 0.35, (bottom - rimY) * 0.5, 0.5);
    // Five hearts from half of rx left of the centre to half of rx right of it, collected in one
    // path and filled at once. The path outlives p.fill, so it is cleared afterwards.
    for (int i = 0; i < 5; ++i) {
        p.heart(cx - rx * 0.5 + i * rx * 0.25, rimY + (bottom - rimY) * 0.55, rx * 0.12);
    }
    p.fill(Colour::rgb(244, 143, 177, 0.8));
    cairo_new_path(cr);
}

// --- Containers and their pouring frames ------------------------------------------------------

// Draws a container centred on the origin, its mouth at the top. side picks the spout's side.
void container(Painter& p, const std::string& kind, const Colour& c, const std::string& name,
               double fullness, double side) {
    cairo_t* cr = p.cr();
    // An unknown or empty kind ends in the jug branch. Only the jug uses fullness and side; the
    // packet and the sack look the same whichever way they pour.
    if (kind == "packet") {
        p.roundedRect(-50, -66, 100, 136, 10);
        p.fillOutlined(c, 3, -66, 70);
        cairo_move_to(cr, -50, -66);
        // The torn top: eleven points 10 apart, alternating between -66 and -76. Both ends stay at
        // -66, so the strip meets the body's corners.
        for (int i = 0; i <= 10; ++i) {
            cairo_line_to(cr, -50 + i * 10, i % 2 ? -76 : -66);
        }
        cairo_line_to(cr, 50, -66);
        cairo_close_path(cr);
        p.fillOutlined(c.darker(0.15), 3, -76, -66);
        p.roundedRect(-40, -40, 80, 70, 10);
        p.fill(kWhite.withAlpha(0.9));
        p.outline(c.ink(), 2);
        drawBall(p, 0, -10, 16, c);
        p.label(name, 0, 18, 14, c.ink(), kWhite, 74, 0);
        p.label("MIX", 0, 50, 20, kWhite, c.ink(), 80);
    } else if (kind == "sack") {
        cairo_move_to(cr, -30, -62);
        cairo_curve_to(cr, -58, -30, -62, 40, -48, 66);
        cairo_line_to(cr, 48, 66);
        cairo_curve_to(cr, 62, 40, 58, -30, 30, -62);
        cairo_close_path(cr);
        p.fillOutlined(c, 3, -62, 66);
        cairo_move_to(cr, -30, -62);
        cairo_line_to(cr, -22, -78);
        cairo_line_to(cr, -8, -66);
        cairo_line_to(cr, 6, -80);
        cairo_line_to(cr, 20, -66);
        cairo_line_to(cr, 30, -62);
        cairo_close_path(cr);
        p.fillOutlined(c.darker(0.08), 3, -80, -62);
        p.roundedRect(-34, -54, 68, 8, 3);
        p.fillOutlined(Colour::rgb(161, 136, 127), 2, -54, -46);
        p.label(name, 0, 10, 22, Colour::rgb(141, 110, 99), kWhite, 84);
        p.star(0, 40, 12, 5, 5);
        p.fill(Colour::rgb(255, 213, 79));
        cairo_new_path(cr);
    } else {
        // A glass jug with its spout on the pouring side.
        cairo_save(cr);
        // side must be 1 or -1. It mirrors the jug so that the spout is on the pouring side and
        // the handle on the other; the gloss comes after the restore and is not mirrored.
        cairo_scale(cr, side, 1);
        p.roundedRect(-62, -30, 22, 70, 11);
        p.outline(Colour::rgb(120, 144, 156), 7);
        cairo_move_to(cr, -42, -64);
        cairo_line_to(cr, 40, -64);
        cairo_line_to(cr, 56, -76);
        cairo_line_to(cr, 48, -50);
        cairo_line_to(cr, 44, 66);
        cairo_line_to(cr, -42, 66);
        cairo_close_path(cr);
        p.fill(Colour::rgb(236, 247, 253, 0.75));
        // The outline is needed again, first as a clip for the liquid and then for the glass edge
        // on top of it. The copy belongs to this code and must be destroyed, and it is appended
        // under the same mirroring it was taken with.
        cairo_path_t* jug = cairo_copy_path(cr);
        cairo_new_path(cr);
        if (fullness > 0) {
            cairo_save(cr);
            cairo_append_path(cr, jug);
            cairo_clip(cr);
            // The surface rises from y = 66, the jug's foot, at 0 to -58 at 1. A fullness of 0.75
            // puts it at -27.
            const double level = 66 - 124 * fullness;
            cairo_rectangle(cr, -80, level, 160, 80);
            p.fill(c.withAlpha(0.9));
            cairo_new_path(cr);
            p.ellipse(0, level, 50, 5);
            p.fill(c.lighter(0.4));
            cairo_new_path(cr);
            cairo_restore(cr);
        }
        cairo_append_path(cr, jug);
        p.outline(Colour::rgb(84, 110, 122), 3);
        cairo_path_destroy(jug);
        cairo_restore(cr);
        p.gloss(0, 0, 40, 60, 0.6);
    }
}

// Draws one frame of a pouring: frame 1 stands upright, frame 2 tilts, later frames stream, and
// the last is half righted with a few drops. The stream is painted first so that the container
// covers its start.
void pour(Painter& p, const ManifestEntry& e) {
    cairo_t* cr = p.cr();
    const int frame = static_cast<int>(e.number("frame", 1));
    const int frames = static_cast<int>(e.number("frames", 1));
    const std::string kind = e.text("container");
    const Colour c = entryColour(e);
    double dx = 0, dy = 0;
    targetOffset(e, dx, dy);
    const double tx = p.w() / 2 + dx, ty = p.h() / 2 + dy;
    // The container leans towards the target. An offset of zero counts as pouring to the right.
    const double side = dx < 0 ? -1 : 1;
    const bool last = frame == frames;
    // With six frames the tilt is 0, 45, 80, 115, 115 and 55 degrees; the fifth would be 150
    // without the cap. Multiplying by side turns the container the other way for a target on the
    // left.
    const double tiltDegrees = frame == 1 ? 0
                               : last     ? 55
                                          : std::min(115.0, 45.0 + (frame - 2) * 35.0);
    const double tilt = tiltDegrees * kPi / 180 * side;
    const double lift = frame == 1 ? 0 : 1;
    // From frame 2 on, the container moves 22 away from the target and 6 up, which makes room for
    // the tilted mouth.
    const double ox = p.w() / 2 - side * 22 * lift, oy = p.h() / 2 - 14 - 6 * lift;
    // The jug empties by 0.12 a frame, from 0.75 in frame 1 to 0.51 in frame 3, and keeps at least
    // 0.1. Other containers do not show their level.
    const double fullness = kind == "jug" ? std::max(0.1, 0.75 - 0.12 * (frame - 1)) : 1;
    const bool streaming = frame >= 3 && !last;
    // The mouth in picture coordinates, after the tilt.
    const double mx = side * 46, my = -70;
    // The same translation and rotation as cairo applies to the container below, worked out by
    // hand because the stream is drawn in untransformed coordinates. A quarter turn to the right
    // would carry (46, -70) to (70, 46). Any change to ox, oy or tilt must reach both places.
    const double mouthX = ox + mx * std::cos(tilt) - my * std::sin(tilt);
    const double mouthY = oy + mx * std::sin(tilt) + my * std::cos(tilt);
    const Colour flow = kind == "jug" ? c : kind == "sack" ? kCream : c.lighter(0.1);
    if (streaming || last) {
        // The stream thins as it runs: with six frames it is 1.0, 0.83 and 0.67 in frames 3 to 5.
        // The divisor is held at 1 or more for entries whose frames is 3 or less.
        const double strength = last ? 0.25 : 1.0 - 0.5 * (frame - 3) / std::max(1, frames - 3);
        cairo_move_to(cr, mouthX, mouthY);
        cairo_curve_to(cr, mouthX + side * 20, mouthY - 8, tx, mouthY + 10, tx, ty);
        if (!last) {
            // The ink stroke is 5 wider than the colour stroke laid over it, which leaves a border
            // of 2.5 on each side.
            p.setColour(flow.ink());
            cairo_set_line_width(cr, 16 * strength + 5);
            cairo_stroke_preserve(cr);
            p.setColour(flow);
            cairo_set_line_width(cr, 16 * strength);
            cairo_stroke(cr);
        }
        // In the last frame the curve was built but not stroked; clearing it keeps it out of the
        // first speck.
        cairo_new_path(cr);
        const int specks = last ? 5 : 14;
        for (int i = 0; i < specks; ++i) {
            // Specks are spaced evenly from mouth to target in x, while y goes with the square of
            // u, so they curve down like something falling. The scatter depends only on the index
            // and comes out the same each time.
            const double u = (i + 0.5) / specks;
            const double x = mouthX + (tx - mouthX) * u + ((i * 29) % 13 - 6) * 1.3;
            const double y = mouthY + (ty - mouthY) * u * u + ((i * 17) % 11 - 5);
            p.circle(x, y, kind == "jug" ? 3.5 : 3);
            p.fill(kind == "jug" ? c.lighter(0.3) : flow.darker(0.1));
            p.outline(flow.ink().withAlpha(0.6), 1);
        }
    }
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_rotate(cr, tilt);
    container(p, kind, c, e.text("label"), fullness, side);
    cairo_restore(cr);
}

// --- Eggs -------------------------------------------------------------------------------------

void egg(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    // The margins of 6 and 5 leave room for the outline, half of which lies outside the path.
    eggPath(p, p.w() / 2, p.h() / 2, p.w() / 2 - 6, p.h() / 2 - 5);
    p.fillOutlined(c, lineFor(p) * 1.4, 0, p.h());
    p.gloss(p.w() / 2, p.h() / 2, p.w() / 2 - 6, p.h() / 2 - 5, 0.7);
}

// Frame 1 is a whole egg with a crack across it. In later frames the two halves part and the
// contents fall between them. The coordinates are fixed around (w / 2, 68), so only the horizontal
// place follows the picture's size.
void eggCrack(Painter& p, const ManifestEntry& e) {
    cairo_t* cr = p.cr();
    const int frame = static_cast<int>(e.number("frame", 1));
    const Colour shell = entryColour(e);
    const double cx = p.w() / 2, cy = 68, rx = 40, ry = 52;
    // 0 in frame 1, then 1/3, 2/3 and 1 in frames 2 to 4. All the movement below is scaled by it.
    const double open = (frame - 1) / 3.0;
    // Appends a clip area that covers everything above or below a jagged line. Both halves use the
    // same teeth, so their edges match, and the area reaches 60 sideways and 80 up or down, well
    // past the 40 x 52 shell.
    const auto zigzag = [&](bool upper) {
        cairo_move_to(cr, cx - 60, upper ? cy - 80 : cy + 80);
        cairo_line_to(cr, cx - 60, cy + 4);
        for (int i = 0; i <= 8; ++i) {
            cairo_line_to(cr, cx - 48 + i * 12, cy + (i % 2 ? -6 : 6));
        }
        cairo_line_to(cr, cx + 60, cy + 4);
        cairo_line_to(cr, cx + 60, upper ? cy - 80 : cy + 80);
        cairo_close_path(cr);
    };
    if (frame == 1) {
        eggPath(p, cx, cy, rx, ry);
        p.fillOutlined(shell, 3, cy - ry, cy + ry);
        p.gloss(cx, cy, rx, ry, 0.6);
        cairo_move_to(cr, cx - 30, cy);
        for (int i = 0; i <= 5; ++i) {
            cairo_line_to(cr, cx - 30 + i * 12, cy + (i % 2 ? -7 : 5));
        }
        p.outline(Colour::rgb(121, 85, 72), 3);
        return;
    }
    // Egg white and yolk falling out between the two halves.
    const double fall = cy + 20 + open * 95;
    p.ellipse(cx, fall, 26 - open * 4, 18 + open * 10);
    p.fillOutlined(Colour::rgb(255, 253, 245, 0.95), 2.5, fall - 28, fall + 28);
    p.circle(cx, fall + 4, 15);
    p.fillOutlined(kYolk, 2.5, fall - 11, fall + 19);
    p.gloss(cx, fall + 4, 15, 15, 0.7);
    for (int half = 0; half < 2; ++half) {
        const bool upper = half == 0;
        cairo_save(cr);
        // Fully open, the upper half has moved 44 left and 20 up, turned 0.9 radians
        // anticlockwise; the lower has moved 44 right and 6 down, turned the other way.
        const double dx = (upper ? -1 : 1) * open * 44;
        const double angle = (upper ? -1 : 1) * open * 0.9;
        cairo_translate(cr, cx + dx, cy - (upper ? open * 20 : -open * 6));
        cairo_rotate(cr, angle);
        // Shifting back by the centre makes each half turn about the middle of the egg and not
        // about the picture's corner.
        cairo_translate(cr, -cx, -cy);
        zigzag(upper);
        // The whole egg is drawn and the clip lets one half through. The restore has to come
        // before the next half, or the two clips would combine and leave nothing to see.
        cairo_clip(cr);
        eggPath(p, cx, cy, rx, ry);
        p.fillOutlined(shell, 3, cy - ry, cy + ry);
        cairo_restore(cr);
    }
}

// --- Batter in its stages ---------------------------------------------------------------------

void batter(Painter& p, const ManifestEntry& e) {
    cairo_t* cr = p.cr();
    const Colour flavour = entryColour(e);
    const int stage = static_cast<int>(e.number("stage", 7));
    const int stages = static_cast<int>(e.number("stages", 7));
    // Progress from 0 at the first stage to 1 at the last; the maximum avoids dividing by zero
    // when there is only one stage.
    const double t = double(stage - 1) / std::max(1, stages - 1);
    // The flavour takes over from the flour and eggs by the middle of the mixing.
    const Colour base = kCream.mixed(flavour, std::min(1.0, 0.5 + t));
    const double cx = p.w() / 2, cy = p.h() / 2, rx = p.w() / 2 - 10, ry = p.h() * 0.27;
    // A darker ellipse 10 lower shows below the surface and gives the batter its thickness.
    p.ellipse(cx, cy + 10, rx, ry);
    p.fill(base.darker(0.15));
    p.outline(base.ink(), 2.5);
    p.ellipse(cx, cy, rx, ry);
    p.fillOutlined(base, 2.5, cy - ry, cy + ry);
    cairo_save(cr);
    // Lumps and swirls are clipped 2 inside the edge, so they cannot run over the outline already
    // drawn.
    p.ellipse(cx, cy, rx - 2, ry - 2);
    cairo_clip(cr);
    // Unmixed lumps of flour, yolk and flavour, fewer at each stage.
    const Colour lumps[] = {kCream.lighter(0.5), kYolk, flavour.darker(0.2)};
    // Out of seven stages, 18 lumps at the first and none at the last. The count is a multiple of
    // three, so flour, yolk and flavour appear equally often.
    const int count = (stages - stage) * 3;
    for (int i = 0; i < count; ++i) {
        // Each lump is turned about 137.5 degrees from the one before and lies at 0.25 to 0.79 of
        // the radius, which spreads them without visible rows. Their size shrinks from 14.5 at
        // stage 1 to 7 at stage 6.
        const double a = i * 2.39996, d = 0.25 + 0.6 * ((i * 7) % 10) / 10.0;
        const double x = cx + rx * d * std::cos(a), y = cy + ry * d * std::sin(a);
        const double s = 16 - stage * 1.5;
        drawBlob(p, x, y, s, s * 0.55, lumps[i % 3], 3, 0.06);
    }
    // Swirls, more of them as the batter gets mixed.
    for (int i = 0; i < stage - 1; ++i) {
        // At stage 7 the sixth and outermost swirl lies at 0.85 of the radius, still inside the
        // batter. Each is an arc of 216 degrees, started 1.1 radians on from the last, and the
        // scale is undone before stroking to keep the line even.
        const double r = 0.2 + 0.13 * i;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx * r, ry * r);
        cairo_arc(cr, 0, 0, 1, i * 1.1, i * 1.1 + kPi * 1.2);
        cairo_restore(cr);
        p.outline(base.lighter(0.45), 4);
    }
    cairo_restore(cr);
    p.gloss(cx, cy, rx, ry, 0.35);
}

// --- Mixer ------------------------------------------------------------------------------------

void mixer(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    cairo_t* cr = p.cr();
    // Handle loop above the motor housing; the beater hangs from the housing's middle.
    cairo_move_to(cr, 60, 80);
    cairo_curve_to(cr, 60, 0, 180, 0, 180, 80);
    // Two strokes of one path, 34 and 26 wide, make a tube with a 4-wide border. The housing is
    // drawn next and hides its open ends.
    p.setColour(c.ink());
    cairo_set_line_width(cr, 34);
    cairo_stroke_preserve(cr);
    p.setColour(c.lighter(0.2));
    cairo_set_line_width(cr, 26);
    cairo_stroke(cr);
    p.roundedRect(20, 70, 200, 150, 50);
    p.fillOutlined(c, 4, 70, 220);
    p.gloss(120, 145, 100, 75, 0.5);
    for (int i = 0; i < 4; ++i) {
        p.roundedRect(150, 110 + i * 18, 46, 8, 4);
        p.fill(c.darker(0.25));
        cairo_new_path(cr);
    }
    // The collar is centred on x = 120 like the housing and comes after it, so it overlaps the
    // lower edge.
    p.roundedRect(100, 214, 40, 16, 6);
    p.fillOutlined(kMetal, 3, 214, 230);
}

// Frames 0 and 1 share one shape; frame 2 pulls the wires together and adds motion lines if there
// is batter. The text of "colour" is read directly because an empty one means a clean beater,
// where entryColour would supply its fallback.
void beater(Painter& p, const ManifestEntry& e) {
    cairo_t* cr = p.cr();
    const int frame = static_cast<int>(e.number("frame", 0));
    const std::string batterColour = e.text("colour");
    const double cx = p.w() / 2;
    // Above row 118 the beater sits inside the mixer's housing, so nothing is drawn there.
    p.roundedRect(cx - 6, 118, 12, 90, 5);
    p.fillOutlined(kMetal, 3, 118, 208);
    const double widths[] = {30, 30, 16};
    // Frames above 2 take the last width instead of reading past the table.
    const double w = widths[std::min(frame, 2)];
    // Three loops leave the shaft at y = 196, reach down to 286 and return. k places them left,
    // middle and right, and at frame 2 brings the outer ones in from 1 to 0.45.
    for (int i = 0; i < 3; ++i) {
        const double k = (i - 1) * (frame == 2 ? 0.45 : 1.0);
        cairo_move_to(cr, cx, 196);
        cairo_curve_to(cr, cx + k * w - w * 0.9, 240, cx + k * w - w * 0.7, 286, cx + k * w * 0.5,
                       286);
        cairo_curve_to(cr, cx + k * w + w * 0.7, 286, cx + k * w + w * 0.9, 240, cx, 196);
    }
    p.outline(Colour::rgb(96, 125, 139), 7);
    // The same loops again, since the dark stroke used up the path. The lighter, thinner stroke
    // leaves the dark one as an edge, so the two loops must stay identical.
    for (int i = 0; i < 3; ++i) {
        const double k = (i - 1) * (frame == 2 ? 0.45 : 1.0);
        cairo_move_to(cr, cx, 196);
        cairo_curve_to(cr, cx + k * w - w * 0.9, 240, cx + k * w - w * 0.7, 286, cx + k * w * 0.5,
                       286);
        cairo_curve_to(cr, cx + k * w + w * 0.7, 286, cx + k * w + w * 0.9, 240, cx, 196);
    }
    p.outline(kMetal.lighter(0.3), 3.5);
    if (!batterColour.empty()) {
        const Colour b = Colour::hex(batterColour);
        const double phase = frame == 2 ? 1.2 : 0;
        // Five clots of batter at y = 232 to 272, swaying up to 24 to either side. The phase moves
        // them at frame 2, so they seem to turn with the wires.
        for (int i = 0; i < 5; ++i) {
            const double a = phase + i * 1.3;
            drawBlob(p, cx + 24 * std::sin(a), 232 + 10 * i, 9, 7, b, 3, 0.06);
        }
        if (frame == 2) {
            // Two short arcs half a turn apart suggest spinning. Each is stroked before the next
            // begins, or cairo would join them with a straight line.
            for (int side : {-1, 1}) {
                cairo_arc(cr, cx, 250, 36, side < 0 ? kPi * 0.7 : -kPi * 0.3,
                          side < 0 ? kPi * 1.1 : kPi * 0.1);
                p.outline(Colour::rgb(255, 255, 255, 0.9), 3);
            }
        }
    }
}

void mixerSwitch(Painter& p, const ManifestEntry& e) {
    const double r = std::min(p.w(), p.h()) / 2 - 3;
    p.circle(p.w() / 2, p.h() / 2, r);
    p.fillOutlined(entryColour(e), 3, 0, p.h());
    p.gloss(p.w() / 2, p.h() / 2, r, r, 0.6);
}

// Eight drops and three white streaks on a ring that turns 0.8 radians per frame. Distance and
// size follow from the drop's index and the frame, so a given frame looks the same each time it is
// drawn.
void splash(Painter& p, const ManifestEntry& e) {
    cairo_t* cr = p.cr();
    const int frame = static_cast<int>(e.number("frame", 1));
    const double cx = p.w() / 2, cy = p.h() / 2;
    for (int i = 0; i < 8; ++i) {
        const double a = frame * 0.8 + i * kPi / 4;
        // The distance is 0.65, 0.8 or 0.95 of the ring, and the size below is 6, 9, 12 or 15.
        const double d = 0.65 + 0.3 * ((i + frame) % 3) / 2.0;
        const double x = cx + 125 * d * std::cos(a), y = cy + 70 * d * std::sin(a);
        const double s = 6 + ((i * 3 + frame) % 4) * 3;
        drawBlob(p, x, y, s, s * 0.8, entryColour(e), 3, 0.2);
    }
    for (int i = 0; i < 3; ++i) {
        const double a = frame * 0.8 + i * 2.1;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, 110, 55);
        cairo_arc(cr, 0, 0, 1, a, a + 0.9);
        cairo_restore(cr);
        p.outline(Colour::rgb(255, 255, 255, 0.8), 4);
    }
}

// --- Tray, spoon, portions --------------------------------------------------------------------

void tray(Painter& p, const ManifestEntry&) {
    cairo_t* cr = p.cr();
    const Colour steel = Colour::rgb(176, 190, 197);
    // The tray is wider at the bottom, as if seen from the front and above. All its coordinates
    // are fixed and do not follow the picture's size.
    cairo_move_to(cr, 30, 105);
    cairo_line_to(cr, 250, 105);
    cairo_line_to(cr, 274, 232);
    cairo_line_to(cr, 6, 232);
    cairo_close_path(cr);
    p.fillOutlined(steel, 4, 105, 232);
    for (int side : {-1, 1}) {
        p.roundedRect(side < 0 ? 2 : 248, 140, 30, 20, 8);
        p.outline(steel.ink(), 4);
    }
    // The four hollows the portions drop into.
    const double hollows[4][2] = {{74.5, 176.5}, {135.5, 147}, {205.5, 169.5}, {145.5, 198.5}};
    // A smaller, darker ellipse set 3 lower makes each hollow look deep. Clearing the path keeps
    // one hollow out of the next one's fill.
    for (const auto& h : hollows) {
        p.ellipse(h[0], h[1], 36, 23);
        p.fill(steel.darker(0.3));
        p.outline(steel.ink(), 3);
        p.ellipse(h[0], h[1] + 3, 28, 16);
        p.fill(steel.darker(0.45));
        cairo_new_path(cr);
    }
}

void spoon(Painter& p, const ManifestEntry& e) {
    cairo_t* cr = p.cr();
    // The handle goes first so that the spoon's bowl covers its end.
    cairo_move_to(cr, 116, 58);
    cairo_line_to(cr, 14, 92);
    cairo_line_to(cr, 18, 104);
    cairo_line_to(cr, 118, 72);
    cairo_close_path(cr);
    p.fillOutlined(kMetal, 3.5, 58, 104);
    p.ellipse(160, 60, 54, 36);
    p.fillOutlined(kMetal, 3.5, 24, 96);
    p.ellipse(160, 60, 42, 26);
    p.fill(kMetal.darker(0.15));
    cairo_new_path(cr);
    // The load, 40 x 24, fits the 42 x 26 hollow; an empty spoon gets a shine there instead.
    if (e.flag("loaded")) {
        drawBlob(p, 160, 56, 40, 24, entryColour(e), 5, 0.1);
    } else {
        p.gloss(160, 60, 42, 26, 0.7);
    }
}

void portion(Painter& p, const ManifestEntry& e) {
    drawBlob(p, p.w() / 2, p.h() / 2, p.w() / 2 - 4, p.h() / 2 - 4, entryColour(e), 5, 0.08);
}

// --- Oven -------------------------------------------------------------------------------------

void oven(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    cairo_t* cr = p.cr();
    p.roundedRect(8, 8, p.w() - 16, p.h() - 20, 30);
    p.fillOutlined(c, 5, 8, p.h());
    p.roundedRect(24, 24, p.w() - 48, 92, 18);
    p.fillOutlined(c.lighter(0.5), 3, 24, 116);
    for (int i = 0; i < 2; ++i) {
        // Two knobs at x = 70 and 140, each with a pointer towards the upper right.
        p.circle(70 + i * 70, 70, 22);
        p.fillOutlined(kWhite, 3, 48, 92);
        cairo_move_to(cr, 70 + i * 70, 70);
        cairo_line_to(cr, 70 + i * 70 + 12, 56);
        p.outline(Colour::rgb(96, 125, 139), 4);
    }
    p.roundedRect(210, 48, 110, 44, 10);
    p.fillOutlined(Colour::rgb(55, 71, 79), 3, 48, 92);
    p.label("180", 265, 70, 26, Colour::rgb(255, 138, 101), Colour::rgb(55, 71, 79), 0, 0);
    // The compartment the cake balls bake in.
    p.roundedRect(40, 140, p.w() - 80, 232, 16);
    // The gradient covers the compartment's own height, 140 to 372. The fill keeps the path for
    // the outline, and the pattern can be released at once because the context holds its own
    // reference.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 140, 0, 372);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.3, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.28, 0.14, 0.1);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    p.outline(c.ink(), 4);
    cairo_move_to(cr, 48, 336);
    cairo_line_to(cr, p.w() - 48, 336);
    p.outline(kMetal, 5);
    // The right foot ends 40 from the edge, as the left one starts 40 from it. Both overlap the
    // lower edge of the body by 6.
    for (double x : {40.0, p.w() - 80}) {
        p.roundedRect(x, p.h() - 18, 40, 16, 5);
        p.fillOutlined(Colour::rgb(84, 110, 122), 3, p.h() - 18, p.h());
    }
}

// State 0 is shut, 1 is half open, and any other value is wide open. The coordinates go with those
// in oven, so the two pictures must be laid over each other at the same size.
void ovenDoor(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e).lighter(0.15);
    cairo_t* cr = p.cr();
    const int state = static_cast<int>(e.number("state", 0));
    if (state == 0) {
        // The shut door spans 132 to 380 and so overlaps the compartment, 140 to 372, by 8 above
        // and below.
        p.roundedRect(30, 132, p.w() - 60, 248, 18);
        p.fillOutlined(c, 5, 132, 380);
        p.roundedRect(80, 146, p.w() - 160, 18, 9);
        p.fillOutlined(kMetal, 3, 146, 164);
        p.roundedRect(70, 176, p.w() - 140, 54, 12);
        p.fill(Colour::rgb(62, 39, 35));
        p.outline(c.ink(), 3);
        cairo_move_to(cr, 90, 222);
        cairo_line_to(cr, 120, 184);
        cairo_move_to(cr, 110, 222);
        cairo_line_to(cr, 140, 184);
        p.outline(Colour::rgb(255, 255, 255, 0.5), 5);
        return;
    }
    // Opening: the door folds down towards the viewer on its bottom hinge, uncovering the
    // compartment from the top. Half open it still hides the lower part of the cake balls.
    if (state == 1) {
        // The free edge at y = 300 is 16 wider on each side than the hinge at 380 because it leans
        // towards the viewer. The compartment stays visible from 140 to 300.
        const double far = 300, spread = 16;
        cairo_move_to(cr, 30, 380);
        cairo_line_to(cr, p.w() - 30, 380);
        cairo_line_to(cr, p.w() - 30 + spread, far);
        cairo_line_to(cr, 30 - spread, far);
        cairo_close_path(cr);
        p.fillOutlined(c, 4, far, 380);
        p.roundedRect(90, 306, p.w() - 180, 14, 7);
        p.fillOutlined(kMetal, 3, 306, 320);
        p.roundedRect(80, 330, p.w() - 160, 36, 8);
        p.fill(Colour::rgb(62, 39, 35));
        cairo_new_path(cr);
        return;
    }
    // Wide open it lies flat in front of the compartment, seen from above: its inner face, with
    // the window from inside, widening towards the viewer, and the handle at its front edge.
    const double hinge = 368, front = 396, spread = 12;
    cairo_move_to(cr, 36, hinge);
    cairo_line_to(cr, p.w() - 36, hinge);
    cairo_line_to(cr, p.w() - 36 + spread, front);
    cairo_line_to(cr, 36 - spread, front);
    cairo_close_path(cr);
    p.fillOutlined(c.darker(0.08), 4, hinge, front);
    cairo_move_to(cr, 78, hinge + 7);
    cairo_line_to(cr, p.w() - 78, hinge + 7);
    cairo_line_to(cr, p.w() - 72, front - 8);
    cairo_line_to(cr, 72, front - 8);
    cairo_close_path(cr);
    p.fill(Colour::rgb(62, 39, 35, 0.85));
    cairo_new_path(cr);
    p.roundedRect(110, front - 4, p.w() - 220, 6, 3);
    p.fillOutlined(kMetal, 2, front - 4, front + 2);
}

// The lit button is green, 3 smaller in radius as if pressed in, and has a yellow glow around it.
// The unlit one is red and fills the full radius.
void ovenButton(Painter& p, const ManifestEntry& e) {
    const bool on = e.flag("on");
    const Colour c = on ? Colour::rgb(102, 187, 106) : Colour::rgb(239, 83, 80);
    const double cx = p.w() / 2, cy = p.h() / 2, r = std::min(p.w(), p.h()) / 2 - 4;
    if (on) {
        p.circle(cx, cy, r + 2);
        p.fill(Colour::rgb(255, 241, 118, 0.8));
        cairo_new_path(p.cr());
    }
    p.circle(cx, cy, on ? r - 3 : r);
    p.fillOutlined(c, 3, cy - r, cy + r);
    p.gloss(cx, cy, r, r, 0.55);
    cairo_t* cr = p.cr();
    // The arc leaves a gap of 72 degrees at the top, where the bar goes. cairo_move_to starts the
    // bar on its own, so no line links it to the arc.
    cairo_arc(cr, cx, cy + 2, r * 0.42, -kPi * 0.3, kPi * 1.3);
    cairo_move_to(cr, cx, cy - r * 0.55);
    cairo_line_to(cr, cx, cy - r * 0.05);
    p.outline(kWhite, 5);
}

// --- Timer ------------------------------------------------------------------------------------

// The dial's centre: 50 points from the left and from the bottom, where the hands turn.
constexpr double kDialX = 50, kDialFromBottom = 50;

// Bells and knob are drawn before the case, which covers their lower parts. The centre is measured
// from the bottom, so extra height goes above the timer and the pivot stays put.
void timer(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    const double cx = kDialX, cy = p.h() - kDialFromBottom;
    for (int side : {-1, 1}) {
        p.circle(cx + side * 30, cy - 44, 14);
        p.fillOutlined(Colour::rgb(255, 213, 79), 3, cy - 58, cy - 30);
    }
    p.roundedRect(cx - 7, cy - 66, 14, 16, 4);
    p.fillOutlined(Colour::rgb(255, 213, 79), 3, cy - 66, cy - 50);
    p.circle(cx, cy, 46);
    p.fillOutlined(c, 3.5, cy - 46, cy + 46);
    p.circle(cx, cy, 37);
    p.fill(kWhite);
    p.outline(c.ink(), 2.5);
}

void timerFace(Painter& p, const ManifestEntry&) {
    cairo_t* cr = p.cr();
    const double cx = kDialX, cy = p.h() - kDialFromBottom;
    // Twelve marks 30 degrees apart, every third one starting at 27 instead of 31. They end at 35,
    // inside the white dial of radius 37 that timer draws around the same centre.
    for (int i = 0; i < 12; ++i) {
        const double a = i * kPi / 6, inner = i % 3 == 0 ? 27 : 31;
        cairo_move_to(cr, cx + inner * std::cos(a), cy + inner * std::sin(a));
        cairo_line_to(cr, cx + 35 * std::cos(a), cy + 35 * std::sin(a));
    }
    p.outline(Colour::rgb(93, 64, 55), 2.5);
    cairo_arc(cr, cx, cy, 30, kPi * 1.1, kPi * 1.45);
    p.outline(Colour::rgb(255, 255, 255, 0.7), 4);
}

void clockHand(Painter& p, const ManifestEntry& e) {
    // The inset of half a point keeps the 1-wide outline inside the picture, and the radius of
    // half the width rounds both ends.
    p.roundedRect(0.5, 0.5, p.w() - 1, p.h() - 1, (p.w() - 1) / 2);
    p.fill(entryColour(e));
    p.outline(entryColour(e).ink(), 1);
}

// --- Plates, cups, sticks, cake balls ---------------------------------------------------------

void plate(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    const double cx = p.w() / 2, cy = p.h() / 2, rx = p.w() / 2 - 5, ry = p.h() / 2 - 5;
    // The shadow lies 4 lower than the plate, and the margin of 5 still keeps it in the picture.
    p.ellipse(cx, cy + 4, rx, ry);
    p.fill(Colour::rgb(0, 0, 0, 0.12));
    cairo_new_path(p.cr());
    p.ellipse(cx, cy, rx, ry);
    p.fillOutlined(c, 3.5, cy - ry, cy + ry);
    p.ellipse(cx, cy, rx * 0.74, ry * 0.72);
    p.fill(c.darker(0.05));
    p.outline(Colour::rgb(144, 202, 249), 3);
    // Sixteen dots on the border between the inner edge, at 0.74 of the radius, and the rim. They
    // are gathered into one path and filled together.
    for (int i = 0; i < 16; ++i) {
        const double a = i * kPi / 8;
        p.circle(cx + rx * 0.87 * std::cos(a), cy + ry * 0.86 * std::sin(a), 4);
    }
    p.fill(Colour::rgb(144, 202, 249));
    cairo_new_path(p.cr());
}

// Draws one pleated cup whose foot is 0.72 as wide as its mouth. The pleats use that same factor,
// so a change to the taper has to be made in both places.
void paperCup(Painter& p, double cx, double top, double w, double h, const Colour& c) {
    cairo_t* cr = p.cr();
    cairo_move_to(cr, cx - w / 2, top);
    cairo_line_to(cr, cx + w / 2, top);
    cairo_line_to(cr, cx + w * 0.36, top + h);
    cairo_line_to(cr, cx - w * 0.36, top + h);
    cairo_close_path(cr);
    p.fillOutlined(c, 2.5, top, top + h);
    for (int i = 1; i < 6; ++i) {
        const double u = i / 6.0 - 0.5;
        cairo_move_to(cr, cx + u * w, top + 2);
        cairo_line_to(cr, cx + u * w * 0.72, top + h - 2);
    }
    p.outline(c.darker(0.2), 1.5);
    // Six round scallops along the mouth, drawn last so that they hide the straight upper edge.
    for (int i = 0; i < 6; ++i) {
        p.circle(cx - w / 2 + w * (i + 0.5) / 6, top, w / 14);
    }
    p.fill(c.lighter(0.3));
    p.outline(c.ink(), 1.5);
}

void paperCups(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    const int count = static_cast<int>(e.number("count", 1));
    if (count <= 1) {
        paperCup(p, p.w() / 2, p.h() * 0.25, p.w() - 10, p.h() * 0.6, c);
        return;
    }
    p.ellipse(p.w() / 2, p.h() - 18, p.w() / 2 - 4, 14);
    p.fillOutlined(kWhite, 2.5, p.h() - 32, p.h());
    for (int i = 0; i < count; ++i) {
        // Centres the row: three cups stand at -0.26, 0 and 0.26 of the width. Each is 0.36 wide,
        // so neighbours overlap by a tenth; every second one sits 8 lower, and each is 0.15 closer
        // to white than the last.
        const double x = p.w() / 2 + (i - (count - 1) / 2.0) * p.w() * 0.26;
        paperCup(p, x, p.h() * 0.3 + (i % 2) * 8, p.w() * 0.36, p.h() * 0.5,
                 c.mixed(kWhite, i * 0.15));
    }
}

void stick(Painter& p, const ManifestEntry& e) {
    cairo_t* cr = p.cr();
    const int number = static_cast<int>(e.number("number", -1));
    const double x = p.w() / 2 - 11, w = 22;
    p.roundedRect(x, 2, w, p.h() - 4, 9);
    p.fillOutlined(Colour::rgb(255, 250, 240), 2.5, 0, p.h());
    // Without a "number" the stick stays plain, and a negative one has the same effect.
    if (number < 0) {
        return;
    }
    // The number fixes both the colours and the pattern. Number 7 takes palette colours 7 and 23
    // and, as 7 % 5 is 2, the two-coloured bands.
    const Colour a = paletteColour(number), b = paletteColour(number * 3 + 2);
    cairo_save(cr);
    // The path is built again because filling the stick used it up. The clip trims patterns that
    // run past the sides, such as the stripes that start 2 outside.
    p.roundedRect(x, 2, w, p.h() - 4, 9);
    cairo_clip(cr);
    const int style = number % 5;
    for (double y = 0; y < p.h(); y += 22) {
        if (style == 0 || style == 3) {
            cairo_move_to(cr, x - 2, y);
            cairo_line_to(cr, x + w + 2, y + (style == 0 ? 14 : 0));
            p.outline(a, 7);
        } else if (style == 1) {
            p.circle(p.w() / 2, y + 8, 4.5);
            p.fill(a);
            cairo_new_path(cr);
        } else if (style == 2) {
            cairo_rectangle(cr, x, y, w, 11);
            // y moves in steps of 22, so y / 22 is the band's number: even bands take b and odd
            // ones a.
            p.fill(static_cast<int>(y / 22) % 2 ? a : b);
            cairo_new_path(cr);
        } else {
            p.star(p.w() / 2, y + 10, 7, 3, 5);
            p.fill(b);
            cairo_new_path(cr);
        }
    }
    cairo_restore(cr);
    // The pattern has covered the inner half of the first outline, so the edge is drawn once more
    // after the clip is gone.
    p.roundedRect(x, 2, w, p.h() - 4, 9);
    p.outline(a.ink(), 2.5);
}

void cakeBall(Painter& p, const ManifestEntry& e) {
    const double r = std::min(p.w(), p.h()) / 2 - 4;
    drawBall(p, p.w() / 2, p.h() / 2, r, entryColour(e));
}

void bakedBalls(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e).darker(0.08);
    cairo_t* cr = p.cr();
    cairo_move_to(cr, 20, 66);
    cairo_line_to(cr, p.w() - 20, 66);
    cairo_line_to(cr, p.w() - 4, p.h() - 8);
    cairo_line_to(cr, 4, p.h() - 8);
    cairo_close_path(cr);
    p.fillOutlined(Colour::rgb(120, 144, 156), 3, 66, p.h());
    // Balls of radius 22 stand 47 apart, which leaves a gap of 3. Their centres are on the tray's
    // far edge, and they are painted after the tray so that they sit on it.
    for (int i = 0; i < 4; ++i) {
        drawBall(p, 40 + i * 47, 66, 22, c);
    }
    // Three wisps of steam rise from y = 30 to 4, above the balls, whose tops are at 44.
    for (int i = 0; i < 3; ++i) {
        const double x = 62 + i * 48;
        cairo_move_to(cr, x, 30);
        cairo_curve_to(cr, x - 8, 22, x + 8, 14, x, 4);
        p.outline(Colour::rgb(255, 255, 255, 0.85), 3);
    }
}

void strawberryBasket(Painter& p, const ManifestEntry&) {
    cairo_t* cr = p.cr();
    const Colour wicker = Colour::rgb(215, 167, 120);
    // Angles from pi to 2 pi give the upper half of the circle, as y points down. The arc is
    // repeated for a narrower stroke, which leaves 2.5 of ink on each side.
    cairo_arc(cr, 100, 104, 70, kPi, 2 * kPi);
    p.outline(wicker.ink(), 12);
    cairo_arc(cr, 100, 104, 70, kPi, 2 * kPi);
    p.outline(wicker, 7);
    // The berries come after the handle and before the front wall, which hides their lower ends.
    // Every second one is 12 higher, and they lean outwards from -0.5 to 0.5 radians.
    for (int i = 0; i < 5; ++i) {
        strawberry(p, 48 + i * 26, 96 - (i % 2) * 12, 46, (i - 2) * 0.25);
    }
    cairo_move_to(cr, 24, 104);
    cairo_line_to(cr, 176, 104);
    cairo_line_to(cr, 154, 192);
    cairo_line_to(cr, 46, 192);
    cairo_close_path(cr);
    p.fillOutlined(wicker, 4, 104, 192);
    // Each strand is drawn in by 6 on both sides compared with the one above, to follow the
    // narrowing basket.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 32 + i * 6, 128 + i * 22);
        cairo_line_to(cr, 168 - i * 6, 128 + i * 22);
    }
    p.outline(wicker.darker(0.25), 3);
}

void strawberriesInBowl(Painter& p, const ManifestEntry&) {
    for (int i = 0; i < 8; ++i) {
        // Each berry is turned about 137.5 degrees further round and lies at 0.2 to 0.725 of a 95
        // x 30 ellipse. The same angle also turns the berry itself, and later ones overlap earlier
        // ones.
        const double a = i * 2.39996, d = 0.2 + 0.7 * (i % 4) / 4.0;
        strawberry(p, p.w() / 2 + 95 * d * std::cos(a), p.h() / 2 + 30 * d * std::sin(a), 44, a);
    }
}

void board(Painter& p, const ManifestEntry&) {
    cairo_t* cr = p.cr();
    const Colour wood = Colour::rgb(222, 172, 120);
    // The board starts 30 above the picture, so its upper edge is cut off and only the lower
    // corners look round. Its lower edge is at h - 6.
    p.roundedRect(6, -30, p.w() - 12, p.h() + 24, 34);
    p.fillOutlined(wood, 5, 0, p.h());
    for (int i = 0; i < 6; ++i) {
        const double y = 20 + i * 28;
        cairo_move_to(cr, 30, y);
        // Each line of grain is a sine wave 4 high, sampled every 30 points; adding i shifts the
        // phase so that neighbouring lines differ.
        for (double x = 30; x <= p.w() - 30; x += 30) {
            cairo_line_to(cr, x, y + 4 * std::sin(x / 47 + i));
        }
    }
    p.outline(wood.darker(0.18), 2.5);
    for (double x : {36.0, p.w() - 36}) {
        p.circle(x, p.h() - 34, 9);
        p.fillOutlined(kMetal, 2.5, p.h() - 43, p.h() - 25);
    }
}

}  // namespace

// The names are the keys that manifest entries use in "art", so renaming one here breaks the
// entries that use it. ArtBook::add overwrites an existing name, so a name shared with another
// group of drawings would silently replace one of the two.
void addCakePopArt(ArtBook& book) {
    book.add("bowl", bowl);
    book.add("pour", pour);
    book.add("egg", egg);
    book.add("egg_crack", eggCrack);
    book.add("batter", batter);
    book.add("mixer", mixer);
    book.add("beater", beater);
    book.add("switch", mixerSwitch);
    book.add("splash", splash);
    book.add("tray", tray);
    book.add("spoon", spoon);
    book.add("portion", portion);
    book.add("oven", oven);
    book.add("oven_door", ovenDoor);
    book.add("oven_button", ovenButton);
    book.add("timer", timer);
    book.add("timer_face", timerFace);
    book.add("clock_hand", clockHand);
    book.add("plate", plate);
    book.add("paper_cups", paperCups);
    book.add("stick", stick);
    book.add("cake_ball", cakeBall);
    book.add("baked_balls", bakedBalls);
    book.add("strawberry_basket", strawberryBasket);
    book.add("strawberries_in_bowl", strawberriesInBowl);
    book.add("board", board);
}

}  // namespace content
