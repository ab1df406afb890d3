// SPDX-License-Identifier: GPL-3.0-or-later
// The photo as the compare view sets it beside a result, and as automatic quality scores
// results against it: decoded to RGB with libjpeg's defaults (reduced in the DCT domain
// while that leaves twice the pixels Lanczos makes, as a run reduces it), turned upright,
// resized to the result's size with Lanczos in RGB; and a result as viewers show it.
#pragma once

#include "scaling/Bitmap.h"

#include <QSize>

#include <cstdint>
#include <optional>
#include <span>

namespace brelin {

class JpegReencoder;

// The DCT reduction for a photo of `full` pixels (upright) shown at `size`.
int originalShrink(QSize full, QSize size);

// Decoded with libjpeg's defaults (reduced by `shrink`), turned upright by the file's EXIF
// orientation.
std::optional<Bitmap> decodedUpright(std::span<const uint8_t> jpeg, int shrink);

// `decoded`, the photo of `full` pixels decoded upright (maybe reduced), resized to `size`
// with its pixels where a run scaling the photo by `factor` puts them: the kernel placed
// for the factor, not stretched to the size, whose last row or column the run cuts short.
// A factor of 0 stretches it to the size.
std::optional<Bitmap> placedAsARun(const Bitmap& decoded, QSize full, QSize size, double factor);

// The photo upright at `size`, decoded, reduced and resized as above.
std::optional<Bitmap> originalAtSize(std::span<const uint8_t> jpeg, QSize size, double factor);

// The result's size, upright, that the settings plan for a loaded photo; invalid when the
// plan has none.
QSize plannedResultSize(const JpegReencoder& encoder, bool recompress);
// The factor by which the settings scale a loaded photo; 1 where they keep its size.
double plannedFactor(const JpegReencoder& encoder, bool recompress);

} // namespace brelin
