// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/LookSearch.h"

#include <algorithm>
#include <cmath>

namespace brelin {

LookSearch::LookSearch(int target, int highest, int first)
    : target_(target), highest_(std::max(1, highest)), above_(highest_ + 1),
      next_(std::clamp(first, 1, highest_))
{
}

bool LookSearch::done() const
{
    return above_ == below_ + 1 || below_ >= highest_;
}

int LookSearch::result() const
{
    return reached() ? above_ : highest_;
}

void LookSearch::answer(double score)
{
    const int q = next_;
    scores_[q] = score;
    const int moved = score >= target_ ? 1 : -1;
    if (moved > 0)
        above_ = std::min(above_, q);
    else
        below_ = std::max(below_, q);
    sameEnd_ = moved == lastMoved_ ? sameEnd_ + 1 : 1;
    lastMoved_ = moved;
    if (!done())
        next_ = plan();
}

int LookSearch::plan() const
{
    const int lo = below_ + 1; // the qualities still open: [lo, hi]
    const int hi = std::min(above_ - 1, highest_);
    const bool bracketed = below_ > 0 && above_ <= highest_;
    int q;
    if (bracketed) {
        const double sb = scores_.at(below_);
        const double sa = scores_.at(above_);
        if (sameEnd_ >= 2) {
            q = (below_ + above_) / 2;
        } else {
            const double t = (target_ - sb) / (sa - sb);
            q = below_ + int(std::ceil(t * (above_ - below_) - 1e-9));
        }
    } else {
        // One side only: step by the slope of the two last scores on it, or the typical
        // one, as far as the target seems to be.
        const int from = next_;
        const double score = scores_.at(from);
        double slope = kTypicalSlope;
        if (scores_.size() >= 2) {
            // The nearest other quality tried on the same side.
            int nearest = 0;
            for (const auto& [quality, s] : scores_)
                if (quality != from && (s >= target_) == (score >= target_) &&
                    (nearest == 0 || std::abs(quality - from) < std::abs(nearest - from)))
                    nearest = quality;
            if (nearest != 0) {
                const double measured = (scores_.at(nearest) - score) / double(nearest - from);
                if (measured > 0.05)
                    slope = measured;
            }
        }
        // At least doubling while the scores stay on one side, so that a plateau is
        // crossed in a few steps.
        const double steps = (target_ - score) / slope;
        const double least = double(1 << std::min(sameEnd_ - 1, 4));
        const int step = int(std::clamp(std::ceil(std::abs(steps) - 1e-9), least, 25.0));
        q = score >= target_ ? from - step : from + step;
    }
    return std::clamp(q, lo, hi);
}

} // namespace brelin
