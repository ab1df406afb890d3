// SPDX-License-Identifier: GPL-3.0-or-later
// Linear RGB to the metric's colour space: XYB (the cube roots of three cone-like
// mixtures), moved and scaled so that X, Y and B-Y each lie in about 0 to 1.
#pragma once

// n pixels; the outputs may not alias the inputs.
void linearToPositiveXyb(const float* r, const float* g, const float* b, float* x, float* y,
                         float* bMinusY, int n);
