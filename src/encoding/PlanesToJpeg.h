// SPDX-License-Identifier: GPL-3.0-or-later
// Planes written as a JPEG by Brelin's own encoder: one grey plane, or Y, Cb and Cr with
// the chroma at half width and height; and RGB or grey bitmaps through those planes.
#pragma once

#include "encoding/JpegError.h"
#include "scaling/Bitmap.h"
#include "scaling/RowProgress.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace brelin {

// The quality that a compression factor stands for: round(100·q) within 1..100.
int qualityFor(float q);

// The chroma plane size of a 4:2:0 image of `luma` samples on a side.
inline int chromaSize(int luma)
{
    return (luma + 1) / 2;
}

// Encodes one grey plane, or Y, Cb and Cr with the chroma planes at half width and height
// (chromaSize) or, with `fullChroma`, at the luma's size, at compression factor q,
// `resampled` as encodeJpeg has it, with Brelin's own quantiser; progressive scans where
// they are smaller, unless not `progressive`. With `ready`, each plane is still being made:
// its rows are encoded as they are announced there. `largest` as PlaneEncodeSetting has it.
std::optional<std::vector<uint8_t>>
encodeJpegPlanes(const std::vector<const Bitmap*>& planes, float q, JpegError& error,
                 const std::vector<const RowProgress*>& ready = {}, bool resampled = true,
                 bool progressive = true, size_t largest = 0, bool fullChroma = false);

// An RGB (3 or 4 channels) or grey bitmap encoded as encodeJpegPlanes encodes planes, after
// libjpeg's colour conversion and chroma halving (none with `fullChroma`); `grey` writes Y
// only, as encodeJpeg does.
std::optional<std::vector<uint8_t>> encodeJpegBitmap(const Bitmap& pixels, float q, bool grey,
                                                     JpegError& error, bool resampled = true,
                                                     bool progressive = true, size_t largest = 0,
                                                     bool fullChroma = false);

} // namespace brelin
