// SPDX-License-Identifier: GPL-3.0-or-later
// The metric's inner loops are built twice, for x86-64-v3 (AVX2, FMA, F16C) and for any
// x86-64; the loader picks one. The look library is built without contracting multiplies
// and adds, and its fused multiply-adds are written out, so that both builds give the same
// bits and a photo gets the same score, and the same quality, on every machine.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) &&                             \
    !defined(__SANITIZE_ADDRESS__)
#define BRELIN_LOOK_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define BRELIN_LOOK_CLONES
#endif
