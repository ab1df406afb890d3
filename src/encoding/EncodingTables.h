// SPDX-License-Identifier: GPL-3.0-or-later
// The tables Brelin encodes with at a quality: the quantisation steps, and the bits of each
// symbol under libjpeg's standard Huffman codes, which the quantiser takes as its rate.
#pragma once

#include "encoding/BlockQuantiser.h"

#include <cstdint>

namespace brelin {

struct TableSet
{
    uint16_t steps[3][64] = {}; // luma, Cb, Cr; natural order, 8-bit as for baseline
    RateModel rate[2];          // luma, chroma AC codes
};

// How the tables for resampled images depart from those the benchmarks chose first: their
// scale, their slopes (each step's ratio to the table's DC step raised to this power, so
// that below 1 the higher frequencies are finer and the table flatter) and Cb and Cr apart.
// Tuned with bench/tune_encoder.py on the tuning half of the corpus (20 photos fitted into
// 1920 pixels, qualities 55 to 94), on SSIMULACRA 2 and butteraugli's 3-norm together, with
// the quantiser's weights and the masking of PlaneEncodeSetting: from the shape before
// (all 1) to this one, the BD-rate against libjpeg-turbo went from −18.4 to −23.7 % on
// SSIMULACRA 2, from −21.3 to −27.3 % on butteraugli and from −10.0 to −14.3 % on SSIM.
// The chroma finer (0.8) gave most on SSIMULACRA 2 (−18.4 to −21.3 % alone) and cost
// SSIM, which the flatter luma gave back (0.8: −10.0 to −14.5 %, SSIMULACRA 2 unchanged);
// 1.25 for Cb lost 3.6 % on SSIMULACRA 2, and Cr apart (0.7, or 0.65 against 1.5 for Cb)
// measured no better than both alike, so they share a table.
struct TableShape
{
    // On libjpeg's scale for the quality: above 1, every step coarser.
    float scale = 1.0f;
    float lumaSlope = 0.7f;
    float chromaSlope = 0.8f;
    // Cb's and Cr's steps beside the chroma table's: Cr apart where they differ.
    float cbScale = 0.8f;
    float crScale = 0.8f;
};

// The tables chooseEncoding gives libjpeg, shaped; false only when libjpeg ran out of
// memory.
bool encodingTables(int quality, bool resampled, TableSet& tables, const TableShape& shape = {});

} // namespace brelin
