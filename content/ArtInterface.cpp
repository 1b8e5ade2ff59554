// Buttons, panels, frames and the other pieces of the user interface.
#include "Art.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Outlines the white lettering on the pill and tab buttons. The panel title, banner and choice
// card take the ink of their own colour instead.
const Colour kInk = Colour::rgb(70, 45, 55);
const Colour kWhite = Colour::rgb(255, 255, 255);

// The shorter side sets the size, so the button stays a circle in an oblong picture. Shapes here
// and below rely on fill and softFill keeping the current path and on outline using it up. That is
// why one shape can be filled and then outlined, and why a shape that is filled but not outlined
// needs cairo_new_path before the next one starts.
void roundButton(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    const double s = std::min(p.w(), p.h());
    // The margin leaves room for the rim's line: in a 100-unit picture it is 4, giving r = 46.
    // Below 50 units it stops shrinking at 2.
    const double cx = p.w() / 2, cy = p.h() / 2, r = s / 2 - std::max(2.0, s * 0.04);
    // A darker rim under the face gives the button depth.
    p.circle(cx, cy + s * 0.025, r);
    p.fill(c.darker(0.3));
    p.outline(c.ink(), std::max(2.0, s * 0.04));
    // The face is smaller than the rim and sits higher, so the rim shows mostly underneath. At 100
    // units the face has radius 41.4 around y = 49 and the rim 46 around y = 52.5, which leaves
    // about 8 units of rim below and 1 above.
    p.circle(cx, cy - s * 0.01, r * 0.9);
    p.softFill(c, cy - r, cy + r);
    p.outline(c.lighter(0.5), std::max(1.5, s * 0.02));
    p.gloss(cx, cy, r * 0.9, r * 0.9, 0.5);
    p.glyph(e.text("glyph"), cx, cy, r * 1.05);
}

void pillButton(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    const double lw = std::max(2.0, p.h() * 0.05), inset = lw;
    // The height gives up the inset twice and a further 4 percent for the darker body, which is
    // drawn that much lower. At a height of 100 the inset is 5 and h is 86, so the face spans 5 to
    // 91 and the body behind it 9 to 95. Changing one 0.04 means changing the other.
    const double x = inset, y = inset, w = p.w() - 2 * inset, h = p.h() - 2 * inset - p.h() * 0.04;
    p.roundedRect(x, y + p.h() * 0.04, w, h, h / 2);
    p.fill(c.darker(0.3));
    p.outline(c.ink(), lw);
    p.roundedRect(x, y, w, h, h / 2);
    p.softFill(c, y, y + h);
    p.outline(c.ink(), lw);
    p.gloss(p.w() / 2, y + h / 2, w / 2, h / 2, 0.45);
    const std::string glyph = e.text("glyph"), text = e.text("text");
    // Text starts near the left end unless a glyph takes that place. With h = 86 it starts at
    // 30.8, or at 75.5 beside a glyph centred on 48.
    double textLeft = x + h * 0.3;
    if (!glyph.empty()) {
        p.glyph(glyph, x + h * 0.5, y + h / 2, h * 0.56);
        textLeft = x + h * 0.82;
    }
    const double textRight = x + w - h * 0.28;
    // The label is centred in the space that is left, not on the button, and that same width is
    // handed over as its last argument.
    p.label(text, (textLeft + textRight) / 2, y + h / 2, h * 0.46, kWhite, kInk,
            textRight - textLeft);
}

// A chosen tab differs by a lighter colour and a yellow plate behind it. The button itself keeps
// its size and place, so glyph and text do not shift when the choice changes.
void tabButton(Painter& p, const ManifestEntry& e) {
    const bool chosen = e.flag("chosen");
    const Colour c = chosen ? entryColour(e).lighter(0.25) : entryColour(e);
    const double lw = std::max(2.0, p.w() * 0.03);
    const double x = 5, y = 5, w = p.w() - 10, h = p.h() - 10;
    if (chosen) {
        // The plate reaches from 2 units inside the picture's edge and the button starts at 8, so
        // a 6-unit yellow ring stays visible. It must be painted first, as the button covers its
        // middle.
        p.roundedRect(x - 3, y - 3, w + 6, h + 6, 24);
        p.fill(Colour::rgb(255, 235, 59));
        p.outline(Colour::rgb(245, 160, 0), lw);
    }
    p.roundedRect(x + 3, y + 3, w - 6, h - 6, 20);
    p.softFill(c, y, y + h);
    p.outline(c.ink(), lw);
    p.gloss(p.w() / 2, p.h() * 0.45, w / 2, h / 2, 0.4);
    p.glyph(e.text("glyph"), p.w() / 2, p.h() * 0.4, h * 0.48);
    p.label(e.text("text"), p.w() / 2, p.h() * 0.8, h * 0.2, kWhite, kInk, w - 14);
}

