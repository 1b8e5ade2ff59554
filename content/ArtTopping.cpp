// Decoration items and their icons: candies, extras, faces, frostings, fruits and sticks, each
// showing its number, and the flavour icons of the choosers.
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content {

namespace {

// Standard C++ does not define M_PI, so the constant is spelled out here. Angles below are in
// radians, as cairo expects.
constexpr double kPi = 3.14159265358979323846;
const Colour kWhite = Colour::rgb(255, 255, 255);
// Ink for the labels of the flavour icons; faces use a darker ink of their own.
const Colour kInk = Colour::rgb(70, 45, 55);

// Area a decoration is drawn in. Most shapes take their measures as fractions of s(), the shorter
// side, so in an oblong box they keep their proportions and sit around the centre.
struct Box {
    double x, y, w, h;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    double s() const { return std::min(w, h); }
};

// Items of one category repeat their shapes every `shapes` numbers; each repeat moves the colour
// on by three places of the palette, so no two items share both shape and colour.
Colour itemColour(int n, int shapes) {
    // Integer division gives the repeat. With six shapes, number 8 is in repeat 1, so it takes
    // palette place 8 + 3 = 11, tinted with a fifth of place 4. Numbers 2 and 8 share a shape, but
    // start from places 2 and 11.
    return paletteColour(n + 3 * (n / shapes)).mixed(paletteColour(n / shapes + 3), 0.2);
}

// The remainder picks one of six shapes, with 5 falling to the default. Here the path is drawn at
// absolute positions, except in the default case, which moves the origin to the centre so that it
// can rotate about it.
void candy(Painter& p, int n, const Box& b) {
    cairo_t* cr = p.cr();
    const Colour c = itemColour(n, 6);
    const double cx = b.cx(), cy = b.cy(), s = b.s();
    switch (n % 6) {
        case 0:
            p.circle(cx, cy, s * 0.4);
            p.fillOutlined(c, 2.5, cy - s / 2, cy + s / 2);
            // Angles grow clockwise on screen because y points down. The sweep runs from the right
            // through the bottom and left to 252 degrees, leaving the ring open at the upper
            // right.
            cairo_arc(cr, cx, cy, s * 0.22, 0, kPi * 1.4);
            p.outline(kWhite, 3);
            break;
        case 1:
            p.glyph("candy", cx, cy, s, c);
            break;
        case 2:
            p.heart(cx, cy + s * 0.05, s * 0.9);
            p.fillOutlined(c, 2.5, cy - s / 2, cy + s / 2);
            p.gloss(cx, cy, s * 0.4, s * 0.35, 0.6);
            break;
        case 3:
            p.star(cx, cy + s * 0.04, s * 0.46, s * 0.22, 5);
            p.fillOutlined(c, 2.5, cy - s / 2, cy + s / 2);
            break;
        case 4:
            p.circle(cx, cy, s * 0.42);
            p.fillOutlined(c, 2.5, cy - s / 2, cy + s / 2);
            // Each wedge spans 45 degrees and starts 90 degrees after the last, so white and candy
            // colour alternate. The radius of 0.4 against the disc's 0.42 leaves a thin coloured
            // rim. The move to the centre starts a new subpath, so one fill covers all four
            // wedges.
            for (int i = 0; i < 4; ++i) {
                cairo_move_to(cr, cx, cy);
                cairo_arc(cr, cx, cy, s * 0.4, i * kPi / 2, i * kPi / 2 + kPi / 4);
                cairo_close_path(cr);
            }
            p.fill(kWhite.withAlpha(0.8));
            // A bare fill is followed by clearing the path by hand throughout this code, unless an
            // outline of the same shape comes next. Without that, the next shape would be added to
            // the old one.
            cairo_new_path(cr);
            break;
        default:
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, 0.6);
            // The corner radius is half the height, which turns the bar into a capsule with round
            // ends.
            p.roundedRect(-s * 0.42, -s * 0.22, s * 0.84, s * 0.44, s * 0.22);
            // The vertical limits are now relative to the moved origin, so they run from -s / 2 to
            // s / 2 with no cy.
            p.fillOutlined(c, 2.5, -s / 2, s / 2);
            p.gloss(0, 0, s * 0.4, s * 0.2, 0.6);
            cairo_restore(cr);
            break;
    }
}

// Shapes are drawn around a moved origin, so the sway turns each one about the centre of its box.
// Only the second frame differs; any other frame value gives the resting picture.
void extra(Painter& p, int n, int frame, const Box& b) {
    cairo_t* cr = p.cr();
    const Colour c = itemColour(n, 8);
    const double cx = b.cx(), cy = b.cy(), s = b.s();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The second frame of an animated extra sways and sparkles.
    cairo_rotate(cr, frame == 2 ? 0.25 : 0);
    switch (n % 8) {
        case 0:
            p.roundedRect(-s * 0.3, -s * 0.42, s * 0.06, s * 0.84, s * 0.03);
            p.fillOutlined(Colour::rgb(161, 136, 127), 2, -s / 2, s / 2);
            // The pennant starts at -0.24, just where the pole ends: -0.3 plus its width of 0.06.
            // Change these together or a gap opens between them.
            cairo_move_to(cr, -s * 0.24, -s * 0.4);
            cairo_line_to(cr, s * 0.36, -s * 0.25);
            cairo_line_to(cr, -s * 0.24, -s * 0.06);
            cairo_close_path(cr);
            p.fillOutlined(c, 2.5, -s / 2, 0);
            break;
        case 1:
            p.roundedRect(-s * 0.04, -s * 0.1, s * 0.08, s * 0.56, s * 0.04);
            p.fillOutlined(Colour::rgb(206, 147, 216), 2, 0, s / 2);
            p.star(0, -s * 0.2, s * 0.28, s * 0.12, 5);
            p.fillOutlined(Colour::rgb(255, 235, 59), 2.5, -s / 2, 0);
            break;
        case 2:
            for (int side : {-1, 1}) {
                cairo_move_to(cr, 0, 0);
                // The curve leaves the centre and returns to it, with both handles out to the
                // side. Such a curve reaches three quarters of the way to its handles, so a loop
                // is 0.375 of s wide, not 0.5.
                cairo_curve_to(cr, side * s * 0.5, -s * 0.4, side * s * 0.5, s * 0.4, 0, 0);
                cairo_close_path(cr);
                p.fillOutlined(c, 2.5, -s / 2, s / 2);
            }
            // The knot comes last because it hides the point where the two loops meet.
            p.circle(0, 0, s * 0.09);
            p.fillOutlined(c.darker(0.15), 2, -s * 0.1, s * 0.1);
            break;
        case 3:
            cairo_move_to(cr, -s * 0.4, s * 0.25);
            cairo_line_to(cr, -s * 0.42, -s * 0.25);
            cairo_line_to(cr, -s * 0.2, -s * 0.02);
            cairo_line_to(cr, 0, -s * 0.35);
            cairo_line_to(cr, s * 0.2, -s * 0.02);
            cairo_line_to(cr, s * 0.42, -s * 0.25);
            cairo_line_to(cr, s * 0.4, s * 0.25);
            cairo_close_path(cr);
            p.fillOutlined(Colour::rgb(255, 213, 79), 2.5, -s / 2, s / 2);
            p.circle(0, s * 0.1, s * 0.07);
            p.fillOutlined(c, 1.5, 0, s * 0.2);
            break;
        case 4:
            cairo_move_to(cr, -s * 0.44, -s * 0.05);
            cairo_curve_to(cr, -s * 0.4, -s * 0.5, s * 0.4, -s * 0.5, s * 0.44, -s * 0.05);
            cairo_close_path(cr);
            p.fillOutlined(c, 2.5, -s / 2, 0);
            cairo_move_to(cr, 0, -s * 0.08);
            cairo_line_to(cr, 0, s * 0.36);
            cairo_arc_negative(cr, -s * 0.08, s * 0.36, s * 0.08, 0, kPi);
            p.outline(Colour::rgb(121, 85, 72), 3);
            break;
        case 5:
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * kPi / 5;
                p.circle(s * 0.2 * std::cos(a), s * 0.2 * std::sin(a), s * 0.17);
            }
            // The petals overlap: neighbouring centres are about 0.235 of s apart, while each
            // petal is 0.34 across. The winding rule keeps the overlaps filled, where the even-odd
            // rule would cut holes. The final restore puts the previous rule back.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            p.fillOutlined(c, 2.5, -s / 2, s / 2);
            // The petals stop 0.03 of s short of the centre, and this disc of radius 0.12 covers
            // the gap.
            p.circle(0, 0, s * 0.12);
            p.fillOutlined(Colour::rgb(255, 235, 59), 2, -s * 0.12, s * 0.12);
            break;
        case 6:
            // The string goes first and starts inside the balloon, at 0.1 of s, while the balloon
            // reaches down to 0.18. The balloon then hides the upper end, so the two look joined.
            cairo_move_to(cr, 0, s * 0.1);
            cairo_curve_to(cr, s * 0.08, s * 0.25, -s * 0.08, s * 0.35, 0, s * 0.48);
            p.outline(Colour::rgb(120, 120, 120), 2);
            p.ellipse(0, -s * 0.14, s * 0.27, s * 0.32);
            p.fillOutlined(c, 2.5, -s / 2, s * 0.2);
            p.gloss(0, -s * 0.14, s * 0.27, s * 0.32, 0.6);
            break;
        default:
            for (int side : {-1, 1}) {
                p.ellipse(side * s * 0.22, -s * 0.12, s * 0.2, s * 0.26);
                p.ellipse(side * s * 0.18, s * 0.2, s * 0.14, s * 0.16);
                p.fillOutlined(c, 2.5, -s / 2, s / 2);
            }
            // Drawn after the wings, the body is wide enough, 0.05 of s to either side, to cover
            // their inner edges at 0.02 and 0.04.
            p.roundedRect(-s * 0.05, -s * 0.3, s * 0.1, s * 0.6, s * 0.05);
            p.fillOutlined(Colour::rgb(93, 64, 55), 2, -s / 2, s / 2);
            break;
    }
    cairo_restore(cr);
    // The sway has been undone by now, so the sparkles use absolute positions and do not tilt.
    // They run diagonally from the upper right at (0.4, -0.38) past the centre to the lower left
    // at (-0.3, 0.22), in fractions of s.
    if (frame == 2) {
        for (int i = 0; i < 3; ++i) {
            p.star(cx + s * (0.4 - i * 0.35), cy - s * (0.38 - i * 0.3), s * 0.09, s * 0.03, 4);
        }
        p.fill(Colour::rgb(255, 235, 59));
        p.outline(Colour::rgb(245, 127, 23), 1.5);
    }
}

