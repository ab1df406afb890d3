// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding/EncodingTables.h"

#include "encoding/JpegCommon.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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

// The tables for resampled images, in steps that are not yet whole; `scale` is libjpeg's
// percentage for the quality.
//
// Luma: the table above at 82.5 % of the scale (JpegCommon.h), its five lowest AC (zigzag
// order) 15 % coarser; the table has them as fine as its DC. Measured with
// bench/encode-compare.sh at qualities 55 to 94 against libjpeg-turbo, BD-rate on
// butteraugli and SSIM: the corpus's first eight photos went from 21.0 % and 8.3 % to
// 21.9 % and 8.6 %, the next eight (held out while tuning) from 24.8 % and 10.0 % to 26.1 %
// and 10.3 %. 10 % coarser gave 21.7 % and 8.6 %, 30 % 22.1 % and 7.9 %; the DC 30 % finer
// or coarser lost 1.6 % on butteraugli; the first nine AC 15 % coarser took SSIM to 7.9 %.
//
// Chroma keeps the standard table's steps for its lowest frequencies (DC and the first five
// AC in zigzag order) and takes the luma table's, at 1.1 times its scale, beyond: finer
// steps in the middle frequencies, where saturated colour edges lose most. With the scans
// chosen per image, over the benchmark's eight photos fitted into 1920 pixels at qualities
// 55 to 94, the BD-rate against libjpeg-turbo went from 11.8 % to 21.0 % on butteraugli and
// from 10.7 % to 8.3 % on (luma) SSIM (1.0 times the scale: 21.0 % and 7.6 %).
void resampledSteps(double scale, const JQUANT_TBL& standardChroma, const TableShape& shape,
                    double (&steps)[3][64])
{
    for (int i = 0; i < 64; ++i) {
        const int k = kZigzag[i];
        steps[0][k] = kLumaTable[k] * scale * 0.825 / 100.0 * (i >= 1 && i < 6 ? 1.15 : 1.0);
        steps[1][k] = i < 6 ? standardChroma.quantval[k] * scale / 100.0
                            : kLumaTable[k] * scale * 1.1 / 100.0;
    }
    // Each step's ratio to the DC step raised to the slope.
    const auto flatten = [](double slope, double(&table)[64]) {
        for (int k = 1; k < 64; ++k)
            table[k] = table[0] * std::pow(table[k] / table[0], slope);
    };
    flatten(shape.lumaSlope, steps[0]);
    flatten(shape.chromaSlope, steps[1]);
    for (int k = 0; k < 64; ++k) {
        steps[2][k] = steps[1][k] * shape.crScale;
        steps[1][k] *= shape.cbScale;
    }
}

// The factor on libjpeg's scale at each quality that keeps the look a Quality gave before
// the tables took their present shape (presets and habits rest on the number): between the
// measured qualities, linear. Measured with bench/tune_encoder.py (LOOK_ONLY, the corpus's
// 40 photos fitted into 1920 pixels): at factor 1 the mean SSIMULACRA 2 at 30, 55, 70, 80,
// 88 and 94 was 48.83, 65.98, 75.20, 78.91, 84.48 and 87.49 against 47.65, 64.90, 73.28,
// 78.06, 83.56 and 87.33 before, and at 1.25 it was 40.51, 61.29, 69.23, 76.30, 81.91 and
// 86.94; each factor here is where the line between the two meets the score before, set
// again from a second point near it where the scores bend.
double lookKeepingScale(int quality)
{
    struct Anchor
    {
        int quality;
        double scale;
    };
    static constexpr Anchor kAnchors[] = {{30, 1.043}, {55, 1.031}, {70, 1.051},
                                          {80, 1.070}, {88, 1.051}, {94, 1.070}};
    if (quality <= kAnchors[0].quality)
        return kAnchors[0].scale;
    for (size_t i = 1; i < std::size(kAnchors); ++i)
        if (quality <= kAnchors[i].quality) {
            const Anchor& a = kAnchors[i - 1];
            const Anchor& b = kAnchors[i];
            return a.scale + (b.scale - a.scale) * (quality - a.quality) / (b.quality - a.quality);
        }
    return std::end(kAnchors)[-1].scale;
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
    std::copy(std::begin(tables.steps[1]), std::end(tables.steps[1]), tables.steps[2]);
    if (resampled) {
        // The standard tables themselves: libjpeg's at 100 % of their scale.
        jpeg_set_linear_quality(&job.cinfo, 100, TRUE);
        double steps[3][64];
        resampledSteps(jpeg_quality_scaling(quality) * lookKeepingScale(quality) *
                           double(shape.scale),
                       *job.cinfo.quant_tbl_ptrs[1], shape, steps);
        for (int t = 0; t < 3; ++t)
            for (int k = 0; k < 64; ++k)
                tables.steps[t][k] = uint16_t(std::clamp(std::lround(steps[t][k]), 1L, 255L));
    }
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
