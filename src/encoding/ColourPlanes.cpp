// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding/ColourPlanes.h"

#include <algorithm>

namespace brelin {
namespace {

// Rounds to the nearest byte by adding 0.5 and truncating, and clamps results that fall outside
// 0..255. For example, 254.6 becomes 255.1 and is clamped to 255, while −0.3 becomes 0.2 and
// truncates to 0.
uint8_t toByte(float v)
{
    return uint8_t(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

} // namespace

std::vector<Bitmap> colourPlanesOf(const Bitmap& rgb, bool grey, bool fullChroma)
{
    const int w = rgb.width, h = rgb.height, c = rgb.channels;
    std::vector<Bitmap> planes;
    planes.push_back(Bitmap::uninitialized(w, h, 1));
    // Each pixel's first channel becomes Y. The stride of c skips the other channels, so a grey
    // RGB or RGBA bitmap gives its R.
    if (c == 1 || grey) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* in = rgb.row(y);
            uint8_t* out = planes[0].row(y);
            for (int x = 0; x < w; ++x)
                out[x] = in[size_t(x) * size_t(c)];
        }
        return planes;
    }
    // Cb and Cr at full size first, then halved unless kept so.
    Bitmap cb = Bitmap::uninitialized(w, h, 1), cr = Bitmap::uninitialized(w, h, 1);
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = rgb.row(y);
        uint8_t *Y = planes[0].row(y), *B = cb.row(y), *R = cr.row(y);
        for (int x = 0; x < w; ++x) {
            // Channels 0 to 2 are read as R, G and B. With four channels, the stride skips the
            // fourth.
            const float r = in[size_t(x) * size_t(c)], g = in[size_t(x) * size_t(c) + 1],
                        b = in[size_t(x) * size_t(c) + 2];
            Y[x] = toByte(0.299f * r + 0.587f * g + 0.114f * b);
            B[x] = toByte(-0.168735892f * r - 0.331264108f * g + 0.5f * b + 128.0f);
            R[x] = toByte(0.5f * r - 0.418687589f * g - 0.081312411f * b + 128.0f);
        }
    }
    if (fullChroma) {
        planes.push_back(std::move(cb));
        planes.push_back(std::move(cr));
        return planes;
    }
    // Rounding up gives an odd last column or row its own chroma sample: a width of 5 gives 3.
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    for (const Bitmap* full : {&cb, &cr}) {
        Bitmap half = Bitmap::uninitialized(cw, ch, 1);
        for (int y = 0; y < ch; ++y) {
            const uint8_t* r0 = full->row(2 * y);
            const uint8_t* r1 = full->row(std::min(2 * y + 1, h - 1));
            uint8_t* out = half.row(y);
            for (int x = 0; x < cw; ++x) {
                // At an odd edge, x1 clamps onto x0, so the sample is counted twice. With w = 5
                // and x = 2, both x0 and x1 are 4.
                const int x0 = 2 * x, x1 = std::min(2 * x + 1, w - 1);
                // The rounding bias alternates between 1 on even columns and 2 on odd ones, so the
                // halves do not drift one way. A sum of 6 gives 1 on an even column and 2 on an
                // odd one.
                out[x] = uint8_t((r0[x0] + r0[x1] + r1[x0] + r1[x1] + 1 + (x & 1)) >> 2);
            }
        }
        planes.push_back(std::move(half));
    }
    return planes;
}

} // namespace brelin
