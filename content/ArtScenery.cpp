// Full-screen backgrounds. They cover 1440 x 768 so that every screen shape from 4:3 to 20:9
// is filled around the centred 960 x 640 design area, whose corner is at (240, 64).
#include "Art.h"

#include <cmath>
#include <string>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Colour kWhite = Colour::rgb(255, 255, 255);
// Left edge of the design area on the picture; adding it turns a design x into a picture x, so
// design x 70 is drawn at 310.
constexpr double kLeft = 240;

// Paints just the band from y0 to y1 across the full width. The colour stops are opaque, so an
// alpha in top or bottom has no effect.
void verticalGradient(Painter& p, const Colour& top, const Colour& bottom, double y0, double y1) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_rectangle(p.cr(), 0, y0, p.w(), y1 - y0);
    cairo_set_source(p.cr(), g);
    cairo_fill(p.cr());
    // cairo_set_source holds its own reference, so this gives up the one from the create call and
    // the pattern does not leak.
    cairo_pattern_destroy(g);
}

// Whole tiles are drawn, so the last row may run past y1: with y1 = 580 and size 64 it starts at
// 576 and ends at 640. The caller has to paint over the surplus, as the parlour does with its
// counter.
void tiles(Painter& p, double y1, double size, const Colour& a, const Colour& b) {
    for (double y = 0; y < y1; y += size) {
        for (double x = 0; x < p.w(); x += size) {
            // Column plus row number decides the colour: tile (0, 0) gets b, (1, 0) gets a and (1,
            // 1) gets b again. This needs x and y to be exact multiples of size, since the cast
            // truncates.
            const bool odd = static_cast<int>(x / size + y / size) % 2 != 0;
            cairo_rectangle(p.cr(), x, y, size, size);
            p.setColour(odd ? a : b);
            cairo_fill(p.cr());
        }
    }
    for (double y = 0; y < y1; y += size) {
        cairo_move_to(p.cr(), 0, y);
        cairo_line_to(p.cr(), p.w(), y);
    }
    for (double x = 0; x < p.w(); x += size) {
        cairo_move_to(p.cr(), x, 0);
        cairo_line_to(p.cr(), x, y1);
    }
    // The joints are stroked as one path, so the translucent white does not build up where lines
    // cross.
    p.outline(kWhite.withAlpha(0.7), 2);
}

void stripes(Painter& p, double y1, double width, const Colour& a, const Colour& b) {
    p.setColour(a);
    cairo_rectangle(p.cr(), 0, 0, p.w(), y1);
    cairo_fill(p.cr());
    // Lays b over a full coat of a, covering the first of each pair of bands. At a width of 60, b
    // runs from 0 to 60, 120 to 180 and so on.
    for (double x = 0; x < p.w(); x += width * 2) {
        cairo_rectangle(p.cr(), x, 0, width, y1);
    }
    p.setColour(b);
    cairo_fill(p.cr());
}

void dots(Painter& p, double y1, double step, double r, const Colour& c) {
    for (double y = step / 2; y < y1; y += step) {
        // Rows sit at half steps, so y / step is 0.5, 1.5, 2.5 and truncates to the row number.
        // Odd rows move half a step sideways, which staggers the dots.
        const double shift = static_cast<int>(y / step) % 2 ? step / 2 : 0;
        // Running one step past the width keeps the right edge covered in shifted and unshifted
        // rows alike.
        for (double x = shift; x < p.w() + step; x += step) {
            p.circle(x, y, r);
        }
    }
    p.setColour(c);
    cairo_fill(p.cr());
}

// How deep the top of a counter or stand is, seen from the front. A thing the game places from
// the bottom edge lands 40 points lower on the picture at 4:3 than at 3:2 or wider (the picture
// is centred, the screen 80 points taller), so it stands on the top at every shape.
constexpr double kTopDepth = 76;

