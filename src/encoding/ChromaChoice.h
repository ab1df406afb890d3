// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a resampled colour photo is written with its chroma at full resolution (4:4:4)
// rather than halved both ways (4:2:0): halved chroma takes fewer bytes for the same look
// until the look is high enough that its loss of colour detail is what remains to be seen.
#pragma once

namespace brelin {

// The rule for a fixed Quality (1…100).
bool fullChromaFor(int quality);

} // namespace brelin