void tick(Painter& p, const ManifestEntry&) {
    // The 3-unit margin keeps the outline, half of which falls outside the circle, within the
    // picture.
    const double r = std::min(p.w(), p.h()) / 2 - 3;
    p.circle(p.w() / 2, p.h() / 2, r);
    p.softFill(Colour::rgb(102, 187, 106), 0, p.h());
    p.outline(Colour::rgb(27, 94, 32), 3);
    p.gloss(p.w() / 2, p.h() / 2, r, r);
    p.glyph("tick", p.w() / 2, p.h() / 2, r * 1.5);
}

void cell(Painter& p, const ManifestEntry&) {
    p.roundedRect(4, 4, p.w() - 8, p.h() - 8, 18);
    p.fill(Colour::rgb(255, 250, 240));
    p.outline(Colour::rgb(215, 170, 140), 4);
    p.roundedRect(10, 10, p.w() - 20, p.h() - 20, 13);
    p.outline(Colour::rgb(250, 220, 200), 2);
}

// Built in layers from back to front: shadow, pink border, inner face, dots, then the title tab.
// Margins and radii are fixed units, so a larger panel gets more face and not a thicker border.
void panel(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e, "colour", Colour::rgb(255, 248, 225));
    const Colour border = Colour::rgb(244, 143, 177);
    const double lw = 5, r = 34;
    p.roundedRect(6, 10, p.w() - 12, p.h() - 14, r);
    p.fill(Colour::rgb(0, 0, 0, 0.18));
    // The shadow has no outline to use up its path. Left in place, the shadow's rectangle would be
    // filled again in the border's colour.
    cairo_new_path(p.cr());
    p.roundedRect(4, 4, p.w() - 8, p.h() - 12, r);
    p.fill(border);
    p.outline(border.ink(), lw);
    p.roundedRect(20, 20, p.w() - 40, p.h() - 44, r - 14);
    p.softFill(c, 20, p.h() - 24);
    p.outline(border.darker(0.2), 3);
    // A row of sugar dots along the border.
    const double step = 26;
    // The rows lie midway in the border: 12 is the middle of 4 to 20, and the height less 16 the
    // middle of its lower band. The spacing is not fitted to the width, so the right gap varies:
    // at 300 wide the last dot is at 264, 36 units from the edge against 30 on the left.
    for (double x = 30; x < p.w() - 24; x += step) {
        for (double y : {12.0, p.h() - 16}) {
            p.circle(x, y, 3.2);
            p.fill(kWhite.withAlpha(0.85));
            // Dropping the path keeps each translucent dot to a single coat; otherwise the earlier
            // dots would be filled again with the later ones.
            cairo_new_path(p.cr());
        }
    }
    const std::string title = e.text("title");
    if (!title.empty()) {
        // The tab takes half the panel's width up to 200, so a 300-unit panel gets 150. It is
        // drawn after the dots and hides those beneath it; with an empty title the border stays
        // whole.
        const double tabWidth = std::min(200.0, p.w() * 0.5);
        p.roundedRect(p.w() / 2 - tabWidth / 2, 2, tabWidth, 38, 16);
        p.softFill(border, 2, 40);
        p.outline(border.ink(), 3.5);
        p.label(title, p.w() / 2, 21, 24, kWhite, border.ink(), tabWidth - 24);
    }
}