// Features are sized by the height of the box, but eyes and cheeks are spread by its width, so a
// wide box moves them apart without stretching them.
void face(Painter& p, int n, const Box& b) {
    cairo_t* cr = p.cr();
    const double cx = b.cx(), cy = b.cy(), s = b.h;
    const Colour ink = Colour::rgb(62, 39, 35);
    // Eyes change with every number and the mouth with every fifth, so 13 has eyes 3 and mouth 2.
    // Odd numbers also get cheeks. The whole combination repeats after 30 numbers.
    const int eyes = n % 5, mouth = (n / 5) % 6;
    for (int side : {-1, 1}) {
        const double ex = cx + side * b.w * 0.24, ey = cy - s * 0.16;
        switch (eyes) {
            case 0:
                p.circle(ex, ey, s * 0.09);
                p.fill(ink);
                cairo_new_path(cr);
                break;
            case 1:
                p.ellipse(ex, ey, s * 0.1, s * 0.14);
                p.fill(ink);
                cairo_new_path(cr);
                // The highlight is shifted to the upper left in both eyes rather than mirrored, as
                // if one light fell on the face.
                p.circle(ex - s * 0.03, ey - s * 0.05, s * 0.04);
                p.fill(kWhite);
                cairo_new_path(cr);
                break;
            case 2:
                // The negative direction goes from right to left over the top, which draws an arch
                // and makes the eye look closed and smiling.
                cairo_arc_negative(cr, ex, ey + s * 0.05, s * 0.1, 0, kPi);
                p.outline(ink, 4);
                break;
            case 3:
                p.heart(ex, ey, s * 0.26);
                p.fill(Colour::rgb(229, 57, 53));
                cairo_new_path(cr);
                break;
            default:
                p.star(ex, ey, s * 0.13, s * 0.06, 5);
                p.fill(ink);
                cairo_new_path(cr);
                break;
        }
    }
    if (n % 2 == 1) {
        for (int side : {-1, 1}) {
            p.ellipse(cx + side * b.w * 0.34, cy + s * 0.08, s * 0.1, s * 0.06);
        }
        p.fill(Colour::rgb(244, 143, 177, 0.8));
        cairo_new_path(cr);
    }
    const double my = cy + s * 0.16;
    switch (mouth) {
        case 0:
            // With y pointing down, angles between 0 and pi lie on the lower half of the circle,
            // so this arc from 27 to 153 degrees is a smile.
            cairo_arc(cr, cx, my - s * 0.08, s * 0.16, 0.15 * kPi, 0.85 * kPi);
            p.outline(ink, 4);
            break;
        case 1:
            cairo_arc(cr, cx, my - s * 0.02, s * 0.14, 0, kPi);
            cairo_close_path(cr);
            p.fill(Colour::rgb(183, 28, 28));
            p.outline(ink, 3);
            break;
        case 2:
            cairo_arc(cr, cx, my - s * 0.06, s * 0.15, 0.1 * kPi, 0.9 * kPi);
            p.outline(ink, 4);
            // The tongue is painted after the smile and covers its lowest part: it spans 0.03 to
            // 0.17 of s below my, and the smile bottoms out at 0.09.
            p.ellipse(cx, my + s * 0.1, s * 0.06, s * 0.07);
            p.fill(Colour::rgb(240, 98, 146));
            p.outline(ink, 2);
            break;
        case 3:
            p.ellipse(cx, my, s * 0.07, s * 0.09);
            p.fill(Colour::rgb(183, 28, 28));
            p.outline(ink, 3);
            break;
        case 4:
            cairo_arc(cr, cx, my - s * 0.04, s * 0.16, 0, kPi);
            cairo_close_path(cr);
            p.fill(kWhite);
            p.outline(ink, 3);
            // At this height the mouth is about 0.159 of s wide on each side, so a line of 0.15
            // ends just inside its edge.
            cairo_move_to(cr, cx - s * 0.15, my - s * 0.02);
            cairo_line_to(cr, cx + s * 0.15, my - s * 0.02);
            p.outline(ink, 2);
            break;
        default:
            cairo_arc(cr, cx - s * 0.07, my - s * 0.02, s * 0.07, 0, kPi);
            cairo_arc(cr, cx + s * 0.07, my - s * 0.02, s * 0.07, 0, kPi);
            p.outline(ink, 3.5);
            break;
    }
}

