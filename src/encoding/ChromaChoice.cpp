// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding/ChromaChoice.h"

namespace brelin {

bool fullChromaFor(int quality)
{
    // Measured with bench/tune_encoder.py on the corpus's 40 photos fitted into 1920
    // pixels (qualities 88 to 100, each photo's bytes at the same SSIMULACRA 2 score): full
    // chroma took a median 0.80 of halved chroma's bytes at the look of halved chroma's
    // quality 100, 0.95 at 97's and 1.02 at 94's; and it reaches looks halved chroma never
    // does (up to 92 on photos where halved chroma stops at 71 to 87).
    return quality >= 97;
}

} // namespace brelin
