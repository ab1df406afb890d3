// SPDX-License-Identifier: GPL-3.0-or-later
// Automatic quality: a photo encoded at the lowest quality whose result still looks like
// the original, by SSIMULACRA 2, at the result's size. Results are encoded from the scaled
// image the first encode kept, decoded as viewers decode them and scored against the
// original as the compare view makes it.
#pragma once

#include "look/LookMeter.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace brelin {

class JpegReencoder;

struct LookChoice
{
    int quality = 0;      // the quality chosen
    double score = 0.0;   // its result's score
    bool reached = false; // the score is at least the target
    int probes = 0;       // results encoded and scored
};

// The first quality to try for a look: where the corpus's photos reach it, on the median.
int firstQualityForLook(int target, int highest);

// Scores results against the original: `orientation` is the turn that shows the encoder's
// output upright (1 when it wrote it upright).
class LookScorer
{
public:
    LookScorer(std::shared_ptr<const LookMeter> meter, int orientation)
        : meter_(std::move(meter)), orientation_(orientation)
    {
    }
    // None when the result does not decode or its size is not the original's.
    std::optional<double> score(std::span<const uint8_t> jpeg) const;
    const LookMeter& meter() const { return *meter_; }

private:
    std::shared_ptr<const LookMeter> meter_;
    int orientation_;
};

// Searches the quality for `target` in [1, highest], `made` holding the image encoded at
// `first`; on return `made` holds the image at the quality chosen. None when an encode or
// a score failed (`reason` says why).
std::optional<LookChoice> encodeForLook(int target, int highest, int first, JpegReencoder& encoder,
                                        const LookScorer& scorer, const QString& made,
                                        QString& reason);

struct FileOutcome;

// The turn that shows the encoder's output upright: 1 when it wrote it upright, else the
// source's EXIF orientation, which the result keeps.
int lookOrientation(const JpegReencoder& encoder);

// A photo's quality for a look, in a run: `made` holds the image encoded at `first`; on
// return it holds the image at the quality chosen, or at `highest` for a photo too small
// to measure (or whose original could not be made: no `meter`). Fills in the outcome's
// look and logs what was chosen. None, with the outcome's reason, on failure.
std::optional<int> chooseLook(int target, int highest, int first, JpegReencoder& encoder,
                              const std::shared_ptr<const LookMeter>& meter, const QString& source,
                              const QString& made, FileOutcome& outcome);

} // namespace brelin
