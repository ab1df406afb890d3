// SPDX-License-Identifier: GPL-3.0-or-later
// How much each 8×8 luma block hides quantisation error, from the luma pixels alone, as a
// factor on the quantiser's rate-distortion weight: above 1 where texture all around masks
// errors, below 1 in flat areas and along lone edges, where they show. The model is the
// one jpegli published: each pixel's difference from its four neighbours, taken through a
// square root that keeps noise-free areas at a floor, averaged over 4 × 4 cells; each
// cell then takes a fuzzy minimum of its 3 × 3 cells, so that a block counts as masked
// only where its surroundings are busy too; dark blocks, where the eye sees less of a
// step in the stored value, hide more.
#pragma once

#include "scaling/Bitmap.h"

#include <vector>

namespace brelin {

struct MaskingSetting
{
    // The exponent on the block's masking relative to `pivot`: 0 leaves every block alike.
    float strength = 0.0f;
    // The masking, in grey levels of difference, that keeps the quantiser's own weight.
    float pivot = 6.0f;
    // The exponent on how little the eye sees of a step at the block's brightness.
    float darkness = 0.0f;
    // The factor's bounds.
    float least = 0.25f;
    float most = 4.0f;
};

class BlockMasking
{
public:
    // For a luma plane of `width` × `height` pixels.
    BlockMasking(int width, int height, const MaskingSetting& setting);

    // The luma rows (from the top) that block row `by`'s factors read.
    int rowsFor(int by) const;

    // The factors of block row `by`, one for each block across, into `out`; block rows
    // are asked for in order, each once its rows (rowsFor) are in `luma`.
    void blockRow(const Bitmap& luma, int by, float* out);

private:
    void makeCellRow(const Bitmap& luma, int cy);

    MaskingSetting setting_;
    int width_, height_;
    int cellsWide_, cellsHigh_;
    int cellRowsMade_ = 0;
    std::vector<float> cells_;  // each cell's mean masking, row by row
    std::vector<float> lookup_; // masking of 4·pixel − (sum of the four neighbours)
    std::vector<float> powers_; // the factor at each step of the masking
    std::vector<float> around_; // a block row's cells and their fuzzy minima
    std::vector<float> row_;    // a row's pixels' masking
    float sensitivity_[256];    // how much of a step of one grey level the eye sees
};

} // namespace brelin
