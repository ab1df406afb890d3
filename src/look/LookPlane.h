// SPDX-License-Identifier: GPL-3.0-or-later
// One plane of samples, row after row, for the perceptual metric's steps.
#pragma once

#include <cstddef>
#include <vector>

template <typename T>
struct LookPlane
{
    int width = 0;
    int height = 0;
    std::vector<T> values;

    LookPlane() = default;
    LookPlane(int w, int h) : width(w), height(h), values(size_t(w) * size_t(h)) {}

    T* row(int y) { return values.data() + size_t(y) * size_t(width); }
    const T* row(int y) const { return values.data() + size_t(y) * size_t(width); }
};

// Three planes of one scale: linear R, G, B or the metric's X, Y, B.
template <typename T>
struct LookPlanes
{
    LookPlane<T> c[3];

    LookPlanes() = default;
    LookPlanes(int w, int h) : c{LookPlane<T>(w, h), LookPlane<T>(w, h), LookPlane<T>(w, h)} {}
    int width() const { return c[0].width; }
    int height() const { return c[0].height; }
};

// The next scale's side: half of it, rounded up.
inline int halvedSide(int side)
{
    return (side + 1) / 2;
}

// The metric's scales: a further one while the last one computed is at least this many
// pixels on both sides, at most six.
constexpr int kLookMinSide = 8;
constexpr int kLookScales = 6;
