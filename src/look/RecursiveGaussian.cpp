// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/RecursiveGaussian.h"

#include "look/Vectorise.h"

#include <algorithm>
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
        const float* far = in + (n - kGaussRadius - 1) * kLanes;
        const float* near = in + (n + kGaussRadius - 1) * kLanes;
        float s0[kLanes], s1[kLanes], s2[kLanes], s3[kLanes];
        for (int j = 0; j < kLanes; ++j) {
            s0[j] = far[j] + near[j];
            s1[j] = far[kLanes + j] + near[kLanes + j];
            s2[j] = far[2 * kLanes + j] + near[2 * kLanes + j];
            s3[j] = far[3 * kLanes + j] + near[3 * kLanes + j];
        }
        float sum0[kLanes] = {}, sum1[kLanes] = {}, sum2[kLanes] = {}, sum3[kLanes] = {};
        for (size_t k = 0; k < 3; ++k) {
            const auto& w = g.blockIn[k];
            const auto& wb = g.blockBefore[k];
            const auto& wl = g.blockLast[k];
            float o0[kLanes], o1[kLanes], o2[kLanes], o3[kLanes];
            // Output i takes input i − m with weight w[m], m from i down to 0, then the
            // output before the block and the last one.
            for (int j = 0; j < kLanes; ++j) {
                o0[j] = s0[j] * w[0];
                o1[j] = s0[j] * w[1];
                o2[j] = s0[j] * w[2];
                o3[j] = s0[j] * w[3];
                o1[j] = std::fma(w[0], s1[j], o1[j]);
                o2[j] = std::fma(w[1], s1[j], o2[j]);
                o3[j] = std::fma(w[2], s1[j], o3[j]);
                o2[j] = std::fma(w[0], s2[j], o2[j]);
                o3[j] = std::fma(w[1], s2[j], o3[j]);
                o3[j] = std::fma(w[0], s3[j], o3[j]);
                const float b = before[k][j], l = last[k][j];
                o0[j] = std::fma(wl[0], l, std::fma(wb[0], b, o0[j]));
                o1[j] = std::fma(wl[1], l, std::fma(wb[1], b, o1[j]));
                o2[j] = std::fma(wl[2], l, std::fma(wb[2], b, o2[j]));
                o3[j] = std::fma(wl[3], l, std::fma(wb[3], b, o3[j]));
                before[k][j] = o2[j];
                last[k][j] = o3[j];
            }
            // total(a, b, c) = a + (b + c): the first cosine is added last.
            if (k == 0) {
                for (int j = 0; j < kLanes; ++j) {
                    sum0[j] = o0[j];
                    sum1[j] = o1[j];
                    sum2[j] = o2[j];
                    sum3[j] = o3[j];
                }
            } else if (k == 1) {
                for (int j = 0; j < kLanes; ++j) {
                    // Kept apart until the third cosine comes.
                    out[n * kLanes + j] = o0[j];
                    out[(n + 1) * kLanes + j] = o1[j];
                    out[(n + 2) * kLanes + j] = o2[j];
                    out[(n + 3) * kLanes + j] = o3[j];
                }
            } else {
                for (int j = 0; j < kLanes; ++j) {
                    out[n * kLanes + j] = sum0[j] + (out[n * kLanes + j] + o0[j]);
                    out[(n + 1) * kLanes + j] = sum1[j] + (out[(n + 1) * kLanes + j] + o1[j]);
                    out[(n + 2) * kLanes + j] = sum2[j] + (out[(n + 2) * kLanes + j] + o2[j]);
                    out[(n + 3) * kLanes + j] = sum3[j] + (out[(n + 3) * kLanes + j] + o3[j]);
                }
            }
        }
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

using Lane8 = float __attribute__((vector_size(32)));
using Mask8 = int __attribute__((vector_size(32)));

inline void load8(Lane8& v, const float* p)
{
    std::memcpy(&v, p, sizeof v);
}

