// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding/LibjpegEncode.h"

#include "encoding/JpegCommon.h"
#include "encoding/PlanesToJpeg.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace brelin {
namespace {

// Everything runEncode changes lives in this struct, which is reached by reference, so values set
// before a longjmp are still valid after it. out and outSize are filled in by jpeg_mem_dest.
struct EncodeJob
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    const Bitmap* pixels;
    bool grey;
    int quality;
    bool resampled;
    unsigned char* out;
    unsigned long outSize;
    // This is the caller's buffer of one row of width bytes, for a grey row taken from a
    // multi-channel bitmap.
    std::vector<uint8_t>* greyRow;
};

bool runEncode(EncodeJob& job)
{
    job.cinfo.err = installErrors(job.err);
    // After a jump, the compressor is destroyed here. out may already hold a buffer from
    // jpeg_mem_dest, which the caller frees.
    if (setjmp(job.err.jump)) {
        jpeg_destroy_compress(&job.cinfo);
        return false;
    }
    jpeg_create_compress(&job.cinfo);
    jpeg_mem_dest(&job.cinfo, &job.out, &job.outSize);
    const Bitmap& b = *job.pixels;
    job.cinfo.image_width = JDIMENSION(b.width);
    job.cinfo.image_height = JDIMENSION(b.height);
    if (job.grey) {
        job.cinfo.input_components = 1;
        job.cinfo.in_color_space = JCS_GRAYSCALE;
    } else {
        job.cinfo.input_components = b.channels;
        // With four channels, libjpeg's RGBA input colour space leaves the fourth byte out of the
        // JPEG.
        job.cinfo.in_color_space = b.channels == 4 ? JCS_EXT_RGBA : JCS_RGB;
    }
    // jpeg_set_defaults picks the JPEG colour space from in_color_space, so that must be set
    // first.
    jpeg_set_defaults(&job.cinfo);
    chooseEncoding(job.cinfo, job.quality, job.resampled);
    jpeg_start_compress(&job.cinfo, TRUE);
    while (job.cinfo.next_scanline < job.cinfo.image_height) {
        const uint8_t* src = b.row(int(job.cinfo.next_scanline));
        JSAMPROW row;
        if (job.grey && b.channels != 1) {
            // Grey sources stay one component: their R, G and B are equal.
            uint8_t* g = job.greyRow->data();
            for (int x = 0; x < b.width; ++x)
                g[x] = src[size_t(x) * size_t(b.channels)];
            row = g;
        } else {
            // JSAMPROW is a non-const pointer type, so the bitmap's row is passed through a cast.
            row = const_cast<JSAMPROW>(src);
        }
        jpeg_write_scanlines(&job.cinfo, &row, 1);
    }
    jpeg_finish_compress(&job.cinfo);
    jpeg_destroy_compress(&job.cinfo);
    return true;
}

struct PlaneEncodeJob
{
    jpeg_compress_struct cinfo;
    ErrorManager err;
    int count;
    const Bitmap* planes[3];
    int quality;
    bool resampled;
    unsigned char* out;
    unsigned long outSize;
    uint8_t* scratch[3]; // caller's: blockRows[c] rows of stride[c] each
    size_t stride[3];
    int blockRows[3];
    const RowProgress* ready[3]; // when set, rows are encoded as they become ready
    bool stoppedShort;
};

// Rows [first, first + blockRows) of a plane into the scratch rows, the last column and
// row repeated into the padding of whole blocks.
void padRows(const Bitmap& plane, int first, int blockRows, uint8_t* scratch, size_t stride,
             JSAMPROW* pointers)
{
    // Rows past the plane's end repeat its last row. With height 13, first 8 and blockRows 8, rows
    // 8 to 12 are copied and row 12 repeats three times.
    for (int r = 0; r < blockRows; ++r) {
        const int y = std::min(first + r, plane.height - 1);
        uint8_t* dst = scratch + size_t(r) * stride;
        std::memcpy(dst, plane.row(y), size_t(plane.width));
        // The padding up to the stride repeats the last pixel. A width of 13 with a stride of 16
        // gets three copies.
        std::memset(dst + plane.width, plane.row(y)[plane.width - 1], stride - size_t(plane.width));
        pointers[r] = dst;
    }
}