// Ten icings, each plain, with sprinkles and with pearls: thirty frostings.
Colour frostingColour(int n) {
    static const Colour icings[] = {Colour::rgb(248, 187, 208), Colour::rgb(255, 255, 255),
                                    Colour::rgb(121, 85, 72),   Colour::rgb(179, 229, 252),
                                    Colour::rgb(255, 245, 157), Colour::rgb(197, 225, 165),
                                    Colour::rgb(225, 190, 231), Colour::rgb(255, 204, 188),
                                    Colour::rgb(239, 83, 80),   Colour::rgb(128, 222, 234)};
    // Three numbers in a row share an icing, and n % 3 then picks the finish. Number 7 takes icing
    // 2 and, as 7 % 3 is 1, sprinkles. From 30 on the icings start again.
    return icings[(n / 3) % 10];
}

// One closed outline is traced clockwise: up the left side, along a zigzag top, down the right
// side, then back leftwards as a row of drips. The decoration is painted over it. Everything is
// worked out from the number, so the same frosting looks the same on each drawing.
void frosting(Painter& p, int n, const Box& b) {
    cairo_t* cr = p.cr();
    const Colour c = frostingColour(n);
    const double x0 = b.x + 4, x1 = b.x + b.w - 4, top = b.y + b.h * 0.18, mid = b.y + b.h * 0.5;
    cairo_move_to(cr, x0, mid);
    for (int i = 0; i <= 8; ++i) {
        const double x = x0 + (x1 - x0) * i / 8;
        cairo_line_to(cr, x, top + (i % 2) * b.h * 0.08);
    }
    cairo_line_to(cr, x1, mid);
    // The same remainder also picks the finish, so plain icing has five drips, sprinkled six and
    // pearled seven.
    const int drips = 5 + n % 3;
    for (int i = drips; i > 0; --i) {
        const double xa = x0 + (x1 - x0) * i / drips, xb = x0 + (x1 - x0) * (i - 1) / drips;
        // The remainder gives 0 to 4, which makes depth 0.12 to 0.42 of the height. For n = 0,
        // drip 5 gets 0.12 and drip 4 gets 0.345. Any five neighbouring drips differ. The curve
        // falls only three quarters of depth, at most 0.315, and so stays inside the box.
        const double depth = b.h * (0.12 + 0.3 * ((i * 7 + n) % 5) / 4.0);
        cairo_curve_to(cr, xa, mid + depth, xb, mid + depth, xb, mid);
    }
    cairo_close_path(cr);
    p.fillOutlined(c, 2.5, top, b.y + b.h);
    p.gloss(b.cx(), mid - b.h * 0.1, b.w * 0.45, b.h * 0.25, 0.5);
    if (n % 3 == 1) {
        for (int i = 0; i < 12; ++i) {
            cairo_save(cr);
            // Fixed multipliers scatter the sprinkles without a random source. Both divisors are
            // cut to whole numbers and must not become zero, so the box has to be at least 33 wide
            // and 3 high.
            cairo_translate(cr, x0 + 12 + (i * 37) % static_cast<int>(x1 - x0 - 24),
                            top + 12 + (i * 13) % static_cast<int>(b.h * 0.35));
            cairo_rotate(cr, i * 1.1);
            p.roundedRect(-6, -2, 12, 4, 2);
            p.fill(paletteColour(i + n + 1));
            cairo_new_path(cr);
            cairo_restore(cr);
        }
    } else if (n % 3 == 2) {
        for (int i = 0; i < 8; ++i) {
            // Dividing by 7 puts the eight pearls evenly from 16 inside the left edge to 16 inside
            // the right. Every second one sits 8 lower.
            p.circle(x0 + 16 + i * (x1 - x0 - 32) / 7, top + b.h * 0.2 + (i % 2) * 8, 4);
        }
        p.fill(kWhite);
        cairo_new_path(cr);
    }
}