// A counter or table edge: a light top surface and a darker front.
void counter(Painter& p, double top, const Colour& c) {
    const double front = top + kTopDepth;
    cairo_rectangle(p.cr(), 0, top, p.w(), kTopDepth);
    p.softFill(c.lighter(0.2), top, front);
    cairo_new_path(p.cr());
    cairo_rectangle(p.cr(), 0, front, p.w(), p.h() - front);
    p.softFill(c.darker(0.12), front, p.h());
    cairo_new_path(p.cr());
    // The front's panel seams and the back edge of the top go into one faint stroke; the front
    // edge gets a heavier stroke of its own afterwards.
    for (double x = 0; x < p.w(); x += 180) {
        cairo_move_to(p.cr(), x, front);
        cairo_line_to(p.cr(), x, p.h());
    }
    cairo_move_to(p.cr(), 0, top);
    cairo_line_to(p.cr(), p.w(), top);
    p.outline(c.ink().withAlpha(0.2), 2);
    cairo_move_to(p.cr(), 0, front);
    cairo_line_to(p.cr(), p.w(), front);
    p.outline(c.ink().withAlpha(0.45), 3);
}

// The puffs and the flat base are gathered into one path and filled once. Filled one by one, the
// translucent white would show brighter patches where they overlap.
void cloud(Painter& p, double cx, double cy, double s) {
    p.circle(cx - s * 0.5, cy, s * 0.38);
    p.circle(cx, cy - s * 0.2, s * 0.5);
    p.circle(cx + s * 0.5, cy, s * 0.36);
    p.roundedRect(cx - s * 0.85, cy - s * 0.05, s * 1.7, s * 0.42, s * 0.2);
    cairo_set_fill_rule(p.cr(), CAIRO_FILL_RULE_WINDING);
    p.fill(kWhite.withAlpha(0.92));
    cairo_new_path(p.cr());
}

// Three passes, back to front: a shifted translucent shadow, a wide white outline, then a thin
// dark one. The order matters, because the wide white line would bury the dark one. At size 150
// the two outlines are 33 and 7.5 wide.
void title(Painter& p, const std::string& text, double cx, double cy, double size) {
    p.label(text, cx + 5, cy + 7, size, Colour::rgb(120, 40, 80, 0.35),
            Colour::rgb(120, 40, 80, 0.35), 0, size * 0.2);
    p.label(text, cx, cy, size, Colour::rgb(255, 112, 160), kWhite, 0, size * 0.22);
    p.label(text, cx, cy, size, Colour::rgb(255, 112, 160), Colour::rgb(136, 14, 79), 0,
            size * 0.05);
}

void sparkle(Painter& p, double cx, double cy, double s, const Colour& c) {
    p.star(cx, cy, s, s * 0.3, 4);
    p.fill(c);
    cairo_new_path(p.cr());
}

void lollipop(Painter& p, double cx, double cy, double r, const Colour& c) {
    // The stick starts at the centre of the sweet and is painted first, so the disc hides its
    // upper end.
    p.roundedRect(cx - r * 0.1, cy, r * 0.2, r * 2.6, r * 0.08);
    p.fillOutlined(Colour::rgb(255, 250, 240), 3, cy, cy + r * 2.6);
    p.circle(cx, cy, r);
    p.fillOutlined(c, 4, cy - r, cy + r);
    cairo_t* cr = p.cr();
    for (int i = 0; i < 3; ++i) {
        // cairo_arc adds a line from the current point to the start of the new arc, so the three
        // arcs come out as one joined swirl. Their radii are 0.25, 0.47 and 0.69 of r, and each
        // starts 1.3 radians further round.
        cairo_arc(cr, cx, cy, r * (0.25 + 0.22 * i), i * 1.3, i * 1.3 + 4.2);
    }
    p.outline(kWhite.withAlpha(0.85), r * 0.09);
}

