// SPDX-License-Identifier: GPL-3.0-or-later
// JPEG decoding over the libjpeg API (encoding/ writes). libjpeg never exits here: its errors
// come back as results with their kind and message, and a warning about the image data
// counts as an error.
#pragma once

#include "encoding/JpegError.h"
#include "scaling/Bitmap.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace brelin {

struct JpegInfo
{
    int width = 0;
    int height = 0;
    int components = 0; // 1 grey, 3 YCbCr or RGB, 4 CMYK or YCCK
    bool grey = false;
    bool ycc = false; // three components coded as YCbCr
};

struct DecodedJpeg
{
    Bitmap bitmap;  // grey (1 channel) or RGB (3), CMYK and YCCK converted to RGB
    JpegInfo info;  // the full-size header values
    int shrink = 1; // the bitmap is the image reduced by this divisor in the DCT domain
};

// The header alone; refuses images of more than kMaxPixels before any allocation.
std::optional<JpegInfo> readJpegInfo(std::span<const uint8_t> jpeg, JpegError& error);

// Decodes, reduced in the DCT domain by `shrink` (1, 2, 4 or 8). `fastUpsampling`
// takes the plainer chroma upsampling, for images that are resampled afterwards.
std::optional<DecodedJpeg> decodeJpeg(std::span<const uint8_t> jpeg, int shrink, JpegError& error,
                                      bool fastUpsampling = false);

} // namespace brelin