void oneFruit(Painter& p, int n, const Box& b);

// Eight fruits: one of them, then two, three and four of them for the later numbers.
void fruit(Painter& p, int n, const Box& b) {
    // Numbers 0 to 7 give one fruit, 8 to 15 two, and so on. Number 19 gives three of fruit 3,
    // since oneFruit takes the remainder by 8 itself.
    const int count = n / 8 + 1;
    if (count == 1) {
        oneFruit(p, n, b);
        return;
    }
    // Rows are for two, three and four fruits, hence the index count - 2. Offsets are from the
    // centre in fractions of the shorter side. Shorter rows are padded with zeros that the loop
    // does not read.
    static const double spots[][4][2] = {
        {{-0.22, 0.1}, {0.22, -0.1}},
        {{-0.24, 0.18}, {0.24, 0.18}, {0, -0.2}},
        {{-0.24, -0.22}, {0.24, -0.22}, {-0.24, 0.22}, {0.24, 0.22}},
    };
    const double size = b.s() * (count == 2 ? 0.6 : 0.52);
    // The limit of four keeps the index inside the table; numbers from 32 on draw nothing.
    for (int i = 0; i < count && count <= 4; ++i) {
        const double x = b.cx() + spots[count - 2][i][0] * b.s();
        const double y = b.cy() + spots[count - 2][i][1] * b.s();
        oneFruit(p, n, {x - size / 2, y - size / 2, size, size});
    }
}