void home(Painter& p) {
    verticalGradient(p, Colour::rgb(179, 229, 252), Colour::rgb(255, 224, 236), 0, p.h());
    cloud(p, 200, 150, 130);
    cloud(p, 1260, 110, 110);
    cloud(p, 980, 230, 70);
    // Candy hills.
    const Colour hills[] = {Colour::rgb(248, 187, 208), Colour::rgb(225, 190, 231),
                            Colour::rgb(200, 230, 201)};
    for (int i = 0; i < 3; ++i) {
        cairo_t* cr = p.cr();
        // The hills go from back to front with base lines at 560, 620 and 680. Each is filled down
        // to the bottom edge, so a nearer hill covers the foot of the one behind.
        const double base = 560 + i * 60;
        cairo_move_to(cr, 0, p.h());
        for (double x = 0; x <= p.w(); x += 20) {
            // The wave gets longer and shifts with i, so the crests of the three hills do not line
            // up. The 20-unit step divides 1440 evenly and the last point lands on the right edge.
            cairo_line_to(cr, x, base + 40 * std::sin(x / (180 + 40 * i) + i * 1.7));
        }
        cairo_line_to(cr, p.w(), p.h());
        cairo_close_path(cr);
        p.fillOutlined(hills[i], 4, base - 40, p.h());
    }
    lollipop(p, kLeft + 70, 420, 58, Colour::rgb(255, 138, 128));
    lollipop(p, kLeft + 900, 400, 50, Colour::rgb(129, 212, 250));
    // This lollipop and the next stand outside the design area, which spans 240 to 1200, so they
    // appear only where a wide screen shows the margins.
    lollipop(p, 90, 470, 44, Colour::rgb(255, 241, 118));
    lollipop(p, 1350, 480, 44, Colour::rgb(206, 147, 216));
    title(p, "Yumbelle", 720, 170, 150);
}

void splash(Painter& p) {
    verticalGradient(p, Colour::rgb(255, 205, 225), Colour::rgb(255, 240, 245), 0, p.h());
    dots(p, p.h(), 90, 10, kWhite.withAlpha(0.6));
    title(p, "Yumbelle", 720, 300, 170);
    for (int i = 0; i < 3; ++i) {
        // The three pops stand at 600, 720 and 840, centred on the picture's middle.
        const double x = 600 + i * 120;
        p.roundedRect(x - 7, 470, 14, 110, 6);
        p.fillOutlined(Colour::rgb(255, 250, 240), 3, 470, 580);
        drawBall(p, x, 460, 48,
                 i == 0   ? Colour::rgb(245, 154, 178)
                 : i == 1 ? Colour::rgb(168, 230, 200)
                          : Colour::rgb(192, 138, 98));
    }
    p.label("Loading...", 720, 640, 44, Colour::rgb(173, 20, 87), kWhite);
}

void adWait(Painter& p) {
    verticalGradient(p, Colour::rgb(225, 245, 254), Colour::rgb(243, 229, 245), 0, p.h());
    dots(p, p.h(), 110, 14, kWhite.withAlpha(0.55));
    // The wait screen's three dots sit at (634..658, 274) from the bottom-left corner: the word
    // ends just before them, and the cupcake stands centred over the word and its dots.
    const double baseline = p.h() - 274 + 5, size = 56, right = 626;
    const double width = p.textWidth("Loading", size);
    // The middle between the word's left edge and 660, just past the last dot. A word 200 wide
    // would start at 426 and put the cupcake at 543.
    const double cx = (right - width + 660) / 2, cy = baseline - 230;
    // The label is placed by its centre, so half the measured width and half the capital height
    // are taken off to make it end at right and stand on the baseline.
    p.label("Loading", right - width / 2, baseline - p.capHeight(size) / 2, size,
            Colour::rgb(106, 27, 154), kWhite);
    cairo_t* cr = p.cr();
    cairo_move_to(cr, cx - 80, cy);
    cairo_line_to(cr, cx + 80, cy);
    cairo_line_to(cr, cx + 60, cy + 100);
    cairo_line_to(cr, cx - 60, cy + 100);
    cairo_close_path(cr);
    p.fillOutlined(Colour::rgb(255, 204, 128), 5, cy, cy + 100);
    drawBlob(p, cx, cy - 20, 100, 56, Colour::rgb(248, 187, 208), 8, 0.07);
    drawBall(p, cx, cy - 82, 20, Colour::rgb(229, 57, 53));
    // Treats on the right balance the word, which sits left of the middle.
    for (int i = 0; i < 3; ++i) {
        // The middle treat hangs 30 lower than its neighbours: the tops are 329, 359 and 329.
        const double x = 820 + i * 110, top = baseline - 170 + (i % 2) * 30;
        p.roundedRect(x - 7, top + 40, 14, 120, 6);
        p.fillOutlined(Colour::rgb(255, 250, 240), 3, top + 40, top + 160);
        drawBall(p, x, top + 30, 44, paletteColour(i * 3));
    }
}

