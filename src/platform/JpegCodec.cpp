// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/JpegCodec.h"
#include "encoding/JpegCommon.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace brelin {
namespace {

// The decompression steps that may jump; kept apart from every C++ object.
struct DecodeJob
{
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    std::span<const uint8_t> bytes;
    int shrink;
    bool fastUpsampling;
    bool headerOnly;
    JpegInfo info;
    bool adobe;
    int outW, outH, outC;
    J_COLOR_SPACE outSpace;
    uint8_t* pixels; // caller's buffer, outW × outH × outC
};

// The setjmp must stay in this frame while libjpeg runs; a libjpeg error jumps back to it, the
// object is destroyed and false returned. Unless headerOnly is set, the object stays open for
// runDecode.
bool runHeader(DecodeJob& job)
{
    if (setjmp(job.err.jump)) {
        jpeg_destroy_decompress(&job.cinfo);
        return false;
    }
    openDecompress(job.cinfo, job.err, job.bytes);
    job.info.width = int(job.cinfo.image_width);
    job.info.height = int(job.cinfo.image_height);
    job.info.components = job.cinfo.num_components;
    job.info.grey = job.cinfo.jpeg_color_space == JCS_GRAYSCALE;
    job.info.ycc = job.cinfo.jpeg_color_space == JCS_YCbCr && job.cinfo.num_components == 3;
    job.adobe = job.cinfo.saw_Adobe_marker;
    if (job.headerOnly) {
        jpeg_destroy_decompress(&job.cinfo);
        return true;
    }
    job.cinfo.scale_num = 1;
    job.cinfo.scale_denom = unsigned(job.shrink);
    const J_COLOR_SPACE in = job.cinfo.jpeg_color_space;
    // Grey stays grey, CMYK and YCCK both come out as CMYK to be converted below, and every other
    // space is asked for as RGB.
    job.outSpace = in == JCS_GRAYSCALE                  ? JCS_GRAYSCALE
                   : (in == JCS_CMYK || in == JCS_YCCK) ? JCS_CMYK
                                                        : JCS_RGB;
    job.cinfo.out_color_space = job.outSpace;
    job.cinfo.dct_method = JDCT_ISLOW;
    // Reduced images are resampled afterwards, which hides the plainer chroma
    // upsampling; at full size the smooth one is kept.
    job.cinfo.do_fancy_upsampling = job.fastUpsampling ? FALSE : TRUE;
    // The output size is the scaled size rounded up, e.g. 1001 wide with a shrink of 8 gives 126.
    jpeg_calc_output_dimensions(&job.cinfo);
    job.outW = int(job.cinfo.output_width);
    job.outH = int(job.cinfo.output_height);
    job.outC = job.cinfo.output_components;
    return true;
}

// Runs only after runHeader without headerOnly; the decompression object is destroyed on success
// and on failure alike.
bool runDecode(DecodeJob& job)
{
    if (setjmp(job.err.jump)) {
        jpeg_destroy_decompress(&job.cinfo);
        return false;
    }
    jpeg_start_decompress(&job.cinfo);
    const size_t stride = size_t(job.outW) * size_t(job.outC);
    // Scanlines go one at a time into their own row of the caller's buffer, rows packed outW ×
    // outC bytes apart.
    while (job.cinfo.output_scanline < job.cinfo.output_height) {
        JSAMPROW row = job.pixels + size_t(job.cinfo.output_scanline) * stride;
        jpeg_read_scanlines(&job.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&job.cinfo);
    jpeg_destroy_decompress(&job.cinfo);
    return true;
}

// CMYK as libjpeg gives it to RGB. Adobe writes it inverted (255 is no ink).
void cmykToRgb(const uint8_t* cmyk, size_t pixels, bool inverted, uint8_t* rgb)
{
    for (size_t i = 0; i < pixels; ++i) {
        // Each colour is scaled by k / 255, rounded: for ink values already inverted, c = 255 and
        // k = 128 give (32640 + 127) / 255 = 128; plain values are inverted first, so no ink reads
        // 255.
        int c = cmyk[4 * i], m = cmyk[4 * i + 1], y = cmyk[4 * i + 2], k = cmyk[4 * i + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        rgb[3 * i] = uint8_t((c * k + 127) / 255);
        rgb[3 * i + 1] = uint8_t((m * k + 127) / 255);
        rgb[3 * i + 2] = uint8_t((y * k + 127) / 255);
    }
}

} // namespace

std::optional<JpegInfo> readJpegInfo(std::span<const uint8_t> jpeg, JpegError& error)
{
    // Value-initialising the job zeroes the libjpeg structures before the header is read.
    DecodeJob job{};
    job.bytes = jpeg;
    job.shrink = 1;
    job.headerOnly = true;
    if (!runHeader(job)) {
        job.err.fillIn(error);
        return std::nullopt;
    }
    return job.info;
}

std::optional<DecodedJpeg> decodeJpeg(std::span<const uint8_t> jpeg, int shrink, JpegError& error,
                                      bool fastUpsampling)
{
    // Any other divisor falls back to a full-size decode without an error.
    if (shrink != 1 && shrink != 2 && shrink != 4 && shrink != 8)
        shrink = 1;
    DecodeJob job{};
    job.bytes = jpeg;
    job.shrink = shrink;
    job.fastUpsampling = fastUpsampling;
    if (!runHeader(job)) {
        job.err.fillIn(error);
        return std::nullopt;
    }
    // Sized for the output components, so a CMYK image takes four bytes per pixel here before
    // conversion.
    PixelBuffer raw(size_t(job.outW) * size_t(job.outH) * size_t(job.outC)); // written whole
    job.pixels = raw.data();
    if (!runDecode(job)) {
        job.err.fillIn(error);
        return std::nullopt;
    }
    DecodedJpeg out;
    out.info = job.info;
    out.shrink = shrink;
    // CMYK goes into a new three-channel bitmap, taken as inverted when the Adobe marker was seen;
    // otherwise the decoded buffer is moved in unchanged.
    if (job.outSpace == JCS_CMYK) {
        out.bitmap = Bitmap(job.outW, job.outH, 3);
        cmykToRgb(raw.data(), size_t(job.outW) * size_t(job.outH), job.adobe,
                  out.bitmap.pixels.data());
    } else {
        out.bitmap.width = job.outW;
        out.bitmap.height = job.outH;
        out.bitmap.channels = job.outC;
        out.bitmap.pixels = std::move(raw);
    }
    return out;
}

} // namespace brelin
