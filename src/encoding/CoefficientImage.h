// SPDX-License-Identifier: GPL-3.0-or-later
// An image as JPEG stores it before entropy coding: quantised DCT blocks per component, and
// the quantisation tables they were made with. Grey (one component), or YCbCr with the
// chroma at half width and height (4:2:0) or at full resolution (4:4:4).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "scaling/Bitmap.h"

namespace brelin {

struct CoefficientPlane
{
    int widthInBlocks = 0;
    int heightInBlocks = 0;
    int table = 0; // quantisation table: 0 luma, 1 chroma (or Cb), 2 Cr
    // 64 per block in natural order, block rows top down; left uninitialised until written.
    std::vector<int16_t, DefaultInitAllocator<int16_t>> blocks;

    int16_t* block(int bx, int by)
    {
        return blocks.data() + (size_t(by) * size_t(widthInBlocks) + size_t(bx)) * 64;
    }
    const int16_t* block(int bx, int by) const
    {
        return blocks.data() + (size_t(by) * size_t(widthInBlocks) + size_t(bx)) * 64;
    }
};

struct CoefficientImage
{
    int width = 0; // pixels
    int height = 0;
    int components = 0;          // 1 or 3
    CoefficientPlane planes[3];  // Y (or grey), Cb, Cr
    uint16_t tables[3][64] = {}; // natural order
    bool fullChroma = false;     // Cb and Cr at the luma's size (4:4:4), else at half

    // The sampling factor of component c, across and down alike: the luma's 2 in 4:2:0,
    // else 1.
    int sampling(int c) const { return components == 3 && c == 0 && !fullChroma ? 2 : 1; }
    // The quantisation tables the planes use: 1 to 3.
    int tableCount() const
    {
        int count = 1;
        for (int c = 0; c < components; ++c)
            count = planes[c].table + 1 > count ? planes[c].table + 1 : count;
        return count;
    }
    // The Huffman tables of component c: luma's, or the chroma's, which Cb and Cr share.
    int codingTable(int c) const { return planes[c].table > 0 ? 1 : 0; }
};

} // namespace brelin
