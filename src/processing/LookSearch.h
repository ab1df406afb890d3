// SPDX-License-Identifier: GPL-3.0-or-later
// The search for a look: the lowest quality in [1, highest] whose result scores at least
// the target. The score rises with the quality, though not strictly, so the answer is what
// this rule finds, the same on every machine: from a first guess it steps by the slope the
// scores show (at least doubling the step while they stay on one side) until the target is
// bracketed, then takes the secant between the bracket's
// ends (the middle when one end has held twice in a row), until the bracket's ends are
// neighbours: the one above is the answer.
#pragma once

#include <map>

namespace brelin {

class LookSearch
{
public:
    // `first`: the guess to try first, taken within [1, highest].
    LookSearch(int target, int highest, int first);

    bool done() const;
    // The quality to try next, never one tried before.
    int next() const { return next_; }
    // The score of next()'s result.
    void answer(double score);

    // Once done: the quality to write, the lowest known to reach the target (above a
    // quality known to miss it, or 1), or the highest when none reaches it.
    int result() const;
    bool reached() const { return above_ <= highest_; }
    // The score of a quality tried.
    double scoreAt(int quality) const { return scores_.at(quality); }
    int probes() const { return int(scores_.size()); }

    // The score a step of one quality adds, where the scores tried do not tell: the median
    // over the corpus between qualities 60 and 95.
    static constexpr double kTypicalSlope = 0.45;

private:
    int plan() const;

    int target_;
    int highest_;
    int below_ = 0; // the highest quality known to miss the target; 0 for none
    int above_;     // the lowest known to reach it; highest + 1 for none
    int next_;
    int lastMoved_ = 0; // which end the last answer moved: −1 below, +1 above
    int sameEnd_ = 0;   // how many answers in a row moved that end
    std::map<int, double> scores_;
};

} // namespace brelin
