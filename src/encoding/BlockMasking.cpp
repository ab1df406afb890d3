// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding/BlockMasking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brelin {
namespace {

// A pixel's masking as jpegli has it: 0.25·sqrt(k·d² + 28) for the difference d from its
// neighbours' mean in units of the full range, k = sqrt(211.50759899638012e8), d² at most
// 0.2 (jpegli's adaptive_quantization.cc, BSD-3-Clause). In grey levels, and up to a
// constant factor that `pivot` takes: sqrt(d² + 28/k·255²), d² at most 0.2·255².
constexpr float kFloor = 28.0f / 145432.0f * 255.0f * 255.0f;
constexpr float kMostSquared = 0.2f * 255.0f * 255.0f;

// The masking's steps per grey level in the table of its powers.
constexpr float kPowerSteps = 16.0f;

// The weights jpegli gives the four smallest of a cell's 3 × 3 neighbourhood, smallest
// first (same source), here summing to one.
constexpr float kFuzzy[4] = {0.125f / 0.31f, 0.075f / 0.31f, 0.06f / 0.31f, 0.05f / 0.31f};

// Linear light of a stored value (the sRGB curve).
double linearOf(double v)
{
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Perceived lightness as butteraugli's simple gamma has it: the logarithm of linear light
// with an offset that keeps the darkest steps from counting most (the constants, with
// linear light from 0 to 1, are butteraugli's through jpegli, BSD-3-Clause).
double lightnessOf(double v)
{
    return std::log(226.0480446705883 * linearOf(v) + 7.14672470003);
}

// The fuzzy minimum of each cell of row `middle` over its 3 × 3 cells: the four smallest,
// weighted. The rows hold one more cell at each end, repeating the edge; min and max
// only, so that the loop runs in vector lanes.
void fuzzyMinima(const float* above, const float* middle, const float* below, int cells, float* out)
{
    for (int x = 0; x < cells; ++x) {
        const float v[9] = {middle[x + 1], middle[x], middle[x + 2], above[x],    above[x + 1],
                            above[x + 2],  below[x],  below[x + 1],  below[x + 2]};
        // The first four in order, then each other value let in where it belongs.
        float a = std::min(v[0], v[1]), b = std::max(v[0], v[1]);
        float c = std::min(v[2], v[3]), d = std::max(v[2], v[3]);
        float m0 = std::min(a, c), m3 = std::max(b, d);
        const float e = std::max(a, c), f = std::min(b, d);
        float m1 = std::min(e, f), m2 = std::max(e, f);
        for (int k = 4; k < 9; ++k) {
            const float t0 = std::max(m0, v[k]);
            m0 = std::min(m0, v[k]);
            const float t1 = std::max(m1, t0);
            m1 = std::min(m1, t0);
            const float t2 = std::max(m2, t1);
            m2 = std::min(m2, t1);
            m3 = std::min(m3, t2);
        }
        out[x] = kFuzzy[0] * m0 + kFuzzy[1] * m1 + kFuzzy[2] * m2 + kFuzzy[3] * m3;
    }
}

} // namespace

BlockMasking::BlockMasking(int width, int height, const MaskingSetting& setting)
    : setting_(setting), width_(width), height_(height), cellsWide_(2 * ((width + 7) / 8)),
      cellsHigh_(2 * ((height + 7) / 8)), cells_(size_t(cellsWide_) * size_t(cellsHigh_)),
      lookup_(4 * 255 + 1)
{
    for (size_t k = 0; k < lookup_.size(); ++k) {
        const float d = float(k) / 4.0f;
        lookup_[k] = std::sqrt(std::min(d * d, kMostSquared) + kFloor);
    }
    powers_.resize(size_t(std::ceil(lookup_.back() * kPowerSteps)) + 1);
    for (size_t i = 0; i < powers_.size(); ++i)
        powers_[i] = std::pow((float(i) + 0.5f) / kPowerSteps / setting_.pivot, setting_.strength);
    double most = 0;
    double steps[256];
    for (int v = 0; v < 256; ++v) {
        steps[v] = lightnessOf((v + 0.5) / 255.0) - lightnessOf((v - 0.5) / 255.0);
        most = std::max(most, steps[v]);
    }
    for (int v = 0; v < 256; ++v)
        sensitivity_[v] = float(std::max(steps[v] / most, 1e-3));
}

int BlockMasking::rowsFor(int by) const
{
    // The cell below the block's lower cells, and the row below that cell.
    return std::min(by * 8 + 13, height_);
}

void BlockMasking::makeCellRow(const Bitmap& luma, int cy)
{
    float* out = cells_.data() + size_t(cy) * size_t(cellsWide_);
    std::fill_n(out, cellsWide_, 0.0f);
    const int last = width_ - 1;
    const int padded = cellsWide_ * 4;
    row_.resize(size_t(padded));
    float* masking = row_.data();
    for (int j = 0; j < 4; ++j) {
        // Rows past the bottom repeat the last, as the encoder pads.
        const int y = std::min(cy * 4 + j, height_ - 1);
        const uint8_t* row = luma.row(y);
        const uint8_t* above = luma.row(std::max(y - 1, 0));
        const uint8_t* below = luma.row(std::min(y + 1, height_ - 1));
        const auto at = [&](int x) {
            const int left = row[std::max(x - 1, 0)], right = row[std::min(x + 1, last)];
            return lookup_[size_t(std::abs(4 * row[x] - left - right - above[x] - below[x]))];
        };
        masking[0] = at(0);
        for (int x = 1; x < last; ++x)
            masking[x] = lookup_[size_t(
                std::abs(4 * row[x] - row[x - 1] - row[x + 1] - above[x] - below[x]))];
        // Columns past the right edge repeat the last pixel.
        std::fill(masking + last, masking + padded, at(last));
        // Summed cell by cell, not into the cell for each pixel: that would wait on the
        // store before it every time.
        for (int x = 0; x < cellsWide_; ++x)
            out[x] +=
                (masking[4 * x] + masking[4 * x + 1]) + (masking[4 * x + 2] + masking[4 * x + 3]);
    }
    for (int x = 0; x < cellsWide_; ++x)
        out[x] *= 1.0f / 16.0f;
}

void BlockMasking::blockRow(const Bitmap& luma, int by, float* out)
{
    const int needed = std::min(2 * by + 3, cellsHigh_);
    for (; cellRowsMade_ < needed; ++cellRowsMade_)
        makeCellRow(luma, cellRowsMade_);
    // Cell rows 2by − 1 to 2by + 2, the edges repeated, and the fuzzy minima of the middle two.
    const size_t padded = size_t(cellsWide_) + 2;
    around_.resize(4 * padded + 2 * size_t(cellsWide_));
    for (int k = 0; k < 4; ++k) {
        const int cy = std::clamp(2 * by - 1 + k, 0, cellsHigh_ - 1);
        const float* cells = cells_.data() + size_t(cy) * size_t(cellsWide_);
        float* row = around_.data() + size_t(k) * padded;
        std::copy_n(cells, cellsWide_, row + 1);
        row[0] = cells[0];
        row[padded - 1] = cells[cellsWide_ - 1];
    }
    float* minima = around_.data() + 4 * padded;
    for (int k = 0; k < 2; ++k)
        fuzzyMinima(around_.data() + size_t(k) * padded, around_.data() + size_t(k + 1) * padded,
                    around_.data() + size_t(k + 2) * padded, cellsWide_,
                    minima + size_t(k) * size_t(cellsWide_));
    const int blocksWide = cellsWide_ / 2;
    for (int bx = 0; bx < blocksWide; ++bx) {
        const float* upper = minima + 2 * bx;
        const float* lower = upper + cellsWide_;
        const float masking = 0.25f * (upper[0] + upper[1] + lower[0] + lower[1]);
        // The power from a table: the masking is never below the floor's square root nor
        // above the largest difference's.
        float factor = powers_[std::min(size_t(masking * kPowerSteps), powers_.size() - 1)];
        if (setting_.darkness != 0) {
            float seen = 0;
            for (int j = 0; j < 8; ++j) {
                const uint8_t* row = luma.row(std::min(by * 8 + j, height_ - 1));
                for (int i = 0; i < 8; ++i)
                    seen += sensitivity_[row[std::min(bx * 8 + i, width_ - 1)]];
            }
            factor *= std::pow(seen / 64.0f, -setting_.darkness);
        }
        out[bx] = std::clamp(factor, setting_.least, setting_.most);
    }
}

} // namespace brelin
