// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding/PlaneEncoder.h"

#include "encoding/BlockMasking.h"
#include "encoding/CoefficientWriter.h"
#include "encoding/EncodingTables.h"
#include "encoding/ForwardDct.h"

#include <algorithm>

namespace brelin {
namespace {

// Block row `by` of `plane`, level-shifted, as 8 rows of whole blocks: the last column
// and row repeated past the edges as libjpeg pads them.
void loadStrip(const Bitmap& plane, int by, int paddedWidth, float* strip)
{
    // Each of the 8 rows clamps to the last row of the plane, so a partial block row repeats the
    // bottom row. For example, with height 13 and by 1, rows 13 to 15 read row 12. Subtracting 128
    // centres the samples on zero, the JPEG level shift that the DCT expects.
    for (int j = 0; j < 8; ++j) {
        const uint8_t* row = plane.row(std::min(by * 8 + j, plane.height - 1));
        float* out = strip + size_t(j) * size_t(paddedWidth);
        for (int x = 0; x < plane.width; ++x)
            out[x] = float(row[x]) - 128.0f;
        // paddedWidth is widthInBlocks·8, so a width of 13 pads to 16, and columns 13 to 15 repeat
        // column 12.
        for (int x = plane.width; x < paddedWidth; ++x)
            out[x] = out[plane.width - 1];
    }
}

// Gathers block bx out of the strip into row-major order. Row j of the block starts at
// j·paddedWidth + bx·8.
void blockOf(const float* strip, int paddedWidth, int bx, float (&block)[64])
{
    for (int j = 0; j < 8; ++j)
        std::copy_n(strip + size_t(j) * size_t(paddedWidth) + size_t(bx) * 8, 8, block + j * 8);
}

} // namespace

// Quantises every plane in order, so the whole luma plane, and with it the whole masking grid, is
// done before any chroma block reads that grid. A null planes entry other than the first is not
// checked before it is dereferenced.
std::optional<CoefficientImage> quantisePlanes(const std::vector<const Bitmap*>& planes,
                                               const PlaneEncodeSetting& setting, JpegError& error,
                                               const std::vector<const RowProgress*>& ready)
{
    const size_t count = planes.size();
    if ((count != 1 && count != 3) || !planes[0] || planes[0]->empty()) {
        error.set(JpegProblem::Other, "no pixels to encode");
        return std::nullopt;
    }
    CoefficientImage image;
    image.width = planes[0]->width;
    image.height = planes[0]->height;
    image.components = int(count);
    image.fullChroma = setting.fullChroma;
    TableSet tables;
    // A failure of encodingTables is reported as a lack of memory.
    if (!encodingTables(setting.quality, setting.resampled, tables, setting.tables)) {
        error.set(JpegProblem::Other, "out of memory");
        return std::nullopt;
    }
    // The three step tables are copied as one run of 3·64 values into the image, which writes them
    // as its quantisation tables.
    std::copy(&tables.steps[0][0], &tables.steps[0][0] + 3 * 64, &image.tables[0][0]);
    const StepTable steps[3] = {StepTable(tables.steps[0]), StepTable(tables.steps[1]),
                                StepTable(tables.steps[2])};
    // Cr takes a table of its own only where it differs from Cb's.
    const bool crApart = !std::equal(std::begin(tables.steps[1]), std::end(tables.steps[1]),
                                     std::begin(tables.steps[2]));
    for (size_t c = 0; c < count; ++c) {
        const Bitmap& p = *planes[c];
        if (p.channels != 1 || p.empty()) {
            error.set(JpegProblem::Other, "a plane is not one sample per pixel");
            return std::nullopt;
        }
        // Chroma is expected at the luma size rounded up to a whole share. For example, a luma
        // width of 13 at 4:2:0 needs chroma 7 wide.
        const int share = image.fullChroma ? 1 : 2;
        if (c > 0 && (p.width != (image.width + share - 1) / share ||
                      p.height != (image.height + share - 1) / share)) {
            error.set(JpegProblem::Other, "the chroma planes do not fit the image");
            return std::nullopt;
        }
        CoefficientPlane& out = image.planes[c];
        // Block counts round up, so 13 samples make 2 blocks.
        out.widthInBlocks = (p.width + 7) / 8;
        out.heightInBlocks = (p.height + 7) / 8;
        // Luma uses table 0 and Cb uses table 1. Cr uses table 2 only when crApart, and shares
        // table 1 otherwise.
        out.table = c == 0 ? 0 : c == 2 && crApart ? 2 : 1;
        out.blocks.resize(size_t(out.widthInBlocks) * size_t(out.heightInBlocks) * 64);
    }
    // The luma blocks' masking, which the chroma blocks over them follow.
    const bool masked = setting.masking.strength != 0 || setting.masking.darkness != 0;
    const int lumaWide = image.planes[0].widthInBlocks, lumaHigh = image.planes[0].heightInBlocks;
    std::vector<float> masking(masked ? size_t(lumaWide) * size_t(lumaHigh) : 0);
    std::optional<BlockMasking> model;
    if (masked)
        model.emplace(image.width, image.height, setting.masking);
    // A grey image has no chroma, so share is 1 and the averaging below covers only the block
    // itself.
    const int share = image.fullChroma || count == 1 ? 1 : 2;
    // Block rows in the order the planes' rows come: each plane's next block row once its
    // rows are there.
    for (size_t c = 0; c < count; ++c) {
        const Bitmap& p = *planes[c];
        CoefficientPlane& out = image.planes[c];
        // A plane without an entry in ready is taken as complete, so no wait happens for it.
        const RowProgress* rows = c < ready.size() ? ready[c] : nullptr;
        const int paddedWidth = out.widthInBlocks * 8;
        // Any nonzero table index means a chroma plane, which uses the chroma lambda.
        const QuantiserSetting& quantiser = out.table ? setting.chromaQuantiser : setting.quantiser;
        std::vector<float> strip(size_t(paddedWidth) * 8);
        for (int by = 0; by < out.heightInBlocks; ++by) {
            // A block row needs its own 8 rows, clamped to the plane height (by 1 with height 13
            // needs 13). With masking, luma also waits for whatever rowsFor asks for, taking
            // whichever is more.
            const int needed = c == 0 && model
                                   ? std::max(std::min(by * 8 + 8, p.height), model->rowsFor(by))
                                   : std::min(by * 8 + 8, p.height);
            if (rows && !rows->waitFor(needed)) {
                error.set(JpegProblem::Other, "the pixels to encode did not all come");
                return std::nullopt;
            }
            // Fills row by of the masking grid before the blocks of that row are quantised with
            // it.
            if (c == 0 && model)
                model->blockRow(p, by, masking.data() + size_t(by) * size_t(lumaWide));
            loadStrip(p, by, paddedWidth, strip.data());
            for (int bx = 0; bx < out.widthInBlocks; ++bx) {
                float lambda = quantiser.lambda;
                if (masked) {
                    // A chroma block follows the mean of the luma blocks it lies over.
                    const int s = c == 0 ? 1 : share;
                    float sum = 0;
                    int n = 0;
                    for (int y = by * s; y < std::min(by * s + s, lumaHigh); ++y)
                        for (int x = bx * s; x < std::min(bx * s + s, lumaWide); ++x, ++n)
                            sum += masking[size_t(y) * size_t(lumaWide) + size_t(x)];
                    // If no luma block lies under the block (n is 0), lambda stays unscaled.
                    lambda *= n ? sum / float(n) : 1.0f;
                }
                float samples[64], dct[64];
                blockOf(strip.data(), paddedWidth, bx, samples);
                forwardDct(samples, dct);
                // The rate data comes from the component's coding table, which is not always
                // out.table.
                quantiseBlock(dct, steps[out.table], lambda,
                              &tables.rate[image.codingTable(int(c))], out.block(bx, by));
            }
        }
    }
    return image;
}

// All blocks are quantised before anything is written. largest is passed on so that
// writeCoefficients can bound the stream it writes.
std::optional<std::vector<uint8_t>> encodePlanes(const std::vector<const Bitmap*>& planes,
                                                 const PlaneEncodeSetting& setting,
                                                 JpegError& error,
                                                 const std::vector<const RowProgress*>& ready)
{
    const auto image = quantisePlanes(planes, setting, error, ready);
    if (!image)
        return std::nullopt;
    // One sequential scan is smaller for few fitted photos, by little: not worth another
    // write of every photo.
    return writeCoefficients(*image,
                             setting.progressive ? ScanScript::Searched : ScanScript::Baseline,
                             error, setting.largest);
}

} // namespace brelin