void banner(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    cairo_t* cr = p.cr();
    const double w = p.w(), h = p.h();
    // Ribbon ends behind the middle.
    for (int side : {-1, 1}) {
        const double x0 = side < 0 ? 4 : w - 4, x1 = side < 0 ? 40 : w - 40;
        cairo_move_to(cr, x0, h * 0.3);
        cairo_line_to(cr, x1, h * 0.3);
        cairo_line_to(cr, x1, h * 0.92);
        cairo_line_to(cr, x0, h * 0.92);
        // The notch points towards the middle on both sides, because side flips the 6-unit shift:
        // x = 28 on the left and w - 28 on the right.
        cairo_line_to(cr, (x0 + x1) / 2 - side * 6, h * 0.61);
        cairo_close_path(cr);
        p.fill(c.darker(0.2));
        p.outline(c.ink(), 3);
    }
    // The middle starts at 24 while the ribbon ends reach in to 40, so it overlaps them by 16
    // units and hides their inner edges.
    p.roundedRect(24, 4, w - 48, h * 0.76, 16);
    p.softFill(c, 4, h * 0.8);
    p.outline(c.ink(), 3.5);
    p.gloss(w / 2, h * 0.4, w / 2 - 24, h * 0.38);
    p.label(e.text("text"), w / 2, h * 0.42, h * 0.44, kWhite, c.ink(), w - 80);
}

void bite(Painter& p, const ManifestEntry&) {
    // Teeth marks: a ring of overlapping circles around a round bite.
    const double cx = p.w() / 2, cy = p.h() / 2, r = std::min(p.w(), p.h()) / 2;
    p.circle(cx, cy, r * 0.7);
    for (int i = 0; i < 10; ++i) {
        const double a = 2 * kPi * i / 10;
        // The small circles reach 0.98 r, just inside the picture. Neighbouring centres are about
        // 0.445 r apart, less than the diameter of 0.52 r, so the ring has no gaps.
        p.circle(cx + r * 0.72 * std::cos(a), cy + r * 0.72 * std::sin(a), r * 0.26);
    }
    // The circles form one path and overlap. The winding rule fills the overlaps solid, where the
    // even-odd rule would leave holes.
    cairo_set_fill_rule(p.cr(), CAIRO_FILL_RULE_WINDING);
    p.setColour(Colour::rgb(60, 40, 40));
    cairo_fill(p.cr());
}

void pictureFrame(Painter& p, const ManifestEntry&) {
    const Colour gold = Colour::rgb(255, 202, 120), pink = Colour::rgb(240, 98, 146);
    p.roundedRect(2, 2, p.w() - 4, p.h() - 4, 22);
    p.softFill(gold, 0, p.h());
    p.outline(gold.ink(), 4);
    p.roundedRect(14, 14, p.w() - 28, p.h() - 28, 12);
    p.fill(Colour::rgb(255, 253, 245));
    p.outline(pink, 4);
    for (int i = 0; i < 4; ++i) {
        // The low bit of i picks the column and the high bit the row: 0 is top left, 1 top right,
        // 2 bottom left and 3 bottom right.
        const double x = i % 2 ? p.w() - 9 : 9, y = i / 2 ? p.h() - 9 : 9;
        p.heart(x, y + 1, 14);
        p.fill(pink);
        p.outline(pink.ink(), 1.5);
    }
}

