// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/LookMeter.h"

#include "look/Halving.h"
#include "look/LookScore.h"
#include "look/PositiveXyb.h"
#include "look/RecursiveGaussian.h"
#include "look/ScaleErrors.h"
#include "look/SrgbToLinear.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace {

// The linear rows of one scale: the 8-bit image's at the first, the halved planes after.
class LinearRows
{
public:
    explicit LinearRows(const Bitmap& image) : image_(&image) {}
    explicit LinearRows(const LookPlanes<float>& planes) : planes_(&planes) {}

    void read(int y, int width, float* const rgb[3]) const
    {
        if (image_) {
            srgbRowToLinear(image_->row(y), image_->channels, width, rgb[0], rgb[1], rgb[2]);
            return;
        }
        for (int c = 0; c < 3; ++c)
            std::copy_n(planes_->c[c].row(y), width, rgb[c]);
    }

private:
    const Bitmap* image_ = nullptr;
    const LookPlanes<float>* planes_ = nullptr;
};

// The next scale's linear planes, made from this scale's rows two at a time.
class NextScale
{
public:
    NextScale(int width, int height, bool wanted) : width_(width), height_(height)
    {
        if (!wanted)
            return;
        planes_ = LookPlanes<float>(halvedSide(width), halvedSide(height));
        for (auto& row : above_)
            row.resize(size_t(width));
    }

    void add(int y, const float* const rgb[3])
    {
        if (planes_.width() == 0)
            return;
        if (y % 2 == 0 && y != height_ - 1) {
            for (int c = 0; c < 3; ++c)
                std::copy_n(rgb[c], width_, above_[size_t(c)].data());
            return;
        }
        for (int c = 0; c < 3; ++c)
            halveRows(y % 2 ? above_[size_t(c)].data() : rgb[c], rgb[c], width_,
                      planes_.c[c].row(y / 2));
    }

    LookPlanes<float> take() { return std::move(planes_); }

private:
    int width_;
    int height_;
    std::array<std::vector<float>, 3> above_;
    LookPlanes<float> planes_;
};

// Rows of float, `width` each, cut from one block.
class Rows
{
public:
    Rows(float* values, int width) : width_(size_t(width)), values_(values) {}
    float* operator[](size_t i) const { return values_ + i * width_; }

private:
    size_t width_;
    float* values_;
};

constexpr int kBatch = 8;

// The difference map's weights: the score's total weight of each kind of error of each
// channel, over its scales and norms, scaled so that a typical pixel of a result at a
// look of 60 reads about 1.
const std::array<DifferenceWeights, 3>& differenceWeights()
{
    static const std::array<DifferenceWeights, 3> weights = [] {
        std::array<DifferenceWeights, 3> w{};
        for (int c = 0; c < 3; ++c)
            for (int kind = 0; kind < 3; ++kind)
                w[size_t(c)][size_t(kind)] = float(lookErrorWeight(c, kind) / 16.0);
        return w;
    }();
    return weights;
}

