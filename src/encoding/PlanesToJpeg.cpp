// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding/PlanesToJpeg.h"

#include "encoding/ColourPlanes.h"
#include "encoding/JpegCommon.h"
#include "encoding/PlaneEncoder.h"

#include <algorithm>
#include <cmath>

namespace brelin {

int qualityFor(float q)
{
    if (!std::isfinite(q))
        return q > 0 ? 100 : 1;
    return int(std::clamp(std::lround(double(q) * 100.0), 1L, 100L));
}

std::optional<std::vector<uint8_t>> encodeJpegPlanes(const std::vector<const Bitmap*>& planes,
                                                     float q, JpegError& error,
                                                     const std::vector<const RowProgress*>& ready,
                                                     bool resampled, bool progressive,
                                                     size_t largest, bool fullChroma)
{
    PlaneEncodeSetting setting;
    setting.fullChroma = fullChroma;
    setting.largest = largest;
    setting.quality = qualityFor(q);
    setting.resampled = resampled;
    setting.progressive = progressive;
    // At its own size a photo's blocks are the source's, quantised once already: dropping
    // coefficients there measured 6 % fewer bytes at the same SSIM but 16 % more at the same
    // butteraugli distance (four corpus photos, qualities 55 to 94), so it rounds as before.
    if (!resampled)
        setting.quantiser.lambda = setting.chromaQuantiser.lambda = 0;
    return encodePlanes(planes, setting, error, ready);
}

std::optional<std::vector<uint8_t>> encodeJpegBitmap(const Bitmap& pixels, float q, bool grey,
                                                     JpegError& error, bool resampled,
                                                     bool progressive, size_t largest,
                                                     bool fullChroma)
{
    if (pixels.empty() || (pixels.channels != 1 && pixels.channels != 3 && pixels.channels != 4)) {
        error.set(JpegProblem::Other, "no pixels to encode");
        return std::nullopt;
    }
    const std::vector<Bitmap> planes = colourPlanesOf(pixels, grey, fullChroma);
    std::vector<const Bitmap*> pointers;
    for (const Bitmap& p : planes)
        pointers.push_back(&p);
    return encodeJpegPlanes(pointers, q, error, {}, resampled, progressive, largest, fullChroma);
}

} // namespace brelin
