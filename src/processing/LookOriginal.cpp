// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/LookOriginal.h"

#include "platform/ByteSpan.h"
#include "platform/ExifOrientation.h"
#include "platform/JpegCodec.h"
#include "processing/JpegReencoder.h"
#include "scaling/BRLanczosScaleTransform.h"
#include "scaling/Orientation.h"

namespace brelin {

int originalShrink(QSize full, QSize size)
{
    for (int d : {8, 4, 2})
        if ((full.width() + d - 1) / d >= 2 * size.width() &&
            (full.height() + d - 1) / d >= 2 * size.height())
            return d;
    return 1;
}

std::optional<Bitmap> decodedUpright(std::span<const uint8_t> jpeg, int shrink)
{
    JpegError error;
    auto decoded = decodeJpeg(jpeg, shrink, error);
    if (!decoded)
        return std::nullopt;
    const int orientation = jpegOrientation(jpeg);
    if (orientation == 1)
        return std::move(decoded->bitmap);
    return turnUpright(decoded->bitmap, orientation);
}

std::optional<Bitmap> placedAsARun(const Bitmap& decoded, QSize full, QSize size, double factor)
{
    if (decoded.width == size.width() && decoded.height == size.height())
        return decoded;
    // A run's kernel takes the factor on the whole photo over the pixels at hand; a side
    // of 3072 fitted by 0.4706 gives 1445 whole rows of 1445.6, not 1445 stretched over
    // the 3072, which would move the bottom rows by half a pixel and cost a sharp photo
    // tens of points.
    const double fx =
        factor > 0 ? factor * full.width() / decoded.width : double(size.width()) / decoded.width;
    const double fy = factor > 0 ? factor * full.height() / decoded.height
                                 : double(size.height()) / decoded.height;
    return BRLanczosScaleTransform::resize(decoded, size.width(), size.height(), fx, fy);
}

std::optional<Bitmap> originalAtSize(std::span<const uint8_t> jpeg, QSize size, double factor)
{
    JpegError error;
    const auto info = readJpegInfo(jpeg, error);
    if (!info || size.isEmpty())
        return std::nullopt;
    QSize full(info->width, info->height);
    if (swapsSides(jpegOrientation(jpeg)))
        full.transpose();
    auto upright = decodedUpright(jpeg, originalShrink(full, size));
    if (!upright)
        return std::nullopt;
    return placedAsARun(*upright, full, size, factor);
}

QSize plannedResultSize(const JpegReencoder& encoder, bool recompress)
{
    const GainMapJob job = encoder.gainMapJob(1.0f);
    QSize size =
        recompress ? QSize(job.width, job.height) : QSize(job.sourceWidth, job.sourceHeight);
    if (swapsSides(jpegOrientation(bytesOf(encoder.sourceBytes()))))
        size.transpose();
    return size.isEmpty() ? QSize() : size;
}

double plannedFactor(const JpegReencoder& encoder, bool recompress)
{
    return recompress ? encoder.scaleFactor() : 1.0;
}

} // namespace brelin
