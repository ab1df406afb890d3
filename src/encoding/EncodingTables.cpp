// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding/EncodingTables.h"

#include "encoding/JpegCommon.h"

#include <algorithm>
#include <cmath>

namespace brelin {
namespace {

struct TableJob
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
};

// Code lengths from a Huffman table as JPEG stores it: bits[n] codes of n bits, their
// symbols in huffval in that order.
void rateOf(const JHUFF_TBL& table, RateModel& rate)
{
    int next = 0;
    for (int length = 1; length <= 16; ++length)
        for (int k = 0; k < table.bits[length]; ++k)
            rate.bits[table.huffval[next++]] = uint8_t(length);
}

// Chroma keeps the standard table's steps for its lowest frequencies (DC and the first five
// AC in zigzag order) and takes the luma table's, at 1.1 times its scale, beyond: finer
// steps in the middle frequencies, where saturated colour edges lose most. With the scans
// chosen per image, over the benchmark's eight photos fitted into 1920 pixels at qualities
// 55 to 94, the BD-rate against libjpeg-turbo went from 11.8 % to 21.0 % on butteraugli and
// from 10.7 % to 8.3 % on (luma) SSIM (1.0 times the scale: 21.0 % and 7.6 %). A photo at
// its own size keeps the standard table, most often its own already.
void fineChromaDetail(int quality, uint16_t (&chroma)[64])
{
    const long scale = jpeg_quality_scaling(quality) * 11;
    for (int i = 6; i < 64; ++i) {
        const int k = kZigzag[i];
        chroma[k] = uint16_t(std::clamp((long(kLumaTable[k]) * scale + 500) / 1000, 1L, 255L));
    }
}

// Luma's five lowest AC (zigzag order) 15 % coarser than the table gives them, for resampled
// images; the table has them as fine as its DC. Measured with bench/encode-compare.sh at
// qualities 55 to 94 against libjpeg-turbo, BD-rate on butteraugli and SSIM: the corpus's
// first eight photos went from 21.0 % and 8.3 % to 21.9 % and 8.6 %, the next eight (held
// out while tuning) from 24.8 % and 10.0 % to 26.1 % and 10.3 %. 10 % coarser gave 21.7 %
// and 8.6 %, 30 % 22.1 % and 7.9 %; the DC 30 % finer or coarser lost 1.6 % on
// butteraugli; the first nine AC 15 % coarser took SSIM to 7.9 %.
void coarserLowLuma(uint16_t (&luma)[64])
{
    for (int i = 1; i < 6; ++i) {
        const int k = kZigzag[i];
        luma[k] = uint16_t(std::min((luma[k] * 23 + 10) / 20, 255));
    }
}

// Each step's ratio to the DC step raised to `slope`.
void flatten(float slope, uint16_t (&steps)[64])
{
    if (slope == 1.0f)
        return;
    const double dc = steps[0];
    for (int k = 1; k < 64; ++k)
        steps[k] = uint16_t(
            std::clamp(std::lround(dc * std::pow(double(steps[k]) / dc, double(slope))), 1L, 255L));
}

bool runTables(TableJob& job, int quality, bool resampled, TableSet& tables,
               const TableShape& shape)
{
    job.cinfo.err = installErrors(job.err);
    if (setjmp(job.err.jump)) {
        jpeg_destroy_compress(&job.cinfo);
        return false;
    }
    jpeg_create_compress(&job.cinfo);
    job.cinfo.in_color_space = JCS_YCbCr;
    job.cinfo.input_components = 3;
    jpeg_set_defaults(&job.cinfo);
    chooseEncoding(job.cinfo, quality, resampled);
    for (int t = 0; t < 2; ++t) {
        for (int k = 0; k < 64; ++k)
            tables.steps[t][k] = job.cinfo.quant_tbl_ptrs[t]->quantval[k];
        rateOf(*job.cinfo.ac_huff_tbl_ptrs[t], tables.rate[t]);
    }
    if (resampled) {
        coarserLowLuma(tables.steps[0]);
        fineChromaDetail(quality, tables.steps[1]);
        flatten(shape.lumaSlope, tables.steps[0]);
        flatten(shape.chromaSlope, tables.steps[1]);
    }
    const auto scaled = [&](float scale, uint16_t(&steps)[64]) {
        for (int k = 0; k < 64; ++k)
            steps[k] =
                uint16_t(std::clamp(std::lround(tables.steps[1][k] * double(scale)), 1L, 255L));
    };
    scaled(resampled ? shape.crScale : 1.0f, tables.steps[2]);
    scaled(resampled ? shape.cbScale : 1.0f, tables.steps[1]);
    jpeg_destroy_compress(&job.cinfo);
    return true;
}

} // namespace

bool encodingTables(int quality, bool resampled, TableSet& tables, const TableShape& shape)
{
    TableJob job{};
    return runTables(job, quality, resampled, tables, shape);
}

} // namespace brelin