void oneFruit(Painter& p, int n, const Box& b) {
    cairo_t* cr = p.cr();
    const double cx = b.cx(), cy = b.cy(), s = b.s();
    switch (n % 8) {
        case 0:
            cairo_move_to(cr, cx, cy + s * 0.45);
            cairo_curve_to(cr, cx - s * 0.55, cy + s * 0.1, cx - s * 0.45, cy - s * 0.38, cx,
                           cy - s * 0.3);
            cairo_curve_to(cr, cx + s * 0.45, cy - s * 0.38, cx + s * 0.55, cy + s * 0.1, cx,
                           cy + s * 0.45);
            cairo_close_path(cr);
            p.fillOutlined(Colour::rgb(239, 68, 80), 2.5, cy - s / 2, cy + s / 2);
            p.star(cx, cy - s * 0.32, s * 0.2, s * 0.07, 5);
            p.fillOutlined(Colour::rgb(102, 187, 106), 2, cy - s / 2, cy);
            break;
        case 1:
            p.glyph("cherry", cx, cy, s, Colour::rgb(229, 57, 53));
            break;
        case 2:
        // Both fruits are a disc with a paler disc inside and eight marks set 45 degrees apart.
        // Only the marks differ: filled seeds for one, stroked spokes for the other.
        case 3: {
            const bool kiwi = n % 8 == 3;
            p.circle(cx, cy, s * 0.44);
            p.fillOutlined(kiwi ? Colour::rgb(139, 195, 74) : Colour::rgb(255, 183, 77), 2.5,
                           cy - s / 2, cy + s / 2);
            p.circle(cx, cy, s * 0.36);
            p.fill(kiwi ? Colour::rgb(174, 213, 129) : Colour::rgb(255, 224, 130));
            cairo_new_path(cr);
            for (int i = 0; i < 8; ++i) {
                const double a = i * kPi / 4;
                if (kiwi) {
                    p.ellipse(cx + s * 0.2 * std::cos(a), cy + s * 0.2 * std::sin(a), s * 0.03,
                              s * 0.05);
                } else {
                    cairo_move_to(cr, cx, cy);
                    cairo_line_to(cr, cx + s * 0.34 * std::cos(a), cy + s * 0.34 * std::sin(a));
                }
            }
            if (kiwi) {
                p.fill(Colour::rgb(33, 33, 33));
                cairo_new_path(cr);
            } else {
                p.outline(Colour::rgb(255, 243, 224), 3);
            }
            break;
        }
        case 4:
            for (int i = 0; i < 3; ++i) {
                const double a = i * 2 * kPi / 3 - kPi / 2;
                p.circle(cx + s * 0.2 * std::cos(a), cy + s * 0.2 * std::sin(a), s * 0.2);
                // Each berry is finished before the next begins, so later ones overlap earlier
                // ones with their outlines whole. The first is at the top.
                p.fillOutlined(Colour::rgb(92, 107, 192), 2.5, cy - s / 2, cy + s / 2);
            }
            break;
        case 5:
            p.circle(cx, cy, s * 0.4);
            p.fillOutlined(Colour::rgb(255, 245, 157), 2.5, cy - s / 2, cy + s / 2);
            p.circle(cx, cy, s * 0.1);
            p.fill(Colour::rgb(188, 170, 100));
            cairo_new_path(cr);
            break;
        case 6:
            for (int i = 0; i < 6; ++i) {
                // Six circles form rows of three, two and one. Subtracting 1, 0.5 or 0 from the
                // column centres each row: circle 3 is column 0 of row 1 and lands 0.12 of s left
                // of the middle.
                const int row = i < 3 ? 0 : i < 5 ? 1 : 2;
                const int col = i < 3 ? i : i < 5 ? i - 3 : 0;
                p.circle(cx + (col - (row == 0   ? 1
                                      : row == 1 ? 0.5
                                                 : 0)) *
                                  s * 0.24,
                         cy - s * 0.18 + row * s * 0.22, s * 0.14);
                p.fillOutlined(Colour::rgb(171, 71, 188), 2, cy - s / 2, cy + s / 2);
            }
            break;
        default:
            cairo_move_to(cr, cx - s * 0.4, cy + s * 0.35);
            cairo_line_to(cr, cx + s * 0.4, cy + s * 0.35);
            cairo_line_to(cr, cx, cy - s * 0.4);
            cairo_close_path(cr);
            p.fillOutlined(Colour::rgb(255, 213, 79), 2.5, cy - s / 2, cy + s / 2);
            for (int i = 0; i < 3; ++i) {
                cairo_move_to(cr, cx - s * 0.25 + i * s * 0.12, cy + s * 0.3);
                cairo_line_to(cr, cx + s * 0.05 + i * s * 0.1, cy - s * 0.15);
            }
            p.outline(Colour::rgb(245, 127, 23), 2);
            break;
    }
}

