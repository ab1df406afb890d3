// SPDX-License-Identifier: GPL-3.0-or-later
// How a photo's quality is chosen, policy by policy: the record's fixed quality or, with a
// look, the lowest quality whose result reaches it; the photo's own quality as the cap
// unless a higher one is allowed; then the size target. The encodes themselves are the
// run's; this says which quality each policy leaves and what the outcome and the log say.
#pragma once

#include "processing/FileOutcome.h"
#include "processing/SizeTarget.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace brelin {

class EncodingChoice
{
public:
    explicit EncodingChoice(const QVariantMap& prefs);

    // The look asked (0 for the fixed quality) and the size target in bytes (0 for none).
    int look() const { return look_; }
    // The record's fixed quality, 0 to 1.
    float fixedQuality() const { return quality_; }
    qint64 target() const { return target_; }
    // The highest quality allowed: the record's, or 100 with a look; the photo's own where
    // it is lower.
    int highest() const { return highest_; }
    // Whether more than one encode may be made from the scaled image.
    bool encodesAgain() const { return target_ > 0 || look_ > 0; }

    // No more quality than the photo was saved at, unless a higher one is allowed: above
    // it the file grows and the look does not. For the fixed quality, logged and told.
    void capAt(std::optional<int> own, const QString& source, FileOutcome& outcome);
    // The quality, 0 to 1, of the first encode: `first` (the look's guess or the size
    // search's first) when the quality is searched, else the one written.
    float firstEncode(int first) const;
    // The quality written, from the size target's fit and the look's choice.
    int written(const SizeFit& fit, int lookQuality) const;
    // Whether the size target lowered the quality below the look's or the highest; then
    // the outcome and the log say so.
    bool loweredForSize(const SizeFit& fit, int lookQuality, const QString& source,
                        FileOutcome& outcome) const;

private:
    float quality_ = 0; // the record's, 0 to 1
    int look_ = 0;
    qint64 target_ = 0;
    int highest_ = 0;
    bool allowsHigher_ = false;
};

} // namespace brelin
