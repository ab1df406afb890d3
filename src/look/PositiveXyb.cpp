// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/PositiveXyb.h"

#include "look/Vectorise.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace {

// The opsin absorbance mixtures and their bias (JPEG XL's XYB; the figures are those of
// libjxl, BSD-3-Clause).
constexpr float kMix[3][3] = {
    {0.30f, 0.622f, 0.078f},
    {0.23f, 0.692f, 0.078f},
    {0.24342268924547819f, 0.20476744424496821f, 0.55180986650955360f},
};
constexpr float kBias = 0.0037930732552754493f;

// A float's cube root for v > 0: its reciprocal guessed from the exponent's bits, made
// exact to float by three Newton steps, which need no division, then v · r². Written
// without library calls so that the loop vectorises and gives the same bits in every
// build.
inline float cubeRoot(float v)
{
    const int32_t bits = std::bit_cast<int32_t>(v);
    float r = std::bit_cast<float>(0x548C2B4B - bits / 3);
    const float third = v * (1.0f / 3.0f);
    r = r * ((4.0f / 3.0f) - third * (r * r * r));
    r = r * ((4.0f / 3.0f) - third * (r * r * r));
    r = r * ((4.0f / 3.0f) - third * (r * r * r));
    return v * (r * r);
}

// Linear light lies in 0 to 1 and the mixtures' weights are positive, so every mixture is
// at least kBias: the cube root's argument is always positive, with no clamp to take.
constexpr float kBiasRoot = 0.15595420054f; // cbrt(kBias)

// The three values of n pixels.
inline void toPositiveXyb(const float* __restrict r, const float* __restrict g,
                          const float* __restrict b, float* __restrict x, float* __restrict y,
                          float* __restrict bMinusY, int n)
{
    for (int i = 0; i < n; ++i) {
        const float l =
            cubeRoot(kMix[0][0] * r[i] + kMix[0][1] * g[i] + kMix[0][2] * b[i] + kBias) - kBiasRoot;
        const float m =
            cubeRoot(kMix[1][0] * r[i] + kMix[1][1] * g[i] + kMix[1][2] * b[i] + kBias) - kBiasRoot;
        const float s =
            cubeRoot(kMix[2][0] * r[i] + kMix[2][1] * g[i] + kMix[2][2] * b[i] + kBias) - kBiasRoot;
        const float yy = 0.5f * (l + m);
        x[i] = 0.5f * (l - m) * 14.0f + 0.42f;
        y[i] = yy + 0.01f;
        bMinusY[i] = (s - yy) + 0.55f;
    }
}

} // namespace

BRELIN_LOOK_CLONES void linearToPositiveXyb(const float* r, const float* g, const float* b,
                                            float* x, float* y, float* bMinusY, int n)
{
    toPositiveXyb(r, g, b, x, y, bMinusY, n);
}
