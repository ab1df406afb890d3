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

std::optional<Bitmap> originalAtSize(std::span<const uint8_t> jpeg, QSize size)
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
    if (upright->width == size.width() && upright->height == size.height())
        return upright;
    return BRLanczosScaleTransform::resize(*upright, size.width(), size.height(),
                                           double(size.width()) / upright->width,
                                           double(size.height()) / upright->height);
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

} // namespace brelin
