// SPDX-License-Identifier: GPL-3.0-or-later
// How much a candidate looks like its original, by SSIMULACRA 2.1 (100 identical, 90
// visually lossless, 80 no difference side by side at 1:1, 70 high quality, 50 medium).
// The original's side (its colour values at every scale) is made once and kept for every
// candidate; a candidate is scored walking down each scale a few rows at a time, so that
// scoring holds little beside the kept values (16 bytes per pixel of the original, its
// smaller scales included, and 4 for the candidate's smaller scales).
#pragma once

#include "look/LookPlane.h"
#include "scaling/Bitmap.h"

#include <optional>
#include <vector>

class LookMeter
{
public:
    // From the original at the candidates' size: 1 (grey), 3 (RGB) or 4 (RGBA, alpha
    // ignored) channels of sRGB code values, packed or padded rows.
    explicit LookMeter(const Bitmap& original);

    int width() const { return width_; }
    int height() const { return height_; }
    // False for an image under 8 pixels on a side, which the metric cannot measure.
    bool measurable() const { return !scales_.empty(); }

    // The candidate's score; none when its size differs from the original's or it holds
    // no pixels. An unmeasurable pair scores 100.
    // With `differences`, also where the candidate departs from the original, pixel by
    // pixel at full scale: the three errors of each channel there, each weighted by the
    // weight the score gives that kind of error over all its scales: 0 where nothing
    // differs, about 1 for a typical pixel of a result at a look of 60. Left empty when
    // the pair is unmeasurable.
    std::optional<double> score(const Bitmap& candidate,
                                LookPlane<float>* differences = nullptr) const;

    // The bytes the kept values take.
    size_t keptBytes() const;

private:
    int width_ = 0;
    int height_ = 0;
    // X, Y and B−Y at each scale. Their blurred means and squares would take another 24
    // bytes a pixel; they are made again for each candidate instead.
    std::vector<LookPlanes<float>> scales_;
};

// How many scales the metric computes for an image: a further one while the last is at
// least 8 pixels on both sides, at most six; 0 below 8.
int lookScaleCount(int width, int height);