// The treat is centred across the card but its heights are fixed units down to 345, while the
// label hangs 62 above the bottom edge. A shorter card would bring the two together.
void choiceCard(Painter& p, const ManifestEntry& e) {
    const Colour c = entryColour(e);
    cairo_t* cr = p.cr();
    p.roundedRect(8, 8, p.w() - 16, p.h() - 16, 44);
    p.softFill(c, 8, p.h());
    p.outline(c.ink(), 6);
    p.roundedRect(26, 26, p.w() - 52, p.h() - 52, 30);
    const double dash[] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    p.outline(kWhite.withAlpha(0.9), 4);
    // The dash pattern is part of the cairo context and outlasts the stroke, so it is cleared
    // before the outlines that follow.
    cairo_set_dash(cr, nullptr, 0, 0);
    const double cx = p.w() / 2;
    // Any other treat value, an empty one included, draws the ice cream.
    if (e.text("treat") == "cakepop") {
        p.roundedRect(cx - 9, 170, 18, 170, 8);
        p.fillOutlined(Colour::rgb(255, 250, 235), 4, 170, 340);
        drawBall(p, cx, 150, 96, Colour::rgb(245, 154, 178));
        for (int i = 0; i < 14; ++i) {
            // Scatters the sprinkles without random numbers, so the picture is the same each time.
            // The angle turns by 2.4 radians per step and the distance stays within 30 to 84: the
            // first three are 30, 67 and 49.
            const double a = i * 2.4, d = 30 + (i * 37) % 55;
            const double x = cx + d * std::cos(a), y = 150 + d * std::sin(a) * 0.9;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a);
            p.roundedRect(-8, -3, 16, 6, 3);
            p.fill(i % 3 == 0   ? Colour::rgb(255, 255, 255)
                   : i % 3 == 1 ? Colour::rgb(129, 212, 250)
                                : Colour::rgb(255, 241, 118));
            cairo_restore(cr);
            // cairo_restore brings back the transform but not the path, so the filled sprinkle has
            // to be dropped separately.
            cairo_new_path(cr);
        }
    } else {
        cairo_move_to(cr, cx - 80, 190);
        cairo_line_to(cr, cx + 80, 190);
        cairo_line_to(cr, cx, 345);
        cairo_close_path(cr);
        p.fillOutlined(Colour::rgb(230, 180, 110), 5, 190, 345);
        for (int i = -3; i <= 3; ++i) {
            cairo_move_to(cr, cx + i * 26 - 40, 190);
            cairo_line_to(cr, cx + i * 26 + 30, 330);
            cairo_move_to(cr, cx + i * 26 + 40, 190);
            cairo_line_to(cr, cx + i * 26 - 30, 330);
        }
        cairo_save(cr);
        cairo_move_to(cr, cx - 80, 190);
        cairo_line_to(cr, cx + 80, 190);
        cairo_line_to(cr, cx, 345);
        cairo_close_path(cr);
        cairo_clip(cr);
        p.outline(Colour::rgb(190, 130, 70), 3);
        cairo_restore(cr);
        drawBlob(p, cx, 160, 100, 70, Colour::rgb(179, 229, 252), 7, 0.06);
        drawBall(p, cx, 92, 24, Colour::rgb(229, 57, 53));
    }
    p.label(e.text("text"), cx, p.h() - 62, 50, kWhite, c.ink(), p.w() - 90);
}

// The program's icon: a cake pop and an ice cream on a warm tile, drawn on a 256-unit square
// and scaled, so every size is the same picture; lines stay thick enough to read at 48 pixels.
void appIcon(Painter& p, const ManifestEntry& e) {
    const Colour tile = entryColour(e, "colour", Colour::rgb(255, 224, 130));
    cairo_t* cr = p.cr();
    // The scale applies to what follows up to the matching restore, line widths included: the
    // 8-unit tile outline comes out 1.5 wide at a size of 48.
    cairo_save(cr);
    cairo_scale(cr, p.w() / 256.0, p.h() / 256.0);
    p.roundedRect(8, 8, 240, 240, 54);
    p.softFill(tile, 8, 248);
    p.outline(tile.ink(), 8);

    // The ice cream, behind on the right: a cone, a scoop and a cherry.
    const double ix = 170;
    cairo_move_to(cr, ix - 44, 132);
    cairo_line_to(cr, ix + 44, 132);
    cairo_line_to(cr, ix, 230);
    cairo_close_path(cr);
    p.fillOutlined(Colour::rgb(230, 180, 110), 7, 132, 230);
    cairo_move_to(cr, ix - 22, 150);
    cairo_line_to(cr, ix + 14, 205);
    cairo_move_to(cr, ix + 22, 150);
    cairo_line_to(cr, ix - 14, 205);
    p.outline(Colour::rgb(190, 130, 70), 5);
    drawBlob(p, ix, 116, 56, 40, Colour::rgb(129, 212, 250), 6, 0.06);
    drawBall(p, ix + 4, 68, 15, Colour::rgb(229, 57, 53));

    // The cake pop, in front on the left: a stick, a pink ball and sprinkles.
    const double cx = 88;
    p.roundedRect(cx - 8, 120, 16, 112, 7);
    p.fillOutlined(Colour::rgb(255, 250, 235), 6, 120, 232);
    drawBall(p, cx, 104, 58, Colour::rgb(240, 98, 146));
    const Colour sprinkles[] = {Colour::rgb(255, 255, 255), Colour::rgb(255, 241, 118),
                                Colour::rgb(129, 212, 250)};
    for (int i = 0; i < 7; ++i) {
        // The same scatter as on the choice card with tighter numbers: distances run from 18 to
        // 43, starting 18, 41, 34.
        const double a = i * 2.5, d = 18 + (i * 23) % 30;
        cairo_save(cr);
        cairo_translate(cr, cx + d * std::cos(a), 108 + d * std::sin(a) * 0.85);
        cairo_rotate(cr, a);
        p.roundedRect(-9, -4, 18, 8, 4);
        p.fill(sprinkles[i % 3]);
        cairo_restore(cr);
        cairo_new_path(cr);
    }
    cairo_restore(cr);
}