// A small cake pop on the stick of that number, with the stick's own pattern and colours.
void stickIcon(Painter& p, int n, const Box& b) {
    cairo_t* cr = p.cr();
    const Colour a = paletteColour(n), c = paletteColour(n * 3 + 2);
    // The width stays 14 whatever the box, while the length follows its height.
    const double w = 14, h = b.h * 0.62;
    cairo_save(cr);
    cairo_translate(cr, b.cx() + b.h * 0.06, b.cy() + b.h * 0.1);
    cairo_rotate(cr, 0.45);
    p.roundedRect(-w / 2, -h * 0.35, w, h, 6);
    p.fillOutlined(Colour::rgb(255, 250, 240), 2, -h / 2, h / 2);
    // A clip can only be narrowed, so this inner save is what lets the pattern be cut to the stick
    // and the clip then lifted again.
    cairo_save(cr);
    p.roundedRect(-w / 2, -h * 0.35, w, h, 6);
    cairo_clip(cr);
    const int style = n % 5;
    // The stick runs from -0.35 to 0.65 of h. Going on to 0.7 and letting stripes stick out 2 at
    // the sides leaves no bare edges, as the clip trims the excess.
    for (double y = -h * 0.35; y < h * 0.7; y += 12) {
        if (style == 0 || style == 3) {
            cairo_move_to(cr, -w / 2 - 2, y);
            cairo_line_to(cr, w / 2 + 2, y + (style == 0 ? 8 : 0));
            p.outline(a, 4.5);
        } else if (style == 1) {
            p.circle(0, y + 5, 3);
            p.fill(a);
            cairo_new_path(cr);
        } else if (style == 2) {
            cairo_rectangle(cr, -w / 2, y, w, 6);
            // y grows by 12 each time, so the quotient grows by one and the two colours alternate.
            // y + h starts at 0.65 of h, so it is positive and truncation rounds down.
            p.fill(static_cast<int>((y + h) / 12) % 2 ? a : c);
            cairo_new_path(cr);
        } else {
            p.star(0, y + 6, 5, 2, 5);
            p.fill(c);
            cairo_new_path(cr);
        }
    }
    cairo_restore(cr);
    // Clipping used up the earlier path, so the outline needs it again. It is stroked after the
    // clip is lifted, or its outer half would be cut off.
    p.roundedRect(-w / 2, -h * 0.35, w, h, 6);
    p.outline(a.ink(), 2);
    cairo_restore(cr);
    drawBall(p, b.cx() - b.h * 0.12, b.cy() - b.h * 0.22, b.h * 0.24, Colour::rgb(255, 236, 210));
}

