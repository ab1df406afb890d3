// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/ScaleErrors.h"

#include "look/Vectorise.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// SSIM's stabilising constant for the structure term, for values in about 0 to 1.
constexpr float kC2 = 0.0009f;

// v⁴ by two squarings in double, e.g. 0.5 → 0.25 → 0.0625; the tails and the plain reference use
// it where the lane loop squares d² in float.
inline double fourth(double v)
{
    v *= v;
    return v * v;
}

// The per-pixel values, float, in the order of terms the metric's authors take.
BRELIN_LOOK_CLONES void errorValues(const float* __restrict original,
                                    const float* __restrict candidate,
                                    const float* __restrict mean1, const float* __restrict mean2,
                                    const float* __restrict squares1,
                                    const float* __restrict squares2,
                                    const float* __restrict products, int width,
                                    float* __restrict ratio, float* __restrict edge)
{
    // The ratio is SSIM's structure and contrast term times only the luminance numerator 1 − (μ1 −
    // μ2)²: equal means, variances and covariance give numS = denS and so a ratio of exactly 1, an
    // error of 0.
    for (int x = 0; x < width; ++x) {
        const float mu1 = mean1[x];
        const float mu2 = mean2[x];
        const float mu11 = mu1 * mu1;
        const float mu22 = mu2 * mu2;
        const float mu12 = mu1 * mu2;
        const float numM = 1.0f - (mu1 - mu2) * (mu1 - mu2);
        // products − μ1μ2 is the blurred covariance, as squares − μ² in the next line is each
        // image's blurred variance.
        const float numS = 2.0f * (products[x] - mu12) + kC2;
        const float denS = (squares1[x] - mu11) + (squares2[x] - mu22) + kC2;
        ratio[x] = numM * numS / denS;
        // Positive when the candidate strays further from its own blur than the original does (an
        // artefact), negative when less (lost detail): an original 0.2 off its mean and a
        // candidate on its mean give 1 / 1.2 − 1 ≈ −0.167.
        edge[x] =
            (1.0f + std::abs(candidate[x] - mu2)) / (1.0f + std::abs(original[x] - mu1)) - 1.0f;
    }
}

// Sums in eight float lanes, each lane in order, then in double: the same bits in both
// builds. 1 − ratio is exact in float wherever the ratio lies within a factor of two of 1,
// which is where the error is small and its bits count.
BRELIN_LOOK_CLONES void sumErrors(const float* __restrict ratio, const float* __restrict edge,
                                  int width, double* lanes)
{
    constexpr int L = 8;
    float acc[6][L] = {};
    int x = 0;
    // Only whole blocks of eight go through the lanes; the last width mod 8 pixels are taken one
    // by one below.
    for (; x + L <= width; x += L) {
        for (int j = 0; j < L; ++j) {
            // max(v, 0) as (v + |v|) / 2, exact, and without a branch to stop the vectoriser.
            const float dd = 1.0f - ratio[x + j];
            // For dd = −0.3 this gives (−0.3 + 0.3) · 0.5 = 0, for dd = 0.3 it gives 0.6 · 0.5 =
            // 0.3.
            const float d = (dd + std::abs(dd)) * 0.5f;
            const float e = edge[x + j];
            const float artefact = (e + std::abs(e)) * 0.5f;
            // The same identity for max(−e, 0), so artefact and lost are never both non-zero.
            const float lost = (std::abs(e) - e) * 0.5f;
            const float d2 = d * d, a2 = artefact * artefact, l2 = lost * lost;
            acc[0][j] += d;
            acc[1][j] += d2 * d2;
            acc[2][j] += artefact;
            acc[3][j] += a2 * a2;
            acc[4][j] += lost;
            acc[5][j] += l2 * l2;
        }
    }
    // lanes[k] is set here rather than added to, so the caller's array need not be zeroed; a row
    // narrower than eight leaves every lane at 0.
    for (int k = 0; k < 6; ++k) {
        double sum = 0.0;
        for (int j = 0; j < L; ++j)
            sum += double(acc[k][j]);
        lanes[k] = sum;
    }
    // The leftover pixels are clipped and raised to the fourth power in double and added straight
    // onto the folded lane totals.
    for (; x < width; ++x) {
        const double d = std::max(1.0 - double(ratio[x]), 0.0);
        const double e = double(edge[x]);
        lanes[0] += d;
        lanes[1] += fourth(d);
        lanes[2] += std::max(e, 0.0);
        lanes[3] += fourth(std::max(e, 0.0));
        lanes[4] += std::max(-e, 0.0);
        lanes[5] += fourth(std::max(-e, 0.0));
    }
}

} // namespace

