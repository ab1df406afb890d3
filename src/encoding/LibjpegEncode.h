// SPDX-License-Identifier: GPL-3.0-or-later
// Pixels written as a JPEG by libjpeg's own transform and quantiser: RGB or grey bitmaps
// (the gain map's images), and planes as Brelin encoded them before it quantised itself,
// kept for the comparison in the benchmarks.
#pragma once

#include "encoding/JpegError.h"
#include "scaling/Bitmap.h"
#include "scaling/RowProgress.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace brelin {

// Encodes RGBA, RGB or grey pixels at compression factor q: quality round(100·q) kept
// within 1..100, optimised Huffman tables, 4:2:0 for colour.
// `resampled` says that the pixels no longer sit on the source's blocks, which chooses the
// luma table (chooseEncoding).
std::optional<std::vector<uint8_t>> encodeJpeg(const Bitmap& pixels, float q, bool grey,
                                               JpegError& error, bool resampled = true);

// Planes as encodeJpegPlanes (PlanesToJpeg) takes them, through libjpeg, baseline.
std::optional<std::vector<uint8_t>>
encodeJpegPlanesWithLibjpeg(const std::vector<const Bitmap*>& planes, float q, JpegError& error,
                            const std::vector<const RowProgress*>& ready = {},
                            bool resampled = true);

} // namespace brelin
