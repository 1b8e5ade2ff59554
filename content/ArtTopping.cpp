// Decoration items and their icons: candies, extras, faces, frostings, fruits and sticks, each
// showing its number, and the flavour icons of the choosers.
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace content {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Colour kWhite = Colour::rgb(255, 255, 255);
const Colour kInk = Colour::rgb(70, 45, 55);

struct Box {
    double x, y, w, h;
    double cx() const { return x + w / 2; }
    double cy() const { return y + h / 2; }
    double s() const { return std::min(w, h); }
};

Colour itemColour(int n) {
    return paletteColour(n).mixed(paletteColour(n / 8 + 3), 0.25);
}

void candy(Painter& p, int n, const Box& b) {
    cairo_t* cr = p.cr();
    const Colour c = itemColour(n);
    const double cx = b.cx(), cy = b.cy(), s = b.s();
    switch (n % 6) {
        case 0:
            p.circle(cx, cy, s * 0.4);
            p.fillOutlined(c, 2.5, cy - s / 2, cy + s / 2);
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
            for (int i = 0; i < 4; ++i) {
                cairo_move_to(cr, cx, cy);
                cairo_arc(cr, cx, cy, s * 0.4, i * kPi / 2, i * kPi / 2 + kPi / 4);
                cairo_close_path(cr);
            }
            p.fill(kWhite.withAlpha(0.8));
            cairo_new_path(cr);
            break;
        default:
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, 0.6);
            p.roundedRect(-s * 0.42, -s * 0.22, s * 0.84, s * 0.44, s * 0.22);
            p.fillOutlined(c, 2.5, -s / 2, s / 2);
            p.gloss(0, 0, s * 0.4, s * 0.2, 0.6);
            cairo_restore(cr);
            break;
    }
}

void extra(Painter& p, int n, int frame, const Box& b) {
    cairo_t* cr = p.cr();
    const Colour c = itemColour(n);
    const double cx = b.cx(), cy = b.cy(), s = b.s();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The second frame of an animated extra sways and sparkles.
    cairo_rotate(cr, frame == 2 ? 0.25 : 0);
    switch (n % 8) {
        case 0:
            p.roundedRect(-s * 0.3, -s * 0.42, s * 0.06, s * 0.84, s * 0.03);
            p.fillOutlined(Colour::rgb(161, 136, 127), 2, -s / 2, s / 2);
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
                cairo_curve_to(cr, side * s * 0.5, -s * 0.4, side * s * 0.5, s * 0.4, 0, 0);
                cairo_close_path(cr);
                p.fillOutlined(c, 2.5, -s / 2, s / 2);
            }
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
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            p.fillOutlined(c, 2.5, -s / 2, s / 2);
            p.circle(0, 0, s * 0.12);
            p.fillOutlined(Colour::rgb(255, 235, 59), 2, -s * 0.12, s * 0.12);
            break;
        case 6:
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
            p.roundedRect(-s * 0.05, -s * 0.3, s * 0.1, s * 0.6, s * 0.05);
            p.fillOutlined(Colour::rgb(93, 64, 55), 2, -s / 2, s / 2);
            break;
    }
    cairo_restore(cr);
    if (frame == 2) {
        for (int i = 0; i < 3; ++i) {
            p.star(cx + s * (0.4 - i * 0.35), cy - s * (0.38 - i * 0.3), s * 0.09, s * 0.03, 4);
        }
        p.fill(Colour::rgb(255, 235, 59));
        p.outline(Colour::rgb(245, 127, 23), 1.5);
    }
}

