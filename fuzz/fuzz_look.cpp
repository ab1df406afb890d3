// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the look's path on a whole file taken as a result to score. It is
// decoded as automatic quality decodes what it scores (libjpeg's defaults, to grey or RGB,
// CMYK and YCCK turned to RGB, then upright by its EXIF orientation), and scored, with
// the difference map, against an original drawn at its size (gradients and edges; grey
// for a grey result, as a grey photo's original is grey). The score must agree with the
// plain whole-plane path; the result scored against itself, its pixels held another way
// (grey as RGB, RGB with alpha, padded rows), must read 100 with no difference anywhere.
#include "look/LookMeter.h"
#include "look/PlainLook.h"
#include "platform/ExifOrientation.h"
#include "platform/JpegCodec.h"
#include "scaling/Orientation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace brelin;

namespace {

// The work grows with the pixels scored (about ten microseconds each under the sanitizers, for
// the meter, the plain path and the check against itself): images are reduced in the DCT
// domain to at most this many, which still leaves three of the metric's scales, and those
// that even an eighth leaves larger are passed over.
constexpr uint64_t kMaxScoredPixels = uint64_t(1) << 11;

uint64_t reducedPixels(const JpegInfo& info, int shrink)
{
    return uint64_t((info.width + shrink - 1) / shrink) *
           uint64_t((info.height + shrink - 1) / shrink);
}

// The original: smooth gradients across and down, a brighter rectangle, a dark bar and a
// diagonal edge; the same function of the position for any size.
Bitmap drawnOriginal(int w, int h, int channels)
{
    Bitmap out(w, h, channels);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = out.row(y);
        for (int x = 0; x < w; ++x) {
            const int across = 200 * x / w;
            const int down = 200 * y / h;
            const bool box = 4 * x >= w && 2 * x < w && 3 * y >= h && 3 * y < 2 * h;
            const bool bar = 8 * x >= 6 * w && 8 * x < 6 * w + 8;
            const bool below = uint64_t(x) * uint64_t(h) > uint64_t(y) * uint64_t(w);
            const int v[3] = {20 + across, 220 - down, 30 + (across + down) / 2};
            for (int c = 0; c < channels; ++c) {
                int value = channels == 1 ? (v[0] + v[1]) / 2 : v[c];
                value += box ? 45 : 0;
                value += below ? 0 : 10 * (c + 1);
                row[size_t(x) * size_t(channels) + size_t(c)] =
                    uint8_t(bar ? 5 : std::clamp(value, 0, 255));
            }
        }
    }
    return out;
}

// The same pixels held another way: grey as RGB, RGB with alpha of the input's bytes; rows
// padded.
Bitmap heldOtherwise(const Bitmap& in, const uint8_t* data, size_t size)
{
    const int channels = in.channels == 1 ? 3 : 4;
    Bitmap out;
    out.width = in.width;
    out.height = in.height;
    out.channels = channels;
    out.rowBytes = size_t(in.width) * size_t(channels) + 5;
    out.pixels.assign(out.rowBytes * size_t(in.height), uint8_t(0x5A));
    size_t k = 0;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            const uint8_t* p = in.row(y) + size_t(x) * size_t(in.channels);
            uint8_t* q = out.row(y) + size_t(x) * size_t(channels);
            for (int c = 0; c < 3; ++c)
                q[c] = p[in.channels == 1 ? 0 : c];
            if (channels == 4)
                q[3] = data[k++ % size];
        }
    return out;
}

// The original with the result's departures from mid-grey added, divided by 2^shift.
Bitmap faintlyMixed(const Bitmap& original, const Bitmap& result, int shift)
{
    Bitmap out = original;
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* r = result.row(y);
        uint8_t* o = out.row(y);
        for (size_t i = 0; i < size_t(out.width) * size_t(out.channels); ++i)
            o[i] = uint8_t(std::clamp(o[i] + (r[i] - 128) / (1 << shift), 0, 255));
    }
    return out;
}

bool allZero(const LookPlane<float>& map)
{
    return std::all_of(map.values.begin(), map.values.end(), [](float v) { return v == 0.0f; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> jpeg(data, size);
    JpegError error;
    const auto info = readJpegInfo(jpeg, error);
    if (!info)
        return 0;
    int shrink = 1;
    while (shrink < 8 && reducedPixels(*info, shrink) > kMaxScoredPixels)
        shrink *= 2;
    if (reducedPixels(*info, shrink) > kMaxScoredPixels)
        return 0;
    auto decoded = decodeJpeg(jpeg, shrink, error);
    if (!decoded)
        return 0;
    const int orientation = jpegOrientation(jpeg);
    const Bitmap candidate = turnUpright(decoded->bitmap, orientation);
    const int w = (info->width + shrink - 1) / shrink;
    const int h = (info->height + shrink - 1) / shrink;
    const bool swap = swapsSides(orientation);
    if (candidate.width != (swap ? h : w) || candidate.height != (swap ? w : h) ||
        candidate.channels != (info->grey ? 1 : 3))
        __builtin_trap();

    const Bitmap original = drawnOriginal(candidate.width, candidate.height, candidate.channels);
    const LookMeter meter(original);
    const bool measurable = candidate.width >= 8 && candidate.height >= 8;
    if (meter.measurable() != measurable || meter.width() != candidate.width ||
        meter.height() != candidate.height)
        __builtin_trap();
    LookPlane<float> map;
    const auto score = meter.score(candidate, &map);
    if (!score || !std::isfinite(*score) || *score > 100.0)
        __builtin_trap();
    if (!measurable) {
        if (*score != 100.0 || !map.values.empty())
            __builtin_trap();
    } else {
        if (map.width != candidate.width || map.height != candidate.height ||
            map.values.size() != size_t(map.width) * size_t(map.height))
            __builtin_trap();
        for (float v : map.values)
            if (!std::isfinite(v) || v < 0.0f)
                __builtin_trap();
    }

    // The plain path rounds differently (whole planes, sums in double): it agrees within a
    // millionth of the score's distance from 100, at least a millionth of a point. Far
    // from the original as the result is, the last byte may ask for the original with the
    // result's pixels mixed in faintly instead, scored near 100 where results are chosen.
    const uint8_t pick = data[size - 1];
    double checked = *score;
    Bitmap probe = candidate;
    if (pick & 2) {
        probe = faintlyMixed(original, candidate, 2 + (pick >> 2 & 3));
        const auto mixed = meter.score(probe);
        if (!mixed || !std::isfinite(*mixed) || *mixed > 100.0)
            __builtin_trap();
        checked = *mixed;
    }
    const auto plain = plainLookScore(original, probe);
    if (!plain || std::abs(*plain - checked) > 1e-6 * std::max(1.0, std::abs(100.0 - *plain)))
        __builtin_trap();

    // The result as its own original, as a decoded photo is made the original, against the
    // same pixels held another way.
    const LookMeter itself(candidate);
    LookPlane<float> none;
    const auto same = itself.score(heldOtherwise(candidate, data, size), &none);
    if (!same || *same != 100.0 || !allZero(none))
        __builtin_trap();
    return 0;
}