// The category must match these spellings exactly. Any other text, an empty one included, is drawn
// as a stick. The frame matters only to extras.
void drawItem(Painter& p, const std::string& category, int n, int frame, const Box& b) {
    if (category == "candys") {
        candy(p, n, b);
    } else if (category == "extras") {
        extra(p, n, frame, b);
    } else if (category == "face") {
        face(p, n, b);
    } else if (category == "frosting") {
        frosting(p, n, b);
    } else if (category == "fruits") {
        fruit(p, n, b);
    } else {
        stickIcon(p, n, b);
    }
}

// What lies on the treat, without the number its icon shows. A face is drawn half as large again
// in the bottom of its picture: the cake pop puts the picture's middle 100 points above the
// ball's, so the features land on the ball and the empty top stands above it.
void item(Painter& p, const ManifestEntry& e) {
    const int n = static_cast<int>(e.number("number", 0));
    const int frame = static_cast<int>(e.number("frame", 1));
    const std::string category = e.text("category");
    if (category == "face") {
        constexpr double kGrow = 1.5;
        const double band = std::min(110.0, p.h() / kGrow);
        // The face is centred 85.5 below the middle unless that would push it out of the bottom.
        // At height 300, band is 110 and the limit is 300 - 82.5 = 217.5, which beats 235.5. Above
        // height 336 the first value wins.
        const double middle = std::min(p.h() / 2 + 85.5, p.h() - band * kGrow / 2);
        // Dividing by the growth cancels the scaling, so the face ends up w - 4 wide with a margin
        // of 2 on each side.
        const double width = (p.w() - 4) / kGrow;
        cairo_t* cr = p.cr();
        cairo_save(cr);
        cairo_translate(cr, p.w() / 2, middle);
        cairo_scale(cr, kGrow, kGrow);
        drawItem(p, category, n, frame, {-width / 2, -band / 2, width, band});
        cairo_restore(cr);
        return;
    }
    drawItem(p, category, n, frame, {2, 2, p.w() - 4, p.h() - 4});
}

