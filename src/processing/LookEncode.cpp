// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/LookEncode.h"

#include "platform/AtomicFile.h"
#include "platform/BRLog.h"
#include "platform/ByteSpan.h"
#include "platform/ExifOrientation.h"
#include "platform/JpegCodec.h"
#include "processing/FileOutcome.h"
#include "processing/JpegReencoder.h"
#include "processing/LookSearch.h"
#include "scaling/Orientation.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>

namespace brelin {

int firstQualityForLook(int target, int highest)
{
    // Measured on the corpus fitted into 1920 pixels with Brelin's encoder: the quality
    // at which the median photo reaches each look.
    const int guess = int(std::lround(0.85 * target + 12.0));
    return std::clamp(guess, 1, std::max(1, highest));
}

std::optional<double> LookScorer::score(std::span<const uint8_t> jpeg) const
{
    JpegError error;
    auto decoded = decodeJpeg(jpeg, 1, error);
    if (!decoded)
        return std::nullopt;
    if (orientation_ != 1)
        decoded->bitmap = turnUpright(decoded->bitmap, orientation_);
    return meter_->score(decoded->bitmap);
}

std::optional<LookChoice> encodeForLook(int target, int highest, int first, JpegReencoder& encoder,
                                        const LookScorer& scorer, const QString& made,
                                        QString& reason)
{
    const auto cannotScore = [&] {
        brLog(QStringLiteral("Cannot measure the look of %1's results").arg(made));
        reason =
            QCoreApplication::translate("BRProcessor", "The result's look cannot be measured.");
        return std::nullopt;
    };
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly))
        return cannotScore();
    std::map<int, std::vector<uint8_t>> results;
    {
        const QByteArray bytes = file.readAll();
        results[first].assign(bytes.begin(), bytes.end());
    }
    file.close();
    LookSearch search(target, highest, first);
    while (!search.done()) {
        const int q = search.next();
        if (!results.count(q)) {
            auto bytes = encoder.encodeAgain(float(q) / 100.0f, &reason);
            if (!bytes)
                return std::nullopt;
            results[q] = std::move(*bytes);
        }
        const auto score = scorer.score(results[q]);
        if (!score)
            return cannotScore();
        search.answer(*score);
    }
    LookChoice choice;
    choice.quality = search.result();
    choice.reached = search.reached();
    choice.probes = search.probes();
    // Every answer the search gives was tried: the ends of its bracket, or the highest.
    choice.score = search.scoreAt(choice.quality);
    if (choice.quality != first &&
        !writeScratchFile(made, toByteArray(results.at(choice.quality)))) {
        reason =
            QCoreApplication::translate("BRProcessor", "The temporary folder cannot be written.");
        return std::nullopt;
    }
    return choice;
}

int lookOrientation(const JpegReencoder& encoder)
{
    return encoder.gainMapJob(1.0f).orientation != 1
               ? 1
               : jpegOrientation(bytesOf(encoder.sourceBytes()));
}

std::optional<int> chooseLook(int target, int highest, int first, JpegReencoder& encoder,
                              const std::shared_ptr<const LookMeter>& meter, const QString& source,
                              const QString& made, FileOutcome& outcome)
{
    QString& reason = outcome.reason;
    outcome.lookTarget = target;
    if (!meter) {
        brLog(
            QStringLiteral("Cannot make %1 at its result's size to measure the look").arg(source));
        reason =
            QCoreApplication::translate("BRProcessor", "The result's look cannot be measured.");
        return std::nullopt;
    }
    if (!meter->measurable()) {
        // Under 8 pixels a side the metric sees nothing: the most the photo may have.
        if (first != highest) {
            auto bytes = encoder.encodeAgain(float(highest) / 100.0f, &reason);
            if (!bytes)
                return std::nullopt;
            if (!writeScratchFile(made, toByteArray(*bytes))) {
                reason = QCoreApplication::translate("BRProcessor",
                                                     "The temporary folder cannot be written.");
                return std::nullopt;
            }
        }
        brLog(QStringLiteral("Quality %1 for %2, too small to measure its look")
                  .arg(highest)
                  .arg(source));
        outcome.tooSmallForLook = true;
        return highest;
    }
    const LookScorer scorer(meter, lookOrientation(encoder));
    auto choice = encodeForLook(target, highest, first, encoder, scorer, made, reason);
    if (!choice)
        return std::nullopt;
    if (!choice->reached && !encoder.madeFullChroma() && encoder.canMakeFullChroma()) {
        // Halved chroma could not reach the look: the colour detail it drops may be what
        // is missing. Searched again with the chroma at full resolution, from the top.
        encoder.setChroma(JpegReencoder::Chroma::Full);
        std::optional<LookChoice> full;
        if (encoder.makeAndScaleJPEG(float(highest) / 100.0f, &reason))
            full = encodeForLook(target, highest, highest, encoder, scorer, made, reason);
        if (!full)
            return std::nullopt;
        // Only a look reached is worth full chroma's bytes: short of it both ways, halved
        // chroma at the highest quality stays, as before (full chroma came a few points
        // closer for up to 86 % more bytes on photos capped at their own quality).
        if (full->reached) {
            full->probes += choice->probes;
            choice = full;
        } else {
            // Made again as it was.
            encoder.setChroma(JpegReencoder::Chroma::Halved);
            if (!encoder.makeAndScaleJPEG(float(choice->quality) / 100.0f, &reason))
                return std::nullopt;
        }
    }
    outcome.look = choice->score;
    if (choice->reached)
        brLog(QStringLiteral("Quality %1 for %2 for look %3 (%4), %5 results scored")
                  .arg(choice->quality)
                  .arg(source)
                  .arg(target)
                  .arg(std::floor(choice->score * 10.0) / 10.0, 0, 'f', 1)
                  .arg(choice->probes));
    else
        brLog(QStringLiteral("Look %1 not reached for %2 (%3 at quality %4)")
                  .arg(target)
                  .arg(source)
                  .arg(std::floor(choice->score * 10.0) / 10.0, 0, 'f', 1)
                  .arg(choice->quality));
    return choice->quality;
}

} // namespace brelin
