// SPDX-License-Identifier: GPL-3.0-or-later
// The metric as its description reads, whole planes in double precision: the plain
// reference that the row-by-row, half-float meter is checked against.
#pragma once

#include "scaling/Bitmap.h"

#include <optional>

std::optional<double> plainLookScore(const Bitmap& original, const Bitmap& candidate);
