// SPDX-License-Identifier: GPL-3.0-or-later
// The metric's blur on x86-64 processors with AVX2 and FMA, which nearly every computer of
// the last ten years has: eight rows at once along them, eight columns at once across.
// The same operations as the plain path, in the same order, so that a photo gets the same
// score to the bit on any processor. Built with AVX2 enabled, and called only where
// gaussianLanesAvailable() says the processor has it.
#pragma once

#include "look/RecursiveGaussian.h"

bool gaussianLanesAvailable();

// blurMomentsAlongRows for `count` (1 to 8) rows; `scratch` holds kGaussianLanesRows rows
// of `width` floats.
void blurMomentsAlongLanes(const float* const* a, const float* const* b, int count, int width,
                           float* const* const* out, float* scratch);
// Two images and a moment in eight lanes, and two spare rows.
constexpr int kGaussianLanesRows = 3 * 8 + 2;

// blurAcrossSteps, eight columns at a time, for the columns of whole eights: returns how
// many it did; the rest are the caller's.
int blurAcrossLanes(const AcrossStep* steps, int count, float* state, int width);
