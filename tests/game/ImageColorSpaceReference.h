// A plain, step-by-step form of the hue/saturation/brightness recolouring, kept slow and
// obvious so the fast production code can be checked against it pixel by pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace reference {

// Keeps results in 0 to 255, so the later casts to uint8_t cannot wrap.
inline int clampChannel(int v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// One pixel's hue and saturation step; r, g, b are replaced in place.
inline void hueSaturationStep(int& r, int& g, int& b, int h, int s) {
    // Three compare-and-swap steps sort the channels, leaving the largest in max and the smallest
    // in min.
    int max = r;
    int mid = g;
    int min = b;
    if (max < mid)
        std::swap(max, mid);
    if (max < min)
        std::swap(max, min);
    if (min > mid)
        std::swap(min, mid);

    const int delta = max - min;
    // Grey has no hue and no saturation to change, and delta is a divisor below.
    if (delta == 0)
        return;

    const int sum = max + min;
    // For (200, 100, 50): sum 250, l 125, sat 150 * 255 / 250 = 153.
    const int l = sum / 2;
    int sat;
    if (l <= 127) {
        sat = delta * 255 / sum;
    } else {
        sat = delta * 255 / (510 - sum);
    }

    int nr = r;
    int ng = g;
    int nb = b;
    if (h != 0) {
        int hue;
        if (r == max) {
            hue = (g - b) * 60 / delta;
        } else if (g == max) {
            hue = (b - r) * 60 / delta + 120;
        } else {
            hue = (r - g) * 60 / delta + 240;
        }
        // Wraps once only, so hue ends between -60 and 360. Values outside sextants 1 to 5, such
        // as exactly 360 with k = 6, use the default case.
        hue += h;
        if (hue < 0) {
            hue += 360;
        } else if (hue > 360) {
            hue -= 360;
        }
        const int k = hue / 60;
        int f = hue - 60 * k;
        // In odd sextants the middle channel falls instead of rising, so the fraction is mirrored.
        if (k % 2 != 0)
            f = 60 - f;
        f = (f * 255 + 30) / 60;

        // Pulls the middle value towards 128 as saturation drops, then the lightness shifts it.
        // Pure red turned by -83 has hue 277, k 4, f 37, scaled to 157; with l 127 that gives m
        // 156 and the result (156, 0, 255).
        int m = f - (f - 128) * (255 - sat) / 255;
        const int d = l - 128;
        if (d > 0) {
            m = m + ((255 - m) * d + 64) / 128;
        } else if (d < 0) {
            m = m + (m * d) / 128;
        }
        m = clampChannel(m);

        switch (k) {
            case 1:
                nr = m, ng = max, nb = min;
                break;
            case 2:
                nr = min, ng = max, nb = m;
                break;
            case 3:
                nr = min, ng = m, nb = max;
                break;
            case 4:
                nr = m, ng = min, nb = max;
                break;
            case 5:
                nr = max, ng = min, nb = m;
                break;
            default:
                nr = max, ng = m, nb = min;
                break;
        }
    }

    if (s != 0) {
        // The divisor is never zero: sat is at least 1 here, and s = 255 takes the first branch.
        if (s > 0) {
            if (s + sat >= 255) {
                s = sat;
            } else {
                s = 255 - s;
            }
            s = 65025 / s - 255;
        }
        nr = clampChannel(nr + (nr - l) * s / 255);
        ng = clampChannel(ng + (ng - l) * s / 255);
        nb = clampChannel(nb + (nb - l) * s / 255);
    }
    r = nr;
    g = ng;
    b = nb;
}

inline int brightnessStep(int c, int a, int bright) {
    if (bright > 0) {
        // Only brightening multiplies by alpha.
        c = (c + (255 - c) * bright / 255) * a / 255;
    } else if (bright < 0) {
        c = c + c * bright / 255;
    }
    return clampChannel(c);
}

// Recolours `pixels` RGBA pixels from src into dst with the percent/degree offsets.
inline void recolour(const uint8_t* src, uint8_t* dst, size_t pixels, int hue, int saturation,
                     int brightness) {
    // Percent becomes a 255 scale, cut towards zero: -21 gives -53. Nothing is clamped, so callers
    // must pass offsets in range.
    const int s = saturation * 255 / 100;
    const int bright = brightness * 255 / 100;
    // Copying everything first supplies alpha and the black pixels skipped below.
    for (size_t i = 0; i < pixels * 4; ++i)
        dst[i] = src[i];
    for (size_t p = 0; p < pixels; ++p) {
        uint8_t* px = dst + p * 4;
        int r = px[0];
        int g = px[1];
        int b = px[2];
        const int a = px[3];
        if (r == 0 && g == 0 && b == 0)
            continue;
        hueSaturationStep(r, g, b, hue, s);
        px[0] = static_cast<uint8_t>(brightnessStep(r, a, bright));
        px[1] = static_cast<uint8_t>(brightnessStep(g, a, bright));
        px[2] = static_cast<uint8_t>(brightnessStep(b, a, bright));
    }
}

}  // namespace reference
