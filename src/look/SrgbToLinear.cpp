// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/SrgbToLinear.h"

#include <array>
#include <cmath>

const float* srgbToLinearTable()
{
    // Built on the first call and kept, in double and then rounded to float: codes up to 0.04045 ·
    // 255 lie on the linear segment, the rest follow the 2.4 power, so code 255 gives exactly 1.
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int v = 0; v < 256; ++v) {
            const double e = v / 255.0;
            t[size_t(v)] = float(e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table.data();
}

void srgbRowToLinear(const uint8_t* row, int channels, int width, float* r, float* g, float* b)
{
    const float* t = srgbToLinearTable();
    // With one or two channels, the first sample of each pixel goes to all three planes as grey.
    if (channels < 3) {
        for (int x = 0; x < width; ++x)
            r[x] = g[x] = b[x] = t[row[size_t(x) * size_t(channels)]];
        return;
    }
    for (int x = 0; x < width; ++x) {
        const uint8_t* p = row + size_t(x) * size_t(channels);
        r[x] = t[p[0]];
        g[x] = t[p[1]];
        b[x] = t[p[2]];
    }
}