bool runPlaneEncode(PlaneEncodeJob& job)
{
    job.cinfo.err = installErrors(job.err);
    if (setjmp(job.err.jump)) {
        jpeg_destroy_compress(&job.cinfo);
        return false;
    }
    jpeg_create_compress(&job.cinfo);
    jpeg_mem_dest(&job.cinfo, &job.out, &job.outSize);
    job.cinfo.image_width = JDIMENSION(job.planes[0]->width);
    job.cinfo.image_height = JDIMENSION(job.planes[0]->height);
    job.cinfo.input_components = job.count;
    job.cinfo.in_color_space = job.count == 1 ? JCS_GRAYSCALE : JCS_YCbCr;
    jpeg_set_defaults(&job.cinfo);
    // Matching the JPEG colour space to the input means libjpeg converts nothing, and the planes
    // go in as they are.
    jpeg_set_colorspace(&job.cinfo, job.count == 1 ? JCS_GRAYSCALE : JCS_YCbCr);
    if (job.count == 3) {
        // Luma at 2 × 2 against chroma at 1 × 1 gives 4:2:0, which matches halved chroma planes.
        job.cinfo.comp_info[0].h_samp_factor = job.cinfo.comp_info[0].v_samp_factor = 2;
        for (int c = 1; c < 3; ++c)
            job.cinfo.comp_info[c].h_samp_factor = job.cinfo.comp_info[c].v_samp_factor = 1;
    }
    chooseEncoding(job.cinfo, job.quality, job.resampled);
    // raw_data_in must be set before jpeg_start_compress. From then on, data goes in only through
    // jpeg_write_raw_data, one block row per component per call.
    job.cinfo.raw_data_in = TRUE;
    jpeg_start_compress(&job.cinfo, TRUE);
    // This is one row of MCUs: 16 image rows for 4:2:0, and 8 for a grey plane.
    const JDIMENSION lines = JDIMENSION(job.cinfo.max_v_samp_factor * DCTSIZE);
    JSAMPROW pointers[3][2 * DCTSIZE];
    for (JDIMENSION y = 0; y < job.cinfo.image_height; y += lines) {
        JSAMPARRAY planes[3];
        for (int c = 0; c < job.count; ++c) {
            // Luma advances 16 rows per MCU row and chroma advances 8. At y = 32, luma starts at
            // row 32 and chroma at row 16.
            const int first = int(y / lines) * job.blockRows[c];
            if (job.ready[c] &&
                !job.ready[c]->waitFor(std::min(first + job.blockRows[c], job.planes[c]->height))) {
                job.stoppedShort = true;
                jpeg_destroy_compress(&job.cinfo);
                return false;
            }
            padRows(*job.planes[c], first, job.blockRows[c], job.scratch[c], job.stride[c],
                    pointers[c]);
            planes[c] = pointers[c];
        }
        // Each call hands libjpeg exactly lines rows. padRows has already filled the last, partial
        // block row.
        jpeg_write_raw_data(&job.cinfo, planes, lines);
    }
    jpeg_finish_compress(&job.cinfo);
    jpeg_destroy_compress(&job.cinfo);
    return true;
}

} // namespace

std::optional<std::vector<uint8_t>> encodeJpeg(const Bitmap& pixels, float q, bool grey,
                                               JpegError& error, bool resampled)
{
    // Only grey, RGB and RGBA bitmaps are accepted.
    if (pixels.empty() || (pixels.channels != 1 && pixels.channels != 3 && pixels.channels != 4)) {
        error.set(JpegProblem::Other, "no pixels to encode");
        return std::nullopt;
    }
    std::vector<uint8_t> greyRow(size_t(pixels.width));
    EncodeJob job{};
    job.pixels = &pixels;
    // A one-channel bitmap is always encoded as grey, whatever grey says.
    job.grey = grey || pixels.channels == 1;
    job.quality = qualityFor(q);
    job.resampled = resampled;
    job.greyRow = &greyRow;
    if (!runEncode(job)) {
        job.err.fillIn(error);
        // On failure, any buffer jpeg_mem_dest allocated is freed here. free does nothing when out
        // is still null.
        free(job.out);
        return std::nullopt;
    }
    return takeBytes(job.out, job.outSize);
}

std::optional<std::vector<uint8_t>>
encodeJpegPlanesWithLibjpeg(const std::vector<const Bitmap*>& planes, float q, JpegError& error,
                            const std::vector<const RowProgress*>& ready, bool resampled)
{
    const size_t count = planes.size();
    if ((count != 1 && count != 3) || !planes[0] || planes[0]->empty()) {
        error.set(JpegProblem::Other, "no pixels to encode");
        return std::nullopt;
    }
    for (size_t c = 1; c < count; ++c) {
        if (!planes[c] || planes[c]->width != chromaSize(planes[0]->width) ||
            planes[c]->height != chromaSize(planes[0]->height)) {
            error.set(JpegProblem::Other, "the chroma planes do not fit the image");
            return std::nullopt;
        }
    }
    PlaneEncodeJob job{};
    job.count = int(count);
    job.quality = qualityFor(q);
    job.resampled = resampled;
    // The scratch rows are owned here, outside the frame that holds the setjmp, so they are freed
    // on every return, including after a jump.
    std::vector<PixelBuffer> scratch(count);
    for (size_t c = 0; c < count; ++c) {
        const Bitmap& p = *planes[c];
        if (p.channels != 1) {
            error.set(JpegProblem::Other, "a plane has more than one sample per pixel");
            return std::nullopt;
        }
        job.planes[c] = &p;
        job.ready[c] = c < ready.size() ? ready[c] : nullptr;
        // The stride rounds the width up to whole 8-pixel blocks: 13 becomes 16.
        job.stride[c] = (size_t(p.width) + DCTSIZE - 1) / DCTSIZE * DCTSIZE;
        // With three planes, luma is handed over two blocks tall (16 rows) per MCU row. Chroma,
        // and a lone grey plane, are handed over one block tall (8 rows).
        job.blockRows[c] = (count == 3 && c == 0 ? 2 : 1) * DCTSIZE;
        scratch[c].resize(job.stride[c] * size_t(job.blockRows[c]));
        job.scratch[c] = scratch[c].data();
    }
    if (!runPlaneEncode(job)) {
        // A producer that stopped leaves the error manager empty, so the reason is set here
        // instead.
        if (job.stoppedShort)
            error.set(JpegProblem::Other, "the pixels to encode did not all come");
        else
            job.err.fillIn(error);
        free(job.out);
        return std::nullopt;
    }
    return takeBytes(job.out, job.outSize);
}

} // namespace brelin
