// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/DifferenceImage.h"

#include <algorithm>

namespace {

// The map's values where the heat starts and where it is full. Below about a quarter a
// pixel's error does not show (results at a look of 90 stay under it nearly everywhere);
// past two it is plain to see (a typical pixel at a look of 20).
constexpr float kVisible = 0.25f;
constexpr float kPlain = 2.25f;
// The heat never quite hides the photo under it, so that one sees where it is.
constexpr float kMostHeat = 0.85f;

} // namespace

QImage differenceImage(const Bitmap& original, const LookPlane<float>& differences)
{
    if (original.width != differences.width || original.height != differences.height ||
        original.empty() || original.ringRows)
        return {};
    QImage out(original.width, original.height, QImage::Format_RGB888);
    const int channels = original.channels;
    for (int y = 0; y < original.height; ++y) {
        const uint8_t* in = original.row(y);
        const float* heat = differences.row(y);
        uchar* line = out.scanLine(y);
        for (int x = 0; x < original.width; ++x) {
            const uint8_t* p = in + size_t(x) * size_t(channels);
            const float luma =
                channels >= 3 ? 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2] : float(p[0]);
            // Dimmed, so that the heat stands out on bright skies too.
            const float grey = 32.0f + 0.5f * luma;
            const float t = std::clamp((heat[x] - kVisible) / (kPlain - kVisible), 0.0f, 1.0f);
            const float a = t * kMostHeat;
            // From yellow (255, 230, 0) where a difference begins to red (230, 0, 0).
            const float r = 255.0f - 25.0f * t;
            const float g = 230.0f * (1.0f - t);
            line[3 * x] = uchar(grey + a * (r - grey) + 0.5f);
            line[3 * x + 1] = uchar(grey + a * (g - grey) + 0.5f);
            line[3 * x + 2] = uchar(grey + a * (0.0f - grey) + 0.5f);
        }
    }
    return out;
}
