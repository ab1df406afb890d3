// SPDX-License-Identifier: GPL-3.0-or-later
#include "processing/FileOutcome.h"

#include "platform/ByteSpan.h"
#include "processing/PhotoFacts.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <cmath>

namespace brelin {

// An unreadable file gives an invalid size, which `outcomeLine` then leaves out.
QSize jpegPixelSize(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return uprightPixelSize(bytesOf(file.readAll()));
}

namespace {

QString dataSize(qint64 bytes)
{
    // SI units, 1000 bytes to the kB, with one decimal in the user's locale.
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

// " (−91 %)": rounded, with a real minus sign as typeset figures have; none from nothing.
QString changeText(qint64 before, qint64 after)
{
    // With no size before there is nothing to compare with, and a division by zero is avoided.
    if (before <= 0)
        return {};
    // 800 bytes before and 1000 after give 25, so " (+25 %)". No change gives " (0 %)" with no
    // sign.
    const long change = std::lround(100.0 * double(after - before) / double(before));
    const QString sign = change < 0   ? QStringLiteral("\u2212")
                         : change > 0 ? QStringLiteral("+")
                                      : QString();
    return QStringLiteral(" (%1%2 %)").arg(sign).arg(std::labs(change));
}

} // namespace

QString sizeChangeText(qint64 before, qint64 after)
{
    return QStringLiteral("%1 \u2192 %2").arg(dataSize(before), dataSize(after)) +
           changeText(before, after);
}

QString sizeAfterText(qint64 before, qint64 after)
{
    return dataSize(after) + changeText(before, after);
}

QString outcomeHow(const FileOutcome& o)
{
    // An empty result means there is nothing to add. Copies, failures, and encodes with no look,
    // no fit and no cap all end here.
    switch (o.kind) {
    case FileOutcome::Kind::KeptOriginalData:
        return QCoreApplication::translate("FileOutcome", "kept its image data");
    case FileOutcome::Kind::KeptOptimisedData:
        return QCoreApplication::translate("FileOutcome",
                                           "kept its image data, losslessly optimised");
    case FileOutcome::Kind::Encoded:
        // A look's text wins over the fit's and the cap's, even when it is empty.
        if (o.lookTarget > 0)
            return lookText(o);
        // Integer division: a target of 500000 bytes reads 488 kB.
        if (o.fittedInto > 0)
            // The target in the kB of 1024 bytes it is given in.
            return QCoreApplication::translate("FileOutcome", "quality %1 to fit %2 kB")
                .arg(o.quality)
                .arg(o.fittedInto / 1024);
        if (o.atSourceQuality)
            return QCoreApplication::translate("FileOutcome", "quality %1, the photo's own")
                .arg(o.quality);
        break;
    case FileOutcome::Kind::Copied:
    case FileOutcome::Kind::Failed:
        break;
    }
    return {};
}

QString lookScoreText(double score)
{
    // Truncated, never rounded up to a look not reached: 79.96 reads 79.9, not 80.0.
    return QLocale().toString(std::floor(score * 10.0) / 10.0, 'f', 1);
}

QString lookText(const FileOutcome& o)
{
    // Image data kept as they were look as they did: only an encode has a look to tell.
    if (o.lookTarget <= 0 || o.kind != FileOutcome::Kind::Encoded)
        return {};
    // A result too small to measure is told before any score, since there is none to show.
    if (o.tooSmallForLook)
        return QCoreApplication::translate("FileOutcome",
                                           "quality %1, too small to measure its look")
            .arg(o.quality);
    // With no score, for example when no meter could be made, no look is told.
    if (!o.look)
        return {};
    if (o.fittedInto > 0)
        return QCoreApplication::translate("FileOutcome",
                                           "quality %1 to fit %2 kB, look %3 (%4 asked)")
            .arg(o.quality)
            .arg(o.fittedInto / 1024)
            .arg(lookScoreText(*o.look))
            .arg(o.lookTarget);
    // A score below the asked look is reported as not reached, at the quality that was written.
    if (*o.look < o.lookTarget)
        return QCoreApplication::translate("FileOutcome", "look %1 not reached (%2 at quality %3)")
            .arg(o.lookTarget)
            .arg(lookScoreText(*o.look))
            .arg(o.quality);
    return QCoreApplication::translate("FileOutcome", "quality %1 for look %2 (%3)")
        .arg(o.quality)
        .arg(o.lookTarget)
        .arg(lookScoreText(*o.look));
}

QString outcomeLine(const FileOutcome& o)
{
    // A file that was not processed shows only its reason.
    if (!o.processed())
        return o.reason;
    QString line = QStringLiteral("\u2192 ");
    // Width and height come first when they are known, as in "→ 4000 × 3000 · ".
    if (o.pixelSize.isValid())
        line += QStringLiteral("%1 \u00d7 %2 \u00b7 ")
                    .arg(o.pixelSize.width())
                    .arg(o.pixelSize.height());
    line += sizeAfterText(o.bytesBefore, o.bytesAfter);
    const QString how = outcomeHow(o);
    // The separator is added only when there is something to tell after it.
    return how.isEmpty() ? line : line + QStringLiteral(" \u00b7 ") + how;
}

} // namespace brelin
