// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoding/ChromaChoice.h"

namespace brelin {

bool fullChromaFor(int quality)
{
    return quality >= 101;
}

} // namespace brelin
