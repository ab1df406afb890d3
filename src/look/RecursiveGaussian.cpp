// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/RecursiveGaussian.h"

#include "look/Vectorise.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace {

// The paper's equations 33 to 57 for σ: three cosines of frequencies kπ / 2N, k = 1, 3, 5,
// whose amplitudes β make the response a unit-sum Gaussian of variance σ²; each is a
// second-order recursion fed by the inputs N + 1 behind and N − 1 ahead.
RecursiveGaussian make(double sigma)
{
    const double radius = std::round(3.2795 * sigma + 0.2546);
    const double step = std::numbers::pi / (2.0 * radius);
    const double omega[3] = {step, 3.0 * step, 5.0 * step};
    const double p[3] = {1.0 / std::tan(0.5 * omega[0]), -1.0 / std::tan(0.5 * omega[1]),
                         1.0 / std::tan(0.5 * omega[2])};
    const double r[3] = {p[0] * p[0] / std::sin(omega[0]), -p[1] * p[1] / std::sin(omega[1]),
                         p[2] * p[2] / std::sin(omega[2])};
    double rho[3];
    for (int i = 0; i < 3; ++i)
        rho[i] = std::exp(-0.5 * sigma * sigma * omega[i] * omega[i]) / radius;
    const double d13 = p[0] * r[1] - r[0] * p[1];
    const double d35 = p[1] * r[2] - r[1] * p[2];
    const double d51 = p[2] * r[0] - r[2] * p[0];
    const double zeta15 = d35 / d13;
    const double zeta35 = d51 / d13;
    // β solves A β = γ (equations 53 to 56), here by Cramer's rule.
    const double a[3][3] = {{p[0], p[1], p[2]}, {r[0], r[1], r[2]}, {zeta15, zeta35, 1.0}};
    const double gamma[3] = {1.0, radius * radius - sigma * sigma,
                             zeta15 * rho[0] + zeta35 * rho[1] + rho[2]};
    auto det = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double whole = det(a);
    RecursiveGaussian g;
    for (size_t k = 0; k < 3; ++k) {
        double m[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = j == int(k) ? gamma[i] : a[i][j];
        const double beta = det(m) / whole;
        // Equation 35: y[n] = n₂ (x[n − N − 1] + x[n + N − 1]) − d₁ y[n − 1] − y[n − 2].
        const double n2 = -beta * std::cos(omega[k] * (radius + 1.0));
        const double d1 = -2.0 * std::cos(omega[k]);
        const double d2 = d1 * d1;
        g.inWeight[k] = float(n2);
        g.previousWeight[k] = float(d1);
        // The recursion written out for four outputs in terms of the two before them.
        g.blockIn[k] = {float(n2), float(-d1 * n2), float(d2 * n2 - n2),
                        float(-d2 * d1 * n2 + 2.0 * d1 * n2)};
        g.blockLast[k] = {float(-d1), float(d2 - 1.0), float(-d2 * d1 + 2.0 * d1),
                          float(d2 * d2 - 3.0 * d2 + 1.0)};
        g.blockBefore[k] = {-1.0f, float(d1), float(-d2 + 1.0), float(d2 * d1 - 2.0 * d1)};
    }
    return g;
}

// The sum of the three cosines' outputs, in the metric's authors' order.
inline float total(float a, float b, float c)
{
    return a + (b + c);
}

// One step of one cosine along a row, as the first and last outputs take it.
inline float stepAlong(const RecursiveGaussian& g, size_t k, float sum, float last, float before)
{
    float out = sum * g.blockIn[k][0];
    out = std::fma(g.blockBefore[k][0], before, out);
    return std::fma(g.blockLast[k][0], last, out);
}

// Four outputs j = 0 to 3 of one cosine along a row from the sums s of their inputs.
inline void blockAlong(const RecursiveGaussian& g, size_t k, const float s[4], float& last,
                       float& before, float out[4])
{
    for (size_t j = 0; j < 4; ++j) {
        float o = s[0] * g.blockIn[k][j];
        for (size_t m = 1; m <= j; ++m)
            o = std::fma(g.blockIn[k][j - m], s[m], o);
        o = std::fma(g.blockBefore[k][j], before, o);
        out[j] = std::fma(g.blockLast[k][j], last, o);
    }
    before = out[2];
    last = out[3];
}

// One step across rows: y = n₂ · sum − (d₁ y[n − 1] + y[n − 2]), each part rounded once.
inline float stepAcross(const RecursiveGaussian& g, size_t k, float sum, float last, float before)
{
    return std::fma(g.inWeight[k], sum, -std::fma(g.previousWeight[k], last, before));
}

// The outputs taken one at a time at a row's start: those whose inputs may lie before it,
// and as many more as make the rest start on a multiple of four.
constexpr int kFirstBlock = 8;

// One row along itself; the plain reference and the shape of the lanes' loop below.
void blurLinePlain(const float* in, int width, float* out)
{
    const RecursiveGaussian& g = lookGaussian();
    float last[3] = {}, before[3] = {};
    auto sumAt = [&](int n) {
        const int far = n - kGaussRadius - 1;
        const int near = n + kGaussRadius - 1;
        return (far >= 0 ? in[far] : 0.0f) + (near < width ? in[near] : 0.0f);
    };
    auto single = [&](int n) {
        const float sum = sumAt(n);
        float o[3];
        for (size_t k = 0; k < 3; ++k) {
            o[k] = stepAlong(g, k, sum, last[k], before[k]);
            before[k] = last[k];
            last[k] = o[k];
        }
        if (n >= 0)
            out[n] = total(o[0], o[1], o[2]);
    };
    int n = -kGaussRadius + 1;
    for (; n < std::min(kFirstBlock, width); ++n)
        single(n);
    for (; n < width - kGaussRadius + 1 - 3; n += 4) {
        const float s[4] = {sumAt(n), sumAt(n + 1), sumAt(n + 2), sumAt(n + 3)};
        float o[3][4];
        for (size_t k = 0; k < 3; ++k)
            blockAlong(g, k, s, last[k], before[k], o[k]);
        for (int j = 0; j < 4; ++j)
            out[n + j] = total(o[0][j], o[1][j], o[2][j]);
    }
    for (; n < width; ++n)
        single(n);
}

constexpr int kLanes = 8;

// Eight rows side by side, x major: the same operations as blurLinePlain in each lane.
BRELIN_LOOK_CLONES void blurLanes(const float* in, float* out, int width)
{
    const RecursiveGaussian& g = lookGaussian();
    float last[3][kLanes] = {}, before[3][kLanes] = {};
    auto sumAt = [&](int n, int j) {
        const int far = n - kGaussRadius - 1;
        const int near = n + kGaussRadius - 1;
        return (far >= 0 ? in[far * kLanes + j] : 0.0f) +
               (near < width ? in[near * kLanes + j] : 0.0f);
    };
    auto single = [&](int n) {
        for (int j = 0; j < kLanes; ++j) {
            const float sum = sumAt(n, j);
            float o[3];
            for (size_t k = 0; k < 3; ++k) {
                o[k] = stepAlong(g, k, sum, last[k][j], before[k][j]);
                before[k][j] = last[k][j];
                last[k][j] = o[k];
            }
            if (n >= 0)
                out[n * kLanes + j] = total(o[0], o[1], o[2]);
        }
    };
    int n = -kGaussRadius + 1;
    for (; n < std::min(kFirstBlock, width); ++n)
        single(n);
    for (; n < width - kGaussRadius + 1 - 3; n += 4) {
        float s[4][kLanes];
        for (int m = 0; m < 4; ++m)
            for (int j = 0; j < kLanes; ++j)
                s[m][j] = in[(n + m - kGaussRadius - 1) * kLanes + j] +
                          in[(n + m + kGaussRadius - 1) * kLanes + j];
        float o[3][4][kLanes];
        for (size_t k = 0; k < 3; ++k) {
            for (size_t i = 0; i < 4; ++i) {
                for (int j = 0; j < kLanes; ++j) {
                    float v = s[0][j] * g.blockIn[k][i];
                    for (size_t m = 1; m <= i; ++m)
                        v = std::fma(g.blockIn[k][i - m], s[m][j], v);
                    v = std::fma(g.blockBefore[k][i], before[k][j], v);
                    o[k][i][j] = std::fma(g.blockLast[k][i], last[k][j], v);
                }
            }
            for (int j = 0; j < kLanes; ++j) {
                before[k][j] = o[k][2][j];
                last[k][j] = o[k][3][j];
            }
        }
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < kLanes; ++j)
                out[(n + i) * kLanes + j] = total(o[0][i][j], o[1][i][j], o[2][i][j]);
    }
    for (; n < width; ++n)
        single(n);
}

} // namespace

