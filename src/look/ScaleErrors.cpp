// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/ScaleErrors.h"

#include "look/Vectorise.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// SSIM's stabilising constant for the structure term, for values in about 0 to 1.
constexpr float kC2 = 0.0009f;

inline double fourth(double v)
{
    v *= v;
    return v * v;
}

// The per-pixel values, float, in the order of terms the reference takes.
BRELIN_LOOK_CLONES void errorValues(const ErrorRow& row, int width, float* ratio, float* edge)
{
    for (int x = 0; x < width; ++x) {
        const float mu1 = row.meanOriginal[x];
        const float mu2 = row.meanCandidate[x];
        const float mu11 = mu1 * mu1;
        const float mu22 = mu2 * mu2;
        const float mu12 = mu1 * mu2;
        const float numM = 1.0f - (mu1 - mu2) * (mu1 - mu2);
        const float numS = 2.0f * (row.products[x] - mu12) + kC2;
        const float denS = (row.squaresOriginal[x] - mu11) + (row.squaresCandidate[x] - mu22) + kC2;
        ratio[x] = numM * numS / denS;
        edge[x] =
            (1.0f + std::abs(row.candidate[x] - mu2)) / (1.0f + std::abs(row.original[x] - mu1)) -
            1.0f;
    }
}

// Sums in four double lanes, each lane in order, so that both builds give the same bits.
BRELIN_LOOK_CLONES void sumErrors(const float* ratio, const float* edge, int width, double* lanes)
{
    constexpr int L = 4;
    double acc[6][L] = {};
    int x = 0;
    for (; x + L <= width; x += L) {
        for (int j = 0; j < L; ++j) {
            const double d = std::max(1.0 - double(ratio[x + j]), 0.0);
            const double e = double(edge[x + j]);
            const double artefact = std::max(e, 0.0);
            const double lost = std::max(-e, 0.0);
            const double d2 = d * d, a2 = artefact * artefact, l2 = lost * lost;
            acc[0][j] += d;
            acc[1][j] += d2 * d2;
            acc[2][j] += artefact;
            acc[3][j] += a2 * a2;
            acc[4][j] += lost;
            acc[5][j] += l2 * l2;
        }
    }
    for (; x < width; ++x) {
        const double d = std::max(1.0 - double(ratio[x]), 0.0);
        const double e = double(edge[x]);
        const double artefact = std::max(e, 0.0);
        const double lost = std::max(-e, 0.0);
        acc[0][0] += d;
        acc[1][0] += fourth(d);
        acc[2][0] += artefact;
        acc[3][0] += fourth(artefact);
        acc[4][0] += lost;
        acc[5][0] += fourth(lost);
    }
    for (int k = 0; k < 6; ++k)
        lanes[k] = (acc[k][0] + acc[k][1]) + (acc[k][2] + acc[k][3]);
}

} // namespace

std::array<double, 6> ScaleErrors::norms(int channel) const
{
    const auto& s = sums[size_t(channel)];
    const double n = pixels > 0.0 ? pixels : 1.0;
    return {s[0] / n,
            s[2] / n,
            s[4] / n,
            std::sqrt(std::sqrt(s[1] / n)),
            std::sqrt(std::sqrt(s[3] / n)),
            std::sqrt(std::sqrt(s[5] / n))};
}

void addErrorRow(const ErrorRow& row, int width, float* scratch, std::array<double, 6>& sums)
{
    float* ratio = scratch;
    float* edge = scratch + width;
    errorValues(row, width, ratio, edge);
    double rowSums[6];
    sumErrors(ratio, edge, width, rowSums);
    for (size_t k = 0; k < 6; ++k)
        sums[k] += rowSums[k];
}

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
