// SPDX-License-Identifier: GPL-3.0-or-later
// The metric's three error maps at one scale, summed channel by channel: 1 − SSIM (without
// the luminance term's denominator, which would count errors in the darks twice), the
// edges the candidate has where the original is smooth (ringing, blocks, banding) and the
// edges it lost (blur).
#pragma once

#include <array>

struct ScaleErrors
{
    // Per channel (X, Y, B−Y): the sums of d and d⁴ for SSIM, artefacts and lost detail.
    std::array<std::array<double, 6>, 3> sums{};
    double pixels = 0.0;

    // The means and 4-norms the score weighs, in its order: for each norm, SSIM, artefact,
    // lost detail.
    std::array<double, 6> norms(int channel) const;
};

// The inputs of one row of one channel at one scale.
struct ErrorRow
{
    const float* original;     // the original's colour values
    const float* candidate;    // the candidate's
    const float* meanOriginal; // blurred
    const float* meanCandidate;
    const float* squaresOriginal; // blurred squares
    const float* squaresCandidate;
    const float* products; // blurred products of the two
};

// Adds one row's errors to `sums` (one channel's six); `scratch` holds 2 × width floats.
void addErrorRow(const ErrorRow& row, int width, float* scratch, std::array<double, 6>& sums);

// The weights of a channel's three errors in a difference map.
using DifferenceWeights = std::array<float, 3>;
// Adds the row's errors that addErrorRow left in `scratch`, weighted, pixel by pixel to
// `map`.
void addRowDifferences(const float* scratch, int width, const DifferenceWeights& weights,
                       float* map);

// The plain reference: the same values, summed pixel by pixel.
void addErrorRowPlain(const ErrorRow& row, int width, std::array<double, 6>& sums);
