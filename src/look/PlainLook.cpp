// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/PlainLook.h"

#include "look/Halving.h"
#include "look/LookMeter.h"
#include "look/LookPlane.h"
#include "look/LookScore.h"
#include "look/PositiveXyb.h"
#include "look/RecursiveGaussian.h"
#include "look/ScaleErrors.h"
#include "look/SrgbToLinear.h"

#include <algorithm>
#include <vector>

namespace {

// Converts every row of the sRGB image into three linear planes at full size; srgbRowToLinear
// handles 1, 3 or 4 channels.
LookPlanes<float> linearPlanes(const Bitmap& image)
{
    LookPlanes<float> planes(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        srgbRowToLinear(image.row(y), image.channels, image.width, planes.c[0].row(y),
                        planes.c[1].row(y), planes.c[2].row(y));
    return planes;
}

// Output row y halves input rows 2y and 2y + 1. On an odd height the last output row pairs the
// last input row with itself, so a height of 5 gives 3 rows, the third made from row 4 twice.
LookPlanes<float> halved(const LookPlanes<float>& in)
{
    LookPlanes<float> out(halvedSide(in.width()), halvedSide(in.height()));
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < out.height(); ++y)
            halveRows(in.c[c].row(2 * y), in.c[c].row(std::min(2 * y + 1, in.height() - 1)),
                      in.width(), out.c[c].row(y));
    return out;
}

LookPlanes<float> xybPlanes(const LookPlanes<float>& linear)
{
    LookPlanes<float> xyb(linear.width(), linear.height());
    // A LookPlane's rows lie back to back with no padding, so the whole plane converts as one run
    // of width × height pixels.
    const int n = linear.width() * linear.height();
    linearToPositiveXyb(linear.c[0].values.data(), linear.c[1].values.data(),
                        linear.c[2].values.data(), xyb.c[0].values.data(), xyb.c[1].values.data(),
                        xyb.c[2].values.data(), n);
    return xyb;
}

LookPlane<float> blurred(const LookPlane<float>& in)
{
    LookPlane<float> out(in.width, in.height);
    blurPlanePlain(in.values.data(), in.width, in.height, out.values.data());
    return out;
}

// Element-wise product over a's size; both planes must have the same shape.
LookPlane<float> product(const LookPlane<float>& a, const LookPlane<float>& b)
{
    LookPlane<float> out(a.width, a.height);
    for (size_t i = 0; i < out.values.size(); ++i)
        out.values[i] = a.values[i] * b.values[i];
    return out;
}

} // namespace

// Whole-plane scoring: it returns none for an empty original or a size mismatch. Below 8 pixels on
// a side the count is 0, so the empty list scores 100.
std::optional<double> plainLookScore(const Bitmap& original, const Bitmap& candidate)
{
    if (original.empty() || original.width != candidate.width ||
        original.height != candidate.height)
        return std::nullopt;
    LookPlanes<float> linear1 = linearPlanes(original);
    LookPlanes<float> linear2 = linearPlanes(candidate);
    std::vector<ScaleErrors> scales;
    const int count = lookScaleCount(original.width, original.height);
    for (int s = 0; s < count; ++s) {
        // Each coarser scale is halved from the previous linear planes, not from XYB, and
        // converted again after halving.
        if (s > 0) {
            linear1 = halved(linear1);
            linear2 = halved(linear2);
        }
        const LookPlanes<float> img1 = xybPlanes(linear1);
        const LookPlanes<float> img2 = xybPlanes(linear2);
        ScaleErrors errors;
        errors.pixels = double(img1.width()) * img1.height();
        for (int c = 0; c < 3; ++c) {
            // The five blurred moments per channel are the two means, the two blurred squares and
            // the blurred cross product, passed to ErrorRow in that order.
            const LookPlane<float> mu1 = blurred(img1.c[c]);
            const LookPlane<float> mu2 = blurred(img2.c[c]);
            const LookPlane<float> squares1 = blurred(product(img1.c[c], img1.c[c]));
            const LookPlane<float> squares2 = blurred(product(img2.c[c], img2.c[c]));
            const LookPlane<float> products = blurred(product(img1.c[c], img2.c[c]));
            for (int y = 0; y < img1.height(); ++y) {
                const ErrorRow row{img1.c[c].row(y), img2.c[c].row(y), mu1.row(y),     mu2.row(y),
                                   squares1.row(y),  squares2.row(y),  products.row(y)};
                addErrorRowPlain(row, img1.width(), errors.sums[size_t(c)]);
            }
        }
        // Scales are appended finest first, the order lookScore takes its weights in.
        scales.push_back(errors);
    }
    return lookScore(scales);
}
