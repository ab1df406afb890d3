// SPDX-License-Identifier: GPL-3.0-or-later
// The metric's blur: a Gaussian of σ 1.5 by the recursive filter of Charalampidis (2016,
// "Recursive implementation of the Gaussian filter using truncated cosine functions"),
// in float, samples beyond the plane counting as 0. Scores depend on this filter's own
// rounding: near 100 the score's last mapping magnifies the smallest differences, and the
// metric's published scores were made with this filter in float, so a cleaner blur would
// score high-quality results up to 3 points higher than the metric's authors do.
#pragma once

// The filter's reach: output n takes inputs n − 6 and n + 4 at each step.
constexpr int kGaussRadius = 5;
// Rows of input the filter across rows needs in hand: n − 6 to n + 4.
constexpr int kGaussWindow = 2 * kGaussRadius + 1;

// Plain arrays: the AVX2 kernels read them, and must not instantiate library templates.
struct RecursiveGaussian
{
    // For each of the three cosines: the input's weight (n₂) and the previous output's
    // (d₁, taken negated), for one step of the recursion.
    float inWeight[3] = {};
    float previousWeight[3] = {};
    // Along rows, four outputs at a time from four inputs and the two outputs before:
    // output j's weights of input j − m (m = 0 to 3), of the last output and of the one
    // before it, each rounded to float from the expanded recursion.
    float blockIn[3][4] = {};
    float blockLast[3][4] = {};
    float blockBefore[3][4] = {};
};

const RecursiveGaussian& lookGaussian();

// What the metric blurs of two images a and b, in this order: their values, their squares
// and their products.
enum Moment { MeanA, MeanB, SquaresA, SquaresB, Products, kMoments };

// Blurs along themselves the five moments of `count` rows (1 to 8) of a and b, `width`
// samples each: out[moment][row]. Each product is rounded to float before it is summed.
void blurMomentsAlongRows(const float* const* a, const float* const* b, int count, int width,
                          float* const* const* out);

// One step n of the filter across rows: `far` is input row n − 6 and `near` input row
// n + 4 (null beyond the plane); output row n goes to `out` unless it is null.
struct AcrossStep
{
    const float* far;
    const float* near;
    float* out;
};

// Steps of the filter across rows, in order, for every column; `state` holds 6 × width
// floats (the two previous outputs of each cosine), zero before the first step (n = −4).
void blurAcrossSteps(const AcrossStep* steps, int count, float* state, int width);

// Whether the two functions above take the processor's vector lanes where it has them
// (the default) or the plain steps, which give the same bits: for tests and benchmarks.
void setBlurLanes(bool on);

// The plain reference: a whole plane, one sample at a time, the same operations.
void blurPlanePlain(const float* in, int width, int height, float* out);