void kitchen(Painter& p) {
    stripes(p, 600, 60, Colour::rgb(255, 243, 224), Colour::rgb(255, 235, 238));
    // Shelves with jars at the sides, clear of the centre.
    for (double x : {110.0, 1330.0}) {
        cairo_rectangle(p.cr(), x - 90, 250, 180, 14);
        p.fillOutlined(Colour::rgb(188, 143, 110), 3, 250, 264);
        for (int j = 0; j < 3; ++j) {
            const double jx = x - 55 + j * 55;
            // The jars are 60 high from y = 190, so they stand exactly on the shelf's top at 250;
            // the lids are drawn after them and cover their upper edge.
            p.roundedRect(jx - 20, 190, 40, 60, 8);
            p.fillOutlined(Colour::rgb(200, 230, 255), 3, 190, 250);
            p.roundedRect(jx - 22, 182, 44, 12, 4);
            p.fillOutlined(j == 1 ? Colour::rgb(255, 138, 128) : Colour::rgb(255, 204, 128), 3, 182,
                           194);
        }
    }
    counter(p, 600, Colour::rgb(255, 204, 153));
}

void bakery(Painter& p) {
    p.setColour(Colour::rgb(255, 248, 214));
    cairo_paint(p.cr());
    dots(p, 540, 70, 9, Colour::rgb(255, 224, 178));
    // Bunting across the top.
    cairo_t* cr = p.cr();
    const Colour flags[] = {Colour::rgb(244, 143, 177), Colour::rgb(129, 212, 250),
                            Colour::rgb(255, 241, 118), Colour::rgb(165, 214, 167)};
    for (int i = 0; i < 24; ++i) {
        const double x = i * 62 + 10;
        cairo_move_to(cr, x, 20 + 6 * std::sin(i));
        // The right end uses the same sine value as the next flag's left end, so the bunting sways
        // as one line. Flags are 56 wide and 62 apart, and the last one runs past the right edge.
        cairo_line_to(cr, x + 56, 20 + 6 * std::sin(i + 1));
        cairo_line_to(cr, x + 28, 80);
        cairo_close_path(cr);
        p.fillOutlined(flags[i % 4], 3, 20, 80);
    }
    counter(p, 540, Colour::rgb(215, 167, 120));
}

void parlour(Painter& p) {
    tiles(p, 580, 64, Colour::rgb(187, 222, 251), Colour::rgb(240, 248, 255));
    // A striped awning along the top.
    cairo_t* cr = p.cr();
    for (int i = 0; i < 18; ++i) {
        const double x = i * 80;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + 80, 0);
        cairo_line_to(cr, x + 80, 70);
        // y grows downwards, so going from 0 to pi draws the lower half circle from the right
        // corner to the left. It gives each stripe a scallop reaching down to 110; 18 stripes of
        // 80 fill the 1440 width.
        cairo_arc(cr, x + 40, 70, 40, 0, kPi);
        cairo_close_path(cr);
        p.fillOutlined(i % 2 ? Colour::rgb(255, 255, 255) : Colour::rgb(240, 98, 146), 3, 0, 110);
    }
    // A wall shelf where the freezing step sets the large bowl down (its bottom at the 960 x 640
    // area's (730, 239)): the cabinet beside it, held to the right edge, stands clear of it on
    // wide screens.
    const double shelfTop = 768 - 64 - 239, shelfLeft = kLeft + 730 - 140;
    // The brackets start 12 below the shelf's top and the board, 14 thick, is drawn over them, so
    // no gap shows between the two.
    for (double x : {shelfLeft + 40, shelfLeft + 240}) {
        cairo_move_to(cr, x, shelfTop + 12);
        cairo_line_to(cr, x, shelfTop + 46);
        cairo_line_to(cr, x + 20, shelfTop + 12);
        cairo_close_path(cr);
        p.fillOutlined(Colour::rgb(236, 239, 241), 3, shelfTop, shelfTop + 46);
    }
    cairo_rectangle(cr, shelfLeft, shelfTop, 280, 14);
    p.fillOutlined(Colour::rgb(255, 255, 255), 3, shelfTop, shelfTop + 14);
    counter(p, 580, Colour::rgb(236, 239, 241));
}