void face(Painter& p, int n, const Box& b) {
    cairo_t* cr = p.cr();
    const double cx = b.cx(), cy = b.cy(), s = b.h;
    const Colour ink = Colour::rgb(62, 39, 35);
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
                p.circle(ex - s * 0.03, ey - s * 0.05, s * 0.04);
                p.fill(kWhite);
                cairo_new_path(cr);
                break;
            case 2:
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

void frosting(Painter& p, int n, const Box& b) {
    cairo_t* cr = p.cr();
    const Colour c = paletteColour(n).lighter(0.2);
    const double x0 = b.x + 4, x1 = b.x + b.w - 4, top = b.y + b.h * 0.18, mid = b.y + b.h * 0.5;
    cairo_move_to(cr, x0, mid);
    for (int i = 0; i <= 8; ++i) {
        const double x = x0 + (x1 - x0) * i / 8;
        cairo_line_to(cr, x, top + (i % 2) * b.h * 0.08);
    }
    cairo_line_to(cr, x1, mid);
    const int drips = 5 + n % 3;
    for (int i = drips; i > 0; --i) {
        const double xa = x0 + (x1 - x0) * i / drips, xb = x0 + (x1 - x0) * (i - 1) / drips;
        const double depth = b.h * (0.12 + 0.3 * ((i * 7 + n) % 5) / 4.0);
        cairo_curve_to(cr, xa, mid + depth, xb, mid + depth, xb, mid);
    }
    cairo_close_path(cr);
    p.fillOutlined(c, 2.5, top, b.y + b.h);
    p.gloss(b.cx(), mid - b.h * 0.1, b.w * 0.45, b.h * 0.25, 0.5);
    if (n % 3 == 1) {
        for (int i = 0; i < 12; ++i) {
            cairo_save(cr);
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
            p.circle(x0 + 16 + i * (x1 - x0 - 32) / 7, top + b.h * 0.2 + (i % 2) * 8, 4);
        }
        p.fill(kWhite);
        cairo_new_path(cr);
    }
}

void fruit(Painter& p, int n, const Box& b) {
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

void stickIcon(Painter& p, int n, const Box& b) {
    cairo_t* cr = p.cr();
    cairo_save(cr);
    cairo_translate(cr, b.cx(), b.cy());
    cairo_rotate(cr, 0.5);
    p.roundedRect(-5, -b.h * 0.1, 10, b.h * 0.6, 5);
    p.fillOutlined(paletteColour(n), 2.5, -b.h / 2, b.h / 2);
    for (double y = -b.h * 0.05; y < b.h * 0.45; y += 10) {
        cairo_move_to(cr, -5, y);
        cairo_line_to(cr, 5, y + 5);
    }
    p.outline(paletteColour(n * 3 + 2), 3);
    cairo_restore(cr);
    drawBall(p, b.cx() - b.h * 0.12, b.cy() - b.h * 0.22, b.h * 0.24, Colour::rgb(255, 236, 210));
}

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

void item(Painter& p, const ManifestEntry& e) {
    const int n = static_cast<int>(e.number("number", 0));
    const int frame = static_cast<int>(e.number("frame", 1));
    const double badge = std::max(8.0, std::min(p.w(), p.h()) * 0.13);
    drawItem(p, e.text("category"), n, frame, {2, 2, p.w() - 4, p.h() - 4});
    p.numberBadge(n, p.w() - badge - 1, p.h() - badge - 1, badge);
}

void itemIcon(Painter& p, const ManifestEntry& e) {
    const int n = static_cast<int>(e.number("number", 0));
    const std::string category = e.text("category");
    Box b{10, 8, p.w() - 20, p.h() - 22};
    if (category == "face") {
        p.circle(p.w() / 2, p.h() / 2 - 4, 36);
        p.fillOutlined(Colour::rgb(255, 224, 178), 2.5, 0, p.h());
        b = {16, 20, p.w() - 32, p.h() - 44};
    } else if (category == "frosting") {
        b = {4, 18, p.w() - 8, p.h() - 40};
    }
    drawItem(p, category, n, 1, b);
    p.numberBadge(n, p.w() - 14, p.h() - 14, 12);
}

void flavourIcon(Painter& p, const ManifestEntry& e) {
    cairo_t* cr = p.cr();
    const Colour c = entryColour(e);
    const bool chosen = e.flag("chosen");
    const double cx = p.w() / 2;
    if (e.text("treat") == "cakepop") {
        if (chosen) {
            p.circle(cx, 50, 50);
            p.fill(Colour::rgb(255, 241, 118, 0.9));
            p.outline(Colour::rgb(255, 179, 0), 4);
        }
        p.roundedRect(cx - 5, 70, 10, 38, 4);
        p.fillOutlined(Colour::rgb(255, 250, 240), 2.5, 70, 108);
        drawBall(p, cx, 50, 36, c);
        p.label(e.text("label"), cx, p.h() - 18, 20, kWhite, kInk, p.w() - 8);
        p.numberBadge(static_cast<int>(e.number("number", 0)), 14, 14, 12);
        if (chosen) {
            p.circle(p.w() - 18, 18, 15);
            p.fill(Colour::rgb(102, 187, 106));
            p.outline(Colour::rgb(27, 94, 32), 2.5);
            p.glyph("tick", p.w() - 18, 18, 24);
        }
        return;
    }
    cairo_move_to(cr, cx - 26, 50);
    cairo_line_to(cr, cx + 26, 50);
    cairo_line_to(cr, cx + 18, 80);
    cairo_line_to(cr, cx - 18, 80);
    cairo_close_path(cr);
    p.fillOutlined(Colour::rgb(255, 255, 255), 2.5, 50, 80);
    drawBlob(p, cx, 40, 30, 22, c, 6, 0.06);
    p.label(e.text("label"), cx, p.h() - 9, 15, kWhite, kInk, p.w() - 6);
    p.numberBadge(static_cast<int>(e.number("number", 0)), 13, 13, 11);
}

}  // namespace

void addToppingArt(ArtBook& book) {
    book.add("item", item);
    book.add("item_icon", itemIcon);
    book.add("flavour_icon", flavourIcon);
}

}  // namespace content
