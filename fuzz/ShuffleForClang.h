// SPDX-License-Identifier: GPL-3.0-or-later
// For clang builds of the look's blur (the fuzz targets): GCC's __builtin_shuffle, which
// clang lacks, lane by lane. Lane i of the result is lane mask[i] of the two vectors put
// end to end (first a, then b), the mask taken modulo twice their lanes, as GCC does. A
// statement expression, not a function: no 32-byte vector crosses a call.
#pragma once

#if defined(__clang__)
#define __builtin_shuffle(a, b, ...)                                                               \
    __extension__({                                                                                \
        const auto brelinFirst = (a);                                                              \
        const auto brelinSecond = (b);                                                             \
        const auto brelinMask = __VA_ARGS__;                                                       \
        constexpr int brelinLanes = int(sizeof(brelinFirst) / sizeof(brelinFirst[0]));             \
        auto brelinOut = brelinFirst;                                                              \
        for (int i = 0; i < brelinLanes; ++i) {                                                    \
            const int k = int(brelinMask[i]) & (2 * brelinLanes - 1);                              \
            brelinOut[i] = k < brelinLanes ? brelinFirst[k] : brelinSecond[k - brelinLanes];       \
        }                                                                                          \
        brelinOut;                                                                                 \
    })
#endif