// One scale of a candidate against the original's values there: its errors, and the next
// scale's linear planes. The rows go down in batches of eight, blurred along together;
// the filter across rows follows four rows behind the last row read, a batch of steps at
// a time.
LookPlanes<float> scoreScale(const LinearRows& source, const LookPlanes<float>& original,
                             bool another, ScaleErrors& errors, LookPlane<float>* differences)
{
    const int width = original.width();
    const int height = original.height();
    NextScale next(width, height, another);
    constexpr int kStreams = 3 * kMoments;
    // Each stream's rows blurred along, row r in slot r % kSlots: a batch and the rows the
    // filter across still needs; then the candidate's colour rows, as many.
    constexpr int kSlots = kGaussWindow + kBatch;
    // The working rows, kept by each thread from one scale and candidate to the next so
    // that scoring does not take fresh pages from the system each time.
    constexpr int kWindowRows = (kStreams + 3) * kSlots;
    constexpr int kStateRows = kStreams * 6;
    constexpr int kBlurredRows = kMoments * kBatch;
    thread_local std::vector<float> arena;
    const size_t w = size_t(width);
    arena.resize((kWindowRows + kStateRows + kBlurredRows + 5) * w);
    const Rows window(arena.data(), width);
    const Rows state(arena.data() + kWindowRows * w, width);
    std::fill_n(state[0], kStateRows * w, 0.0f);
    const Rows blurred(state[kStateRows], width);
    const Rows linearRows(blurred[kBlurredRows], width);
    float* scratch = linearRows[3];
    auto along = [&](int stream, int r) { return window[size_t(stream * kSlots + r % kSlots)]; };
    auto candidateRow = [&](int c, int r) {
        return window[size_t((kStreams + c) * kSlots + r % kSlots)];
    };
    float* linear[3] = {linearRows[0], linearRows[1], linearRows[2]};
    errors.pixels = double(width) * double(height);

    // Steps first to first + count − 1 of the filter across rows for every stream, then
    // the errors of the rows they give.
    auto across = [&](int first, int count) {
        for (int c = 0; c < 3; ++c) {
            for (int q = 0; q < kMoments; ++q) {
                const int stream = c * kMoments + q;
                AcrossStep steps[kBatch];
                for (int i = 0; i < count; ++i) {
                    const int n = first + i;
                    const int far = n - kGaussRadius - 1;
                    const int near = n + kGaussRadius - 1;
                    steps[i] = {far >= 0 ? along(stream, far) : nullptr,
                                near < height ? along(stream, near) : nullptr,
                                n >= 0 ? blurred[size_t(q * kBatch + i)] : nullptr};
                }
                blurAcrossSteps(steps, count, state[size_t(stream * 6)], width);
            }
            for (int i = 0; i < count; ++i) {
                const int n = first + i;
                if (n < 0)
                    continue;
                auto moment = [&](Moment q) { return blurred[size_t(q * kBatch + i)]; };
                const ErrorRow row{original.c[c].row(n), candidateRow(c, n), moment(MeanA),
                                   moment(MeanB),        moment(SquaresA),   moment(SquaresB),
                                   moment(Products)};
                addErrorRow(row, width, scratch, errors.sums[size_t(c)]);
                if (differences)
                    addRowDifferences(scratch, width, differenceWeights()[size_t(c)],
                                      differences->row(n));
            }
        }
    };

    for (int first = 0; first < height; first += kBatch) {
        const int count = std::min(kBatch, height - first);
        for (int j = 0; j < count; ++j) {
            const int r = first + j;
            source.read(r, width, linear);
            next.add(r, linear);
            linearToPositiveXyb(linear[0], linear[1], linear[2], candidateRow(0, r),
                                candidateRow(1, r), candidateRow(2, r), width);
        }
        for (int c = 0; c < 3; ++c) {
            const float* a[kBatch];
            const float* b[kBatch];
            float* outRows[kMoments][kBatch];
            for (int j = 0; j < count; ++j) {
                const int r = first + j;
                a[j] = original.c[c].row(r);
                b[j] = candidateRow(c, r);
                for (int q = 0; q < kMoments; ++q)
                    outRows[q][j] = along(c * kMoments + q, r);
            }
            float* const* out[kMoments] = {outRows[0], outRows[1], outRows[2], outRows[3],
                                           outRows[4]};
            blurMomentsAlongRows(a, b, count, width, out);
        }
        across(first - (kGaussRadius - 1), count);
    }
    // The last steps, whose rows ahead lie beyond the plane.
    const int last = std::max(height - kGaussRadius + 1, -kGaussRadius + 1);
    across(last, height - last);
    return next.take();
}

} // namespace

int lookScaleCount(int width, int height)
{
    if (width < kLookMinSide || height < kLookMinSide)
        return 0;
    int count = 1;
    while (count < kLookScales && width >= kLookMinSide && height >= kLookMinSide) {
        width = halvedSide(width);
        height = halvedSide(height);
        ++count;
    }
    return count;
}

LookMeter::LookMeter(const Bitmap& original) : width_(original.width), height_(original.height)
{
    if (original.empty() || original.ringRows)
        return;
    const int count = lookScaleCount(width_, height_);
    scales_.reserve(size_t(count));
    LookPlanes<float> linear;
    std::vector<float> rows(3 * size_t(width_));
    float* rgb[3] = {rows.data(), rows.data() + width_, rows.data() + 2 * size_t(width_)};
    int width = width_, height = height_;
    for (int s = 0; s < count; ++s) {
        LookPlanes<float>& colour = scales_.emplace_back(width, height);
        const LinearRows source = s == 0 ? LinearRows(original) : LinearRows(linear);
        NextScale next(width, height, s + 1 < count);
        for (int y = 0; y < height; ++y) {
            source.read(y, width, rgb);
            next.add(y, rgb);
            linearToPositiveXyb(rgb[0], rgb[1], rgb[2], colour.c[0].row(y), colour.c[1].row(y),
                                colour.c[2].row(y), width);
        }
        linear = next.take();
        width = halvedSide(width);
        height = halvedSide(height);
    }
}

std::optional<double> LookMeter::score(const Bitmap& candidate, LookPlane<float>* differences) const
{
    if (candidate.empty() || candidate.ringRows || candidate.width != width_ ||
        candidate.height != height_)
        return std::nullopt;
    if (differences)
        *differences = scales_.empty() ? LookPlane<float>() : LookPlane<float>(width_, height_);
    std::vector<ScaleErrors> errors(scales_.size());
    LookPlanes<float> linear;
    for (size_t s = 0; s < scales_.size(); ++s) {
        const LinearRows source = s == 0 ? LinearRows(candidate) : LinearRows(linear);
        linear = scoreScale(source, scales_[s], s + 1 < scales_.size(), errors[s],
                            s == 0 ? differences : nullptr);
    }
    return lookScore(errors);
}

size_t LookMeter::keptBytes() const
{
    size_t bytes = 0;
    for (const LookPlanes<float>& s : scales_)
        bytes += 3 * s.c[0].values.size() * sizeof(float);
    return bytes;
}
