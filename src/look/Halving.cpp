// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/Halving.h"

void halveRows(const float* above, const float* below, int width, float* out)
{
    const int whole = width / 2;
    for (int x = 0; x < whole; ++x)
        out[x] = (above[2 * x] + above[2 * x + 1] + below[2 * x] + below[2 * x + 1]) * 0.25f;
    // With an odd width the last column stands in for its missing pair, so width 5 gives out[2] =
    // (above[4] + below[4]) / 2.
    if (width % 2)
        out[whole] = (above[width - 1] * 2.0f + below[width - 1] * 2.0f) * 0.25f;
}
