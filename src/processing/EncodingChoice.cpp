// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/EncodingChoice.h"

#include "encoding/PlanesToJpeg.h"
#include "platform/BRLog.h"
#include "settings/SettingsRecord.h"

#include <algorithm>

namespace brelin {

// The record's quality is stored as a fraction (85 becomes 0.85), and a negative size target
// counts as none. With a look the cap starts at 100, because the look's search may need any
// quality.
EncodingChoice::EncodingChoice(const QVariantMap& prefs)
    : quality_(float(recordDouble(prefs, key::Quality)) / 100.0f), look_(recordLook(prefs)),
      target_(std::max(0, recordInt(prefs, key::MaxSize))),
      highest_(look_ > 0 ? 100 : qualityFor(quality_)),
      allowsHigher_(recordFlag(prefs, key::AllowHigherQuality))
{
}

void EncodingChoice::capAt(std::optional<int> own, const QString& source, FileOutcome& outcome)
{
    // Nothing changes when a higher quality is allowed, when the photo's own quality is unknown,
    // or when it is not below the cap. With a cap of 85 and a photo saved at 80, the cap becomes
    // 80.
    if (allowsHigher_ || !own || *own >= highest_)
        return;
    // A look not reached under the cap says so itself.
    if (look_ == 0)
        brLog(QStringLiteral("Quality %1 for %2, the quality it was saved at (%3 asked)")
                  .arg(*own)
                  .arg(source)
                  .arg(highest_));
    highest_ = *own;
    // Only the fixed quality reports that it was held at the photo's own quality.
    outcome.atSourceQuality = look_ == 0;
}

float EncodingChoice::firstEncode(int first) const
{
    // With a search, `first` is used as it is: 72 becomes 0.72.
    if (encodesAgain())
        return float(first) / 100.0f;
    // The record's fraction is used unless the cap lowered it below the record's quality.
    return highest_ < qualityFor(quality_) ? float(highest_) / 100.0f : quality_;
}

int EncodingChoice::written(const SizeFit& fit, int lookQuality) const
{
    // With a target, the size search decides, even with a look.
    if (target_ > 0)
        return fit.quality;
    return look_ > 0 ? lookQuality : std::min(highest_, qualityFor(quality_));
}

bool EncodingChoice::loweredForSize(const SizeFit& fit, int lookQuality, const QString& source,
                                    FileOutcome& outcome) const
{
    if (target_ <= 0)
        return false;
    // A look is lowered only below the quality the look chose, so a fit at that quality is not
    // counted.
    if (look_ > 0 && fit.quality < lookQuality) {
        outcome.fittedInto = target_;
        outcome.lookQuality = lookQuality;
        brLog(
            QStringLiteral("Quality %1 for %2 to fit into %3 bytes, below the %4 that look %5 asks")
                .arg(fit.quality)
                .arg(source)
                .arg(target_)
                .arg(lookQuality)
                .arg(look_));
        return true;
    }
    // For the fixed quality, the fit is compared with the cap: with a cap of 85 and a fit at 70,
    // it counts as lowered.
    if (look_ == 0 && fit.quality < highest_) {
        outcome.fittedInto = target_;
        brLog(QStringLiteral("Quality %1 for %2 to fit into %3 bytes")
                  .arg(fit.quality)
                  .arg(source)
                  .arg(target_));
        return true;
    }
    return false;
}

} // namespace brelin
