// SPDX-License-Identifier: GPL-3.0-or-later
// SSIMULACRA 2.1's score from the error norms of each scale: their weighted sum, mapped to
// a scale on which 100 is identical, 90 visually lossless, 80 no difference side by side
// at 1:1, 70 high quality and 50 medium.
#pragma once

#include "look/ScaleErrors.h"

#include <vector>

// `scales` from the finest down; fewer than six where the image is small (the weights are
// then taken in order, as the metric's authors take them). No scale at all scores 100.
double lookScore(const std::vector<ScaleErrors>& scales);

// The score's total weight of one kind of error (0 SSIM, 1 artefacts, 2 lost detail) of one
// channel (0 X, 1 Y, 2 B−Y), over its six scales and both norms.
double lookErrorWeight(int channel, int kind);
