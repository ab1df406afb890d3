// SPDX-License-Identifier: GPL-3.0-or-later
// The next scale: each 2 × 2 block of linear light averaged, the last row and column
// repeated where a side is odd.
#pragma once

// Two rows of `width` samples (the same row twice at an odd plane's end) to one row of
// (width + 1) / 2.
void halveRows(const float* above, const float* below, int width, float* out);
