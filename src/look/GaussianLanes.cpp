// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/GaussianLanes.h"

#include <immintrin.h>

#include <cstddef>

// Built with AVX2 enabled: no standard library template or inline function may be used
// here, since a copy compiled in this file could be the one the linker keeps for callers
// on any processor. The buffers come from the caller.

bool gaussianLanesAvailable()
{
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    }();
    return available;
}

namespace {

using V = __m256;
constexpr int kLanes = 8;

// The outputs taken one at a time at a row's start, as the plain path takes them.
constexpr int kFirstBlock = 8;

inline V splat(float f)
{
    return _mm256_set1_ps(f);
}

// Eight rows' samples x to x + 7 as eight vectors, one per sample, each holding the eight
// rows; and back, as the transpose is its own inverse.
inline void transpose8(V r[8])
{
    const V t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const V t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const V t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const V t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
    const V u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const V u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    const V u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xEE);
    const V u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xEE);
    r[0] = _mm256_permute2f128_ps(u0, u4, 0x20);
    r[1] = _mm256_permute2f128_ps(u1, u5, 0x20);
    r[2] = _mm256_permute2f128_ps(u2, u6, 0x20);
    r[3] = _mm256_permute2f128_ps(u3, u7, 0x20);
    r[4] = _mm256_permute2f128_ps(u0, u4, 0x31);
    r[5] = _mm256_permute2f128_ps(u1, u5, 0x31);
    r[6] = _mm256_permute2f128_ps(u2, u6, 0x31);
    r[7] = _mm256_permute2f128_ps(u3, u7, 0x31);
}

// Rows to lanes: sample x of row j to lanes[x * 8 + j].
void toLanes(const float* const rows[8], int width, float* lanes)
{
    const int whole = width / kLanes * kLanes;
    for (int x = 0; x < whole; x += kLanes) {
        V r[8];
        for (int j = 0; j < kLanes; ++j)
            r[j] = _mm256_loadu_ps(rows[j] + x);
        transpose8(r);
        for (int j = 0; j < kLanes; ++j)
            _mm256_storeu_ps(lanes + size_t(x + j) * kLanes, r[j]);
    }
    for (int x = whole; x < width; ++x)
        for (int j = 0; j < kLanes; ++j)
            lanes[size_t(x) * kLanes + size_t(j)] = rows[j][x];
}

void fromLanes(const float* lanes, int width, float* const rows[8])
{
    const int whole = width / kLanes * kLanes;
    for (int x = 0; x < whole; x += kLanes) {
        V r[8];
        for (int j = 0; j < kLanes; ++j)
            r[j] = _mm256_loadu_ps(lanes + size_t(x + j) * kLanes);
        transpose8(r);
        for (int j = 0; j < kLanes; ++j)
            _mm256_storeu_ps(rows[j] + x, r[j]);
    }
    for (int x = whole; x < width; ++x)
        for (int j = 0; j < kLanes; ++j)
            rows[j][x] = lanes[size_t(x) * kLanes + size_t(j)];
}

// The filter's weights, each splatted once.
struct Weights
{
    V in[3][4], last[3][4], before[3][4];

    Weights()
    {
        const RecursiveGaussian& g = lookGaussian();
        for (size_t k = 0; k < 3; ++k)
            for (size_t j = 0; j < 4; ++j) {
                in[k][j] = splat(g.blockIn[k][j]);
                last[k][j] = splat(g.blockLast[k][j]);
                before[k][j] = splat(g.blockBefore[k][j]);
            }
    }
};

// The value blurred at position p of the lanes: a moment of the two images' samples,
// each product rounded before it is summed, as in the plain path.
template <Moment kMoment>
inline V momentAt(const float* a, const float* b, int p)
{
    const size_t at = size_t(p) * kLanes;
    if constexpr (kMoment == MeanA)
        return _mm256_loadu_ps(a + at);
    else if constexpr (kMoment == MeanB)
        return _mm256_loadu_ps(b + at);
    else if constexpr (kMoment == SquaresA) {
        const V v = _mm256_loadu_ps(a + at);
        return _mm256_mul_ps(v, v);
    } else if constexpr (kMoment == SquaresB) {
        const V v = _mm256_loadu_ps(b + at);
        return _mm256_mul_ps(v, v);
    } else
        return _mm256_mul_ps(_mm256_loadu_ps(a + at), _mm256_loadu_ps(b + at));
}