// A hand pointing up with its index finger, the fingertip at the top middle of the picture: the
// steps place the hint that far below what it shows.
void hand(Painter& p, const ManifestEntry&) {
    const Colour skin = Colour::rgb(255, 213, 170);
    cairo_t* cr = p.cr();
    cairo_save(cr);
    // Moving the origin to the fingertip before rotating makes the tip the pivot, so the tilt
    // leaves it at the top middle and swings the fist to the right. The hand has a fixed size and
    // reaches roughly 100 units down and 56 right of the middle.
    cairo_translate(cr, p.w() / 2, 4);
    cairo_rotate(cr, -0.22);
    // The fist below the finger, the curled fingers to the right, the thumb across the front.
    p.roundedRect(-18, 34, 50, 44, 16);
    p.fillOutlined(skin, 3, 34, 78);
    for (int i = 0; i < 3; ++i) {
        // The fingers are 14 high but 12 apart, so each overlaps the one before by 2. They share
        // one shading span, 38 to 78, which makes them read as a single fist.
        p.roundedRect(16, 38 + i * 12, 24, 14, 7);
        p.fillOutlined(skin, 2.5, 38, 78);
    }
    p.roundedRect(-10, 0, 20, 56, 10);
    p.fillOutlined(skin, 3, 0, 56);
    p.roundedRect(-22, 50, 32, 15, 7.5);
    p.fillOutlined(skin.darker(0.04), 2.5, 50, 65);
    p.roundedRect(-4, 4, 8, 11, 4);
    p.fill(Colour::rgb(255, 240, 225));
    cairo_new_path(cr);
    p.roundedRect(-16, 76, 46, 18, 5);
    p.fillOutlined(Colour::rgb(144, 202, 249), 3, 76, 94);
    cairo_restore(cr);
}

void dot(Painter& p, const ManifestEntry& e) {
    // The half unit taken off is half the outline's width, so the line ends exactly at the
    // picture's edge.
    const double r = std::min(p.w(), p.h()) / 2 - 0.5;
    p.circle(p.w() / 2, p.h() / 2, r);
    p.fill(entryColour(e));
    p.outline(entryColour(e).ink(), 1);
}

// Draws nothing and leaves the picture as it was handed over, for entries that need a picture with
// no visible content.
void transparent(Painter&, const ManifestEntry&) {}

}  // namespace

// The drawing functions have internal linkage, so this is how they leave the file. The strings are
// separate from the function names: renaming a function is harmless, but changing a string changes
// the kind it is registered under.
void addInterfaceArt(ArtBook& book) {
    book.add("round_button", roundButton);
    book.add("pill_button", pillButton);
    book.add("tab_button", tabButton);
    book.add("tick", tick);
    book.add("cell", cell);
    book.add("panel", panel);
    book.add("banner", banner);
    book.add("bite", bite);
    book.add("picture_frame", pictureFrame);
    book.add("choice_card", choiceCard);
    book.add("hand", hand);
    book.add("app_icon", appIcon);
    book.add("dot", dot);
    book.add("transparent", transparent);
}

}  // namespace content
