// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/RecursiveGaussian.h"

#ifdef BRELIN_GAUSSIAN_LANES
#include "look/GaussianLanes.h"
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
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
        const float in[4] = {float(n2), float(-d1 * n2), float(d2 * n2 - n2),
                             float(-d2 * d1 * n2 + 2.0 * d1 * n2)};
        const float last[4] = {float(-d1), float(d2 - 1.0), float(-d2 * d1 + 2.0 * d1),
                               float(d2 * d2 - 3.0 * d2 + 1.0)};
        const float before[4] = {-1.0f, float(d1), float(-d2 + 1.0), float(d2 * d1 - 2.0 * d1)};
        std::copy_n(in, 4, g.blockIn[k]);
        std::copy_n(last, 4, g.blockLast[k]);
        std::copy_n(before, 4, g.blockBefore[k]);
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

} // namespace

const RecursiveGaussian& lookGaussian()
{
    static const RecursiveGaussian g = make(1.5);
    return g;
}

namespace {

std::atomic<bool> lanesWanted{true};

bool lanes()
{
#ifdef BRELIN_GAUSSIAN_LANES
    return lanesWanted.load(std::memory_order_relaxed) && gaussianLanesAvailable();
#else
    return false;
#endif
}

// Columns [from, width) of the steps, one sample at a time.
void blurAcrossPlain(const AcrossStep* steps, int count, float* state, int width, int from = 0)
{
    const RecursiveGaussian& g = lookGaussian();
    const size_t w = size_t(width);
    for (int i = 0; i < count; ++i) {
        const AcrossStep& s = steps[i];
        for (size_t x = size_t(from); x < w; ++x) {
            // A row beyond the plane adds nothing, not even a zero.
            const float sum = s.far && s.near ? s.far[x] + s.near[x]
                              : s.far         ? s.far[x]
                              : s.near        ? s.near[x]
                                              : 0.0f;
            float o[3];
            for (size_t k = 0; k < 3; ++k) {
                float& last = state[k * w + x];
                float& before = state[(k + 3) * w + x];
                o[k] = stepAcross(g, k, sum, last, before);
                before = last;
                last = o[k];
            }
            if (s.out)
                s.out[x] = total(o[0], o[1], o[2]);
        }
    }
}

} // namespace

void blurMomentsAlongRows(const float* const* a, const float* const* b, int count, int width,
                          float* const* const* out)
{
#ifdef BRELIN_GAUSSIAN_LANES
    if (lanes()) {
        thread_local std::vector<float> scratch;
        scratch.resize(size_t(kGaussianLanesRows) * size_t(width));
        blurMomentsAlongLanes(a, b, count, width, out, scratch.data());
        return;
    }
#endif
    thread_local std::vector<float> product;
    product.resize(size_t(width));
    for (int j = 0; j < count; ++j) {
        for (int q = 0; q < kMoments; ++q) {
            const float* in = q == MeanA ? a[j] : b[j];
            if (q >= SquaresA) {
                const float* x = q == SquaresB ? b[j] : a[j];
                const float* y = q == SquaresA ? a[j] : b[j];
                for (int i = 0; i < width; ++i)
                    product[size_t(i)] = x[i] * y[i];
                in = product.data();
            }
            blurLinePlain(in, width, out[q][j]);
        }
    }
}

void blurAcrossSteps(const AcrossStep* steps, int count, float* state, int width)
{
#ifdef BRELIN_GAUSSIAN_LANES
    if (lanes()) {
        blurAcrossPlain(steps, count, state, width, blurAcrossLanes(steps, count, state, width));
        return;
    }
#endif
    blurAcrossPlain(steps, count, state, width);
}

void setBlurLanes(bool on)
{
    lanesWanted = on;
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