// One moment of eight rows blurred along them, the lanes side by side: the plain path's
// steps (one output at a time near the ends, four at a time between) in every lane.
template <Moment kMoment>
void blurLanes(const Weights& w, const float* a, const float* b, int width, float* out)
{
    V last[3] = {}, before[3] = {};
    for (size_t k = 0; k < 3; ++k)
        last[k] = before[k] = _mm256_setzero_ps();
    auto single = [&](int n) {
        const int far = n - kGaussRadius - 1;
        const int near = n + kGaussRadius - 1;
        const V sum =
            _mm256_add_ps(far >= 0 ? momentAt<kMoment>(a, b, far) : _mm256_setzero_ps(),
                          near < width ? momentAt<kMoment>(a, b, near) : _mm256_setzero_ps());
        V o[3];
        for (size_t k = 0; k < 3; ++k) {
            o[k] = _mm256_mul_ps(sum, w.in[k][0]);
            o[k] = _mm256_fmadd_ps(w.before[k][0], before[k], o[k]);
            o[k] = _mm256_fmadd_ps(w.last[k][0], last[k], o[k]);
            before[k] = last[k];
            last[k] = o[k];
        }
        if (n >= 0)
            _mm256_storeu_ps(out + size_t(n) * kLanes,
                             _mm256_add_ps(o[0], _mm256_add_ps(o[1], o[2])));
    };
    int n = -kGaussRadius + 1;
    for (; n < (width < kFirstBlock ? width : kFirstBlock); ++n)
        single(n);
    for (; n < width - kGaussRadius + 1 - 3; n += 4) {
        V s[4];
        for (int m = 0; m < 4; ++m)
            s[m] = _mm256_add_ps(momentAt<kMoment>(a, b, n + m - kGaussRadius - 1),
                                 momentAt<kMoment>(a, b, n + m + kGaussRadius - 1));
        V first[4];
        for (size_t k = 0; k < 3; ++k) {
            V o[4];
            for (size_t j = 0; j < 4; ++j) {
                o[j] = _mm256_mul_ps(s[0], w.in[k][j]);
                for (size_t m = 1; m <= j; ++m)
                    o[j] = _mm256_fmadd_ps(w.in[k][j - m], s[m], o[j]);
                o[j] = _mm256_fmadd_ps(w.before[k][j], before[k], o[j]);
                o[j] = _mm256_fmadd_ps(w.last[k][j], last[k], o[j]);
            }
            before[k] = o[2];
            last[k] = o[3];
            // The first cosine is added last, o₀ + (o₁ + o₂); the second waits in `out`.
            for (size_t j = 0; j < 4; ++j) {
                float* to = out + size_t(n + int(j)) * kLanes;
                if (k == 0)
                    first[j] = o[j];
                else if (k == 1)
                    _mm256_storeu_ps(to, o[j]);
                else
                    _mm256_storeu_ps(
                        to, _mm256_add_ps(first[j], _mm256_add_ps(_mm256_loadu_ps(to), o[j])));
            }
        }
    }
    for (; n < width; ++n)
        single(n);
}

} // namespace

void blurMomentsAlongLanes(const float* const* a, const float* const* b, int count, int width,
                           float* const* const* out, float* scratch)
{
    static const Weights weights;
    const size_t size = size_t(width) * kLanes;
    float* lanesA = scratch;
    float* lanesB = lanesA + size;
    float* blurred = lanesB + size;
    // Missing rows of a last, short batch read zeros and write to a spare row.
    float* spare = blurred + size;
    float* sink = spare + width;
    for (int x = 0; x < width; ++x)
        spare[x] = 0.0f;
    const float* fromA[kLanes];
    const float* fromB[kLanes];
    for (int j = 0; j < kLanes; ++j) {
        fromA[j] = j < count ? a[j] : spare;
        fromB[j] = j < count ? b[j] : spare;
    }
    toLanes(fromA, width, lanesA);
    toLanes(fromB, width, lanesB);
    for (int q = 0; q < kMoments; ++q) {
        switch (Moment(q)) {
        case MeanA:
            blurLanes<MeanA>(weights, lanesA, lanesB, width, blurred);
            break;
        case MeanB:
            blurLanes<MeanB>(weights, lanesA, lanesB, width, blurred);
            break;
        case SquaresA:
            blurLanes<SquaresA>(weights, lanesA, lanesB, width, blurred);
            break;
        case SquaresB:
            blurLanes<SquaresB>(weights, lanesA, lanesB, width, blurred);
            break;
        default:
            blurLanes<Products>(weights, lanesA, lanesB, width, blurred);
            break;
        }
        float* to[kLanes];
        for (int j = 0; j < kLanes; ++j)
            to[j] = j < count ? out[q][j] : sink;
        fromLanes(blurred, width, to);
    }
}

namespace {

// Steps of the filter across rows for the eight columns at x.
inline void acrossEight(const AcrossStep* steps, int count, float* const last[3],
                        float* const before[3], const V in[3], const V previous[3], int x)
{
    V l[3], b[3];
    for (size_t k = 0; k < 3; ++k) {
        l[k] = _mm256_loadu_ps(last[k] + x);
        b[k] = _mm256_loadu_ps(before[k] + x);
    }
    for (int i = 0; i < count; ++i) {
        const AcrossStep& s = steps[i];
        // A row beyond the plane adds nothing, not even a zero.
        const V sum = s.far && s.near
                          ? _mm256_add_ps(_mm256_loadu_ps(s.far + x), _mm256_loadu_ps(s.near + x))
                      : s.far  ? _mm256_loadu_ps(s.far + x)
                      : s.near ? _mm256_loadu_ps(s.near + x)
                               : _mm256_setzero_ps();
        V o[3];
        for (size_t k = 0; k < 3; ++k) {
            // n₂ · sum − (d₁ y[n − 1] + y[n − 2]), each part rounded once.
            o[k] = _mm256_fmsub_ps(in[k], sum, _mm256_fmadd_ps(previous[k], l[k], b[k]));
            b[k] = l[k];
            l[k] = o[k];
        }
        if (s.out)
            _mm256_storeu_ps(s.out + x, _mm256_add_ps(o[0], _mm256_add_ps(o[1], o[2])));
    }
    for (size_t k = 0; k < 3; ++k) {
        _mm256_storeu_ps(last[k] + x, l[k]);
        _mm256_storeu_ps(before[k] + x, b[k]);
    }
}

} // namespace

int blurAcrossLanes(const AcrossStep* steps, int count, float* state, int width)
{
    const RecursiveGaussian& g = lookGaussian();
    const size_t w = size_t(width);
    float* const last[3] = {state, state + w, state + 2 * w};
    float* const before[3] = {state + 3 * w, state + 4 * w, state + 5 * w};
    V in[3], previous[3];
    for (size_t k = 0; k < 3; ++k) {
        in[k] = splat(g.inWeight[k]);
        previous[k] = splat(g.previousWeight[k]);
    }
    const int whole = width / kLanes * kLanes;
    for (int x = 0; x < whole; x += kLanes)
        acrossEight(steps, count, last, before, in, previous, x);
    return whole;
}
