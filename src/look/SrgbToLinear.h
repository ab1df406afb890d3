// SPDX-License-Identifier: GPL-3.0-or-later
// 8-bit sRGB code values to linear light (0 to 1), the metric's first step.
#pragma once

#include <cstdint>

// The linear value of each code value, exact to float.
const float* srgbToLinearTable();

// One row of `channels` interleaved samples (1: grey, 3: RGB, 4: RGBA whose alpha is
// ignored) to three planes' rows of linear R, G and B.
void srgbRowToLinear(const uint8_t* row, int channels, int width, float* r, float* g, float* b);