void stage(Painter& p) {
    cairo_t* cr = p.cr();
    // The outer circle reaches the corners: they are 816 units from its centre and its radius is
    // 820. The inner circle sits higher, which places the glow behind the treat.
    cairo_pattern_t* g = cairo_pattern_create_radial(720, 330, 60, 720, 384, 820);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.98, 0.94);
    cairo_pattern_add_color_stop_rgb(g, 0.45, 0.99, 0.85, 0.92);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.8, 0.7, 0.92);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    for (int i = 0; i < 40; ++i) {
        // Multiplying by fixed steps and wrapping scatters the sparkles the same way each time.
        // Those near the middle and below 150 are skipped to keep the treat's place clear: i = 2
        // falls at (758, 462) and is left out.
        const double x = std::fmod(i * 379.0, 1440.0), y = std::fmod(i * 211.0 + 40, 560.0);
        if (std::fabs(x - 720) < 260 && y > 150) {
            continue;
        }
        sparkle(p, x, y, 10 + (i % 4) * 5, kWhite.withAlpha(0.85));
    }
    // A round cake stand under the treat, its top deep enough that the cone's tip and the
    // stick's end rest on it at every screen shape.
    p.ellipse(720, 676, 330, 100);
    p.fillOutlined(Colour::rgb(255, 255, 255), 5, 576, 776);
    p.ellipse(720, 668, 280, 74);
    p.outline(Colour::rgb(244, 143, 177), 4);
}

void picnic(Painter& p) {
    verticalGradient(p, Colour::rgb(179, 229, 252), Colour::rgb(220, 245, 220), 0, 330);
    cloud(p, 260, 110, 100);
    cloud(p, 1180, 80, 120);
    cairo_rectangle(p.cr(), 0, 330, p.w(), p.h() - 330);
    p.setColour(Colour::rgb(255, 255, 255));
    cairo_fill(p.cr());
    const double s = 64;
    // Gingham: two crossing sets of translucent bands, darker where they meet.
    for (double x = 0; x < p.w(); x += s) {
        cairo_rectangle(p.cr(), x, 330, s / 2, p.h());
    }
    p.setColour(Colour::rgb(239, 83, 80, 0.35));
    cairo_fill(p.cr());
    for (double y = 330; y < p.h(); y += s) {
        cairo_rectangle(p.cr(), 0, y, p.w(), s / 2);
    }
    p.setColour(Colour::rgb(239, 83, 80, 0.35));
    // Each set of bands is one fill of its own. Where they cross, the second coat goes over the
    // first and the cover rises from 0.35 to about 0.58, which makes the darker squares.
    cairo_fill(p.cr());
    cairo_move_to(p.cr(), 0, 330);
    cairo_line_to(p.cr(), p.w(), 330);
    p.outline(Colour::rgb(183, 28, 28, 0.5), 4);
}

void gallery(Painter& p) {
    verticalGradient(p, Colour::rgb(243, 229, 245), Colour::rgb(252, 228, 236), 0, p.h());
    for (int i = 0; i < 60; ++i) {
        const double x = std::fmod(i * 157.0, 1440.0) + 20, y = std::fmod(i * 97.0, 768.0);
        p.heart(x, y, 26 + (i % 3) * 8);
    }
    p.setColour(kWhite.withAlpha(0.55));
    // The 60 hearts are one path filled in a single pass, so overlapping hearts keep the same
    // tint.
    cairo_fill(p.cr());
    cairo_rectangle(p.cr(), 0, 650, p.w(), 18);
    p.fillOutlined(Colour::rgb(206, 147, 216), 3, 650, 668);
}

// Chooses the scene by the entry's theme. The kitchen is the fallback: an empty, misspelled or new
// theme without a branch here draws it and raises no error.
void background(Painter& p, const ManifestEntry& e) {
    const std::string theme = e.text("theme");
    if (theme == "home") {
        home(p);
    } else if (theme == "splash") {
        splash(p);
    } else if (theme == "wait") {
        adWait(p);
    } else if (theme == "bakery") {
        bakery(p);
    } else if (theme == "parlour") {
        parlour(p);
    } else if (theme == "stage") {
        stage(p);
    } else if (theme == "picnic") {
        picnic(p);
    } else if (theme == "gallery") {
        gallery(p);
    } else {
        kitchen(p);
    }
}

}  // namespace

// The scenes share this one registered name and are told apart by theme, so a new scene needs a
// branch in background and no further entry here.
void addSceneryArt(ArtBook& book) {
    book.add("background", background);
}

}  // namespace content