const RecursiveGaussian& lookGaussian()
{
    static const RecursiveGaussian g = make(1.5);
    return g;
}

void blurAlongRows(const float* const* in, float* const* out, int count, int width)
{
    // The rows go side by side, one per lane, so that the recursion along them runs for
    // eight rows at once.
    thread_local std::vector<float> lanes, blurred;
    lanes.assign(size_t(width) * kLanes, 0.0f);
    blurred.resize(size_t(width) * kLanes);
    for (int j = 0; j < count; ++j)
        for (int x = 0; x < width; ++x)
            lanes[size_t(x) * kLanes + size_t(j)] = in[j][x];
    blurLanes(lanes.data(), blurred.data(), width);
    for (int j = 0; j < count; ++j)
        for (int x = 0; x < width; ++x)
            out[j][x] = blurred[size_t(x) * kLanes + size_t(j)];
}

BRELIN_LOOK_CLONES void blurAcrossStep(const float* far, const float* near, float* state,
                                       float* out, int width)
{
    const RecursiveGaussian& g = lookGaussian();
    float* last[3] = {state, state + width, state + 2 * width};
    float* before[3] = {state + 3 * width, state + 4 * width, state + 5 * width};
    for (int x = 0; x < width; ++x) {
        // A row beyond the plane adds nothing, not even a zero.
        const float sum = far && near ? far[x] + near[x] : far ? far[x] : near ? near[x] : 0.0f;
        float o[3];
        for (size_t k = 0; k < 3; ++k) {
            o[k] = stepAcross(g, k, sum, last[k][x], before[k][x]);
            before[k][x] = last[k][x];
            last[k][x] = o[k];
        }
        if (out)
            out[x] = total(o[0], o[1], o[2]);
    }
}

void blurPlanePlain(const float* in, int width, int height, float* out)
{
    std::vector<float> along(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        blurLinePlain(in + size_t(y) * size_t(width), width,
                      along.data() + size_t(y) * size_t(width));
    const RecursiveGaussian& g = lookGaussian();
    for (int x = 0; x < width; ++x) {
        float last[3] = {}, before[3] = {};
        for (int n = -kGaussRadius + 1; n < height; ++n) {
            const int far = n - kGaussRadius - 1;
            const int near = n + kGaussRadius - 1;
            const float* column = along.data() + x;
            const float sum = far >= 0 && near < height ? column[size_t(far) * size_t(width)] +
                                                              column[size_t(near) * size_t(width)]
                              : far >= 0      ? column[size_t(far) * size_t(width)]
                              : near < height ? column[size_t(near) * size_t(width)]
                                              : 0.0f;
            float o[3];
            for (size_t k = 0; k < 3; ++k) {
                o[k] = stepAcross(g, k, sum, last[k], before[k]);
                before[k] = last[k];
                last[k] = o[k];
            }
            if (n >= 0)
                out[size_t(n) * size_t(width) + size_t(x)] = total(o[0], o[1], o[2]);
        }
    }
}
