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

// A float's cube root for x >= 0: a guess from the exponent's bits, then three Newton
// steps, which reach float's precision; written without library calls so that the loop
// vectorises and gives the same bits in every build.
inline float cubeRoot(float v)
{
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    float t = std::bit_cast<float>(bits / 3 + 709958130u);
    for (int i = 0; i < 3; ++i)
        t = (2.0f * t + v / (t * t)) * (1.0f / 3.0f);
    return v > 0.0f ? t : 0.0f;
}

// One pixel; both loops below take it, so that they give the same bits.
inline void toPositiveXyb(float r, float g, float b, float& x, float& y, float& bMinusY)
{
    float m[3];
    for (int k = 0; k < 3; ++k) {
        const float mixed = kMix[k][0] * r + kMix[k][1] * g + kMix[k][2] * b + kBias;
        m[k] = cubeRoot(std::max(mixed, 0.0f)) - cubeRoot(kBias);
    }
    const float yy = 0.5f * (m[0] + m[1]);
    x = 0.5f * (m[0] - m[1]) * 14.0f + 0.42f;
    y = yy + 0.01f;
    bMinusY = (m[2] - yy) + 0.55f;
}

} // namespace

BRELIN_LOOK_CLONES void linearToPositiveXyb(const float* r, const float* g, const float* b,
                                            float* x, float* y, float* bMinusY, int n)
{
    for (int i = 0; i < n; ++i)
        toPositiveXyb(r[i], g[i], b[i], x[i], y[i], bMinusY[i]);
}

void linearToPositiveXybPlain(const float* r, const float* g, const float* b, float* x, float* y,
                              float* bMinusY, int n)
{
    for (int i = 0; i < n; ++i)
        toPositiveXyb(r[i], g[i], b[i], x[i], y[i], bMinusY[i]);
}