// Eight rows' next eight samples to eight samples' eight rows, and back: the usual
// unpack, shuffle and swap of halves, in the compiler's vector types so that both builds
// take it.
BRELIN_LOOK_CLONES void transposeBlocks(float* const* rows, int width, float* lanes, bool toLanes)
{
    const int whole = width / kLanes * kLanes;
    for (int x = 0; x < whole; x += kLanes) {
        Lane8 r[kLanes];
        for (int j = 0; j < kLanes; ++j)
            load8(r[j], toLanes ? rows[j] + x : lanes + size_t(x + j) * kLanes);
        Lane8 t[kLanes], u[kLanes];
        for (int j = 0; j < kLanes; j += 2) {
            t[j] = __builtin_shuffle(r[j], r[j + 1], Mask8{0, 8, 1, 9, 4, 12, 5, 13});
            t[j + 1] = __builtin_shuffle(r[j], r[j + 1], Mask8{2, 10, 3, 11, 6, 14, 7, 15});
        }
        for (int j = 0; j < kLanes; j += 4)
            for (int h = 0; h < 2; ++h) {
                u[j + h] =
                    __builtin_shuffle(t[j + h], t[j + h + 2], Mask8{0, 1, 8, 9, 4, 5, 12, 13});
                u[j + h + 2] =
                    __builtin_shuffle(t[j + h], t[j + h + 2], Mask8{2, 3, 10, 11, 6, 7, 14, 15});
            }
        // u holds, per 128-bit half, columns in the order 0, 2, 1, 3 of each group of 4 rows.
        const int order[4] = {0, 2, 1, 3};
        for (int i = 0; i < 4; ++i) {
            const Lane8 low =
                __builtin_shuffle(u[order[i]], u[order[i] + 4], Mask8{0, 1, 2, 3, 8, 9, 10, 11});
            const Lane8 high =
                __builtin_shuffle(u[order[i]], u[order[i] + 4], Mask8{4, 5, 6, 7, 12, 13, 14, 15});
            float* lowTo = toLanes ? lanes + size_t(x + i) * kLanes : rows[i] + x;
            float* highTo = toLanes ? lanes + size_t(x + i + 4) * kLanes : rows[i + 4] + x;
            std::memcpy(lowTo, &low, sizeof low);
            std::memcpy(highTo, &high, sizeof high);
        }
    }
    for (int x = whole; x < width; ++x)
        for (int j = 0; j < kLanes; ++j) {
            if (toLanes)
                lanes[size_t(x) * kLanes + size_t(j)] = rows[j][x];
            else
                rows[j][x] = lanes[size_t(x) * kLanes + size_t(j)];
        }
}

} // namespace

void blurAlongRows(const float* const* in, float* const* out, int count, int width)
{
    // The rows go side by side, one per lane, so that the recursion along them runs for
    // eight rows at once. Missing rows of a last, short batch read and write spare rows.
    thread_local std::vector<float> lanes, blurred, spare;
    lanes.resize(size_t(width) * kLanes);
    blurred.resize(size_t(width) * kLanes);
    spare.resize(size_t(width) * kLanes);
    float* from[kLanes];
    float* to[kLanes];
    for (int j = 0; j < kLanes; ++j) {
        // Read only, in this direction.
        from[j] = j < count ? const_cast<float*>(in[j]) : spare.data() + size_t(j) * size_t(width);
        to[j] = j < count ? out[j] : spare.data() + size_t(j) * size_t(width);
    }
    transposeBlocks(from, width, lanes.data(), true);
    blurLanes(lanes.data(), blurred.data(), width);
    transposeBlocks(to, width, blurred.data(), false);
}

namespace {

// The step across rows for every column, the three cosines together so that each column's
// state is read and written once; the weights come as arguments so that the loop
// vectorises.
template <bool kTwo>
inline void acrossColumns(const float* __restrict far, const float* __restrict near,
                          const RecursiveGaussian g, float* __restrict last1,
                          float* __restrict last3, float* __restrict last5,
                          float* __restrict before1, float* __restrict before3,
                          float* __restrict before5, float* __restrict out, int width)
{
    const float w1 = g.inWeight[0], w3 = g.inWeight[1], w5 = g.inWeight[2];
    const float p1 = g.previousWeight[0], p3 = g.previousWeight[1], p5 = g.previousWeight[2];
    for (int x = 0; x < width; ++x) {
        const float sum = kTwo ? far[x] + near[x] : far[x];
        const float o1 = std::fma(w1, sum, -std::fma(p1, last1[x], before1[x]));
        const float o3 = std::fma(w3, sum, -std::fma(p3, last3[x], before3[x]));
        const float o5 = std::fma(w5, sum, -std::fma(p5, last5[x], before5[x]));
        before1[x] = last1[x];
        before3[x] = last3[x];
        before5[x] = last5[x];
        last1[x] = o1;
        last3[x] = o3;
        last5[x] = o5;
        out[x] = total(o1, o3, o5);
    }
}

BRELIN_LOOK_CLONES void acrossTwo(const float* far, const float* near, float* state, float* out,
                                  int width)
{
    const size_t w = size_t(width);
    acrossColumns<true>(far, near, lookGaussian(), state, state + w, state + 2 * w, state + 3 * w,
                        state + 4 * w, state + 5 * w, out, width);
}

BRELIN_LOOK_CLONES void acrossOne(const float* one, float* state, float* out, int width)
{
    const size_t w = size_t(width);
    acrossColumns<false>(one, nullptr, lookGaussian(), state, state + w, state + 2 * w,
                         state + 3 * w, state + 4 * w, state + 5 * w, out, width);
}

} // namespace

void blurAcrossStep(const float* far, const float* near, float* state, float* out, int width)
{
    const size_t w = size_t(width);
    // Scratch after the state: a row of zeros, and the output when none is wanted.
    float* zeros = state + 6 * w;
    float* scratch = state + 7 * w;
    if (!far && !near)
        std::fill_n(zeros, w, 0.0f);
    // A row beyond the plane adds nothing, not even a zero.
    const float* one = far ? far : near ? near : zeros;
    float* to = out ? out : scratch;
    if (far && near)
        acrossTwo(far, near, state, to, width);
    else
        acrossOne(one, state, to, width);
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