void itemIcon(Painter& p, const ManifestEntry& e) {
    const int n = static_cast<int>(e.number("number", 0));
    const std::string category = e.text("category");
    Box b{8, 8, p.w() - 16, p.h() - 16};
    if (category == "face") {
        // A face alone is only loose features, so the icon first paints a pale disc for them to
        // lie on.
        p.circle(p.w() / 2, p.h() / 2 - 4, 36);
        p.fillOutlined(Colour::rgb(255, 224, 178), 2.5, 0, p.h());
        b = {16, 20, p.w() - 32, p.h() - 44};
    } else if (category == "frosting") {
        b = {4, 18, p.w() - 8, p.h() - 40};
    }
    // Frame 1 is passed whatever the entry says, so an extra's icon shows it at rest.
    drawItem(p, category, n, 1, b);
}

// Heights are fixed numbers while horizontal positions follow the picture's width. Cake pops have
// their own layout and return early; any other treat gets the cup. The chosen flag changes only
// the cake pop icon.
void flavourIcon(Painter& p, const ManifestEntry& e) {
    cairo_t* cr = p.cr();
    const Colour c = entryColour(e);
    const bool chosen = e.flag("chosen");
    const double cx = p.w() / 2;
    if (e.text("treat") == "cakepop") {
        if (chosen) {
            // The halo is painted before stick and ball so that it lies behind them. Its radius of
            // 50 around the same centre leaves a ring of 14 beyond the ball's 36.
            p.circle(cx, 50, 50);
            p.fill(Colour::rgb(255, 241, 118, 0.9));
            p.outline(Colour::rgb(255, 179, 0), 4);
        }
        p.roundedRect(cx - 5, 70, 10, 38, 4);
        // The stick starts at 70, inside the ball that ends at 86, and the ball is painted over
        // it, so no gap shows.
        p.fillOutlined(Colour::rgb(255, 250, 240), 2.5, 70, 108);
        drawBall(p, cx, 50, 36, c);
        p.label(e.text("label"), cx, p.h() - 18, 20, kWhite, kInk, p.w() - 8);
        if (chosen) {
            p.circle(p.w() - 18, 18, 15);
            p.fill(Colour::rgb(102, 187, 106));
            p.outline(Colour::rgb(27, 94, 32), 2.5);
            p.glyph("tick", p.w() - 18, 18, 24);
        }
        return;
    }
    // A big scoop in a small cup: the icon is mostly the flavour's colour.
    cairo_move_to(cr, cx - 22, 56);
    cairo_line_to(cr, cx + 22, 56);
    cairo_line_to(cr, cx + 15, 80);
    cairo_line_to(cr, cx - 15, 80);
    cairo_close_path(cr);
    p.fillOutlined(Colour::rgb(255, 255, 255), 2.5, 56, 80);
    // Painted after the cup, so the scoop lies in front of the rim.
    drawBlob(p, cx, 40, 40, 30, c, 6, 0.05);
    p.label(e.text("label"), cx, p.h() - 9, 15, kWhite, kInk, p.w() - 6);
}

}  // namespace

// The painters above are private to this source file, so they are reached through the names
// registered here. An entry has to use exactly these names.
void addToppingArt(ArtBook& book) {
    book.add("item", item);
    book.add("item_icon", itemIcon);
    book.add("flavour_icon", flavourIcon);
}

}  // namespace content
