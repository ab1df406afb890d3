// SPDX-License-Identifier: GPL-3.0-or-later
// The metric's blur: a Gaussian of σ 1.5 by the recursive filter of Charalampidis (2016,
// "Recursive implementation of the Gaussian filter using truncated cosine functions"),
// in float, samples beyond the plane counting as 0. Scores depend on this filter's own
// rounding: near 100 the score's last mapping magnifies the smallest differences, and the
// metric's published scores were made with this filter in float, so a cleaner blur would
// score high-quality results up to 3 points higher than the metric's authors do.
#pragma once

#include <array>

// The filter's reach: output n takes inputs n − 6 and n + 4 at each step.
constexpr int kGaussRadius = 5;
// Rows of input the filter across rows needs in hand: n − 6 to n + 4.
constexpr int kGaussWindow = 2 * kGaussRadius + 1;

struct RecursiveGaussian
{
    // For each of the three cosines: the input's weight (n₂) and the previous output's
    // (d₁, taken negated), for one step of the recursion.
    std::array<float, 3> inWeight{};
    std::array<float, 3> previousWeight{};
    // Along rows, four outputs at a time from four inputs and the two outputs before:
    // output j's weights of input j − m (m = 0 to 3), of the last output and of the one
    // before it, each rounded to float from the expanded recursion.
    std::array<std::array<float, 4>, 3> blockIn{};
    std::array<std::array<float, 4>, 3> blockLast{};
    std::array<std::array<float, 4>, 3> blockBefore{};
};

const RecursiveGaussian& lookGaussian();

// Blurs `count` rows (at most 8) of `width` samples along themselves, side by side.
void blurAlongRows(const float* const* in, float* const* out, int count, int width);

// One step of the filter across rows, for every column: `far` is input row n − 6 and
// `near` input row n + 4 (null beyond the plane); `state` holds 6 × width floats (the two
// previous outputs of each cosine), zero before the first step (n = −4). Writes output row
// n to `out` when it is not null.
void blurAcrossStep(const float* far, const float* near, float* state, float* out, int width);

// The plain reference: a whole plane, one sample at a time, the same operations.
void blurPlanePlain(const float* in, int width, int height, float* out);