std::array<double, 6> ScaleErrors::norms(int channel) const
{
    const auto& s = sums[size_t(channel)];
    // With no pixels counted, the sums are divided by 1, so an empty ScaleErrors gives six zeros.
    const double n = pixels > 0.0 ? pixels : 1.0;
    // The means of the three clipped errors come first, then the fourth roots of the means of
    // their fourth powers, the 4-norms.
    return {s[0] / n,
            s[2] / n,
            s[4] / n,
            std::sqrt(std::sqrt(s[1] / n)),
            std::sqrt(std::sqrt(s[3] / n)),
            std::sqrt(std::sqrt(s[5] / n))};
}

void addErrorRow(const ErrorRow& row, int width, float* scratch, std::array<double, 6>& sums)
{
    // The scratch keeps ratio in its first width floats and edge in the next width, which
    // addRowDifferences then reads, so nothing may overwrite it between the two calls.
    float* ratio = scratch;
    float* edge = scratch + width;
    errorValues(row.original, row.candidate, row.meanOriginal, row.meanCandidate,
                row.squaresOriginal, row.squaresCandidate, row.products, width, ratio, edge);
    double rowSums[6];
    sumErrors(ratio, edge, width, rowSums);
    // Each row is summed on its own and only then added to the running double totals.
    for (size_t k = 0; k < 6; ++k)
        sums[k] += rowSums[k];
}

void addRowDifferences(const float* scratch, int width, const DifferenceWeights& weights,
                       float* map)
{
    const float* ratio = scratch;
    const float* edge = scratch + width;
    for (int x = 0; x < width; ++x) {
        // The same clipping as in the sums, but in float and unraised, each weighted and added
        // onto what map already holds.
        const float d = std::max(1.0f - ratio[x], 0.0f);
        map[x] += weights[0] * d + weights[1] * std::max(edge[x], 0.0f) +
                  weights[2] * std::max(-edge[x], 0.0f);
    }
}

// The same float expressions per pixel, but every pixel is added in double at once, so its totals
// need not match addErrorRow's bit for bit.
void addErrorRowPlain(const ErrorRow& row, int width, std::array<double, 6>& sums)
{
    for (int x = 0; x < width; ++x) {
        const float mu1 = row.meanOriginal[x];
        const float mu2 = row.meanCandidate[x];
        const float numM = 1.0f - (mu1 - mu2) * (mu1 - mu2);
        const float numS = 2.0f * (row.products[x] - mu1 * mu2) + kC2;
        const float denS =
            (row.squaresOriginal[x] - mu1 * mu1) + (row.squaresCandidate[x] - mu2 * mu2) + kC2;
        const double d = std::max(1.0 - double(numM * numS / denS), 0.0);
        const double e = double((1.0f + std::abs(row.candidate[x] - mu2)) /
                                    (1.0f + std::abs(row.original[x] - mu1)) -
                                1.0f);
        sums[0] += d;
        sums[1] += fourth(d);
        sums[2] += std::max(e, 0.0);
        sums[3] += fourth(std::max(e, 0.0));
        sums[4] += std::max(-e, 0.0);
        sums[5] += fourth(std::max(-e, 0.0));
    }
}
