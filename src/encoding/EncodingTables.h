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
struct TableShape
{
    // On libjpeg's scale for the quality: above 1, every step coarser.
    float scale = 1.0f;
    float lumaSlope = 1.0f;
    float chromaSlope = 1.0f;
    // Cb's and Cr's steps beside the chroma table's: Cr apart where they differ.
    float cbScale = 1.0f;
    float crScale = 1.0f;
};

// The tables chooseEncoding gives libjpeg, shaped; false only when libjpeg ran out of
// memory.
bool encodingTables(int quality, bool resampled, TableSet& tables, const TableShape& shape = {});

} // namespace brelin
