// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/PhotoComparison.h"

#include "filelist/BRFileURL.h"
#include "look/LookMeter.h"
#include "platform/ByteSpan.h"
#include "platform/ExifOrientation.h"
#include "platform/JpegCodec.h"
#include "processing/BRProcessor.h"
#include "processing/JpegReencoder.h"
#include "processing/LookOriginal.h"
#include "processing/ScaledImageCache.h"
#include "scaling/BRLanczosScaleTransform.h"
#include "scaling/Orientation.h"
#include "settings/SettingsRecord.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cmath>
#include <thread>

namespace brelin {
namespace {

// A run that shows nothing and asks nothing: the view shows what it would write, also
// over an existing file.
class QuietWindows : public ProcessWindows
{
public:
    // Every existing file is replaced, for this one and all after it, so the dry run plans a
    // result even where the destination already exists.
    ReplaceAnswer askReplace(const QString&) override { return {true, true}; }
    void showProgress(int, std::function<void()>) override {}
    void setProgress(int, int, const QString&) override {}
    void closeProgress() override {}
    void showUnprocessed(const QList<UnprocessedFile>&) override {}
    void runDidEnd(const RunSummary&) override {}
};

// Gives an empty array when the file cannot be opened; readJpegInfo then fails on it.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives, for example, "4000 × 3000".
QString pixelSizeText(QSize size)
{
    return QStringLiteral("%1 \u00d7 %2").arg(size.width()).arg(size.height());
}

// The result's size, upright, as the settings plan it, and the factor it is scaled by;
// an invalid size when the photo cannot be read.
std::pair<QSize, double> plannedSize(const QString& source, const QVariantMap& prefs)
{
    // The reencoder is used only to plan the size here. A load failure returns an invalid QSize
    // with factor 0.0, and compare then starts no early original.
    JpegReencoder plan(prefs, QString());
    if (!plan.load(source))
        return {};
    const bool recompress = recordFlag(prefs, key::Recompress);
    return {plannedResultSize(plan, recompress), plannedFactor(plan, recompress)};
}

} // namespace

// Worked example: a 4000 × 3000 photo of 2,340,000 bytes reads "Original · 4000 × 3000 · 2.3 MB",
// using SI units with one decimal. The pixel size is left out when it is unknown.
QString originalCaption(const Comparison& c)
{
    QString text = QCoreApplication::translate("PhotoComparison", "Original");
    if (c.originalSize.isValid())
        text += QStringLiteral(" \u00b7 ") + pixelSizeText(c.originalSize);
    return text + QStringLiteral(" \u00b7 ") +
           QLocale().formattedDataSize(c.originalBytes, 1, QLocale::DataSizeSIFormat);
}

QString resultCaption(const Comparison& c)
{
    const FileOutcome& o = c.outcome;
    const QString result = QCoreApplication::translate("PhotoComparison", "Result");
    if (!o.processed())
        return QCoreApplication::translate("PhotoComparison", "Result: not made");
    QString text = result;
    if (o.pixelSize.isValid())
        text += QStringLiteral(" \u00b7 ") + pixelSizeText(o.pixelSize);
    text += QStringLiteral(" \u00b7 ") + sizeAfterText(o.bytesBefore, o.bytesAfter);
    QString how = outcomeHow(o);
    if (how.isEmpty() && o.kind == FileOutcome::Kind::Encoded)
        how = QCoreApplication::translate("PhotoComparison", "quality %1").arg(o.quality);
    if (how.isEmpty() && o.kind == FileOutcome::Kind::Copied)
        how = QCoreApplication::translate("FileOutcome", "kept its image data");
    if (!how.isEmpty())
        text += QStringLiteral(" \u00b7 ") + how;
    // Every result's look, so that the numbers come to mean something; a look searched for
    // is told above already. Truncated: a look is never shown above what it is.
    if (c.look && lookText(o).isEmpty())
        text +=
            QStringLiteral(" \u00b7 ") + QCoreApplication::translate("PhotoComparison", "look %1")
                                             .arg(QLocale().toString(int(std::floor(*c.look))));
    return text;
}

// The cache is handed to every run that compare starts, so scaled images carry over from one
// comparison to the next.
PhotoComparer::PhotoComparer() : scaled_(std::make_shared<ScaledImageCache>()) {}

PhotoComparer::~PhotoComparer() = default;

void PhotoComparer::setToolPaths(const QString& rdjpgcom, const QString& wrjpgcom)
{
    rdjpgcom_ = rdjpgcom;
    wrjpgcom_ = wrjpgcom;
}

// A dry run makes the result in memory while a second thread prepares the original. The result is
// then decoded upright, the original is matched to its size, and the two are scored. Each check of
// the abandon flag ends with nullopt.
std::optional<Comparison> PhotoComparer::compare(const QString& source, const QVariantMap& prefs,
                                                 const std::atomic<bool>* abandon)
{
    const auto abandoned = [&] { return abandon && abandon->load(); };
    Comparison made;
    made.source = source;
    made.prefs = prefs;
    made.originalBytes = QFileInfo(source).size();
    // The original is made at the size the settings plan for the result while the result
    // is made, on the other core; a result of another size has it made again below.
    const auto [planned, factor] = plannedSize(source, prefs);
    std::shared_ptr<const Bitmap> early;
    std::thread originalMaker;
    // The thread writes early and made.originalSize by reference. It is joined before the run's
    // outcomes are read and before any return; destroying a joinable std::thread would call
    // std::terminate.
    if (planned.isValid())
        originalMaker = std::thread(
            [&] { early = originalAt(source, planned, factor, made.originalSize, abandon); });
    {
        QuietWindows windows;
        BRProcessor run(nullptr, windows, {BRFileURL::makeWithPath(source)}, prefs);
        if (!rdjpgcom_.isEmpty())
            run.setToolPaths(rdjpgcom_, wrjpgcom_);
        // A dry run that keeps its results leaves the encoded bytes in the outcome, where they are
        // decoded below.
        run.setDryRun(true);
        run.setKeepsResults(true);
        run.setScaledImageCache(scaled_);
        run.setAbandonFlag(abandon);
        run.startProcess();
        if (originalMaker.joinable())
            originalMaker.join();
        if (run.outcomes().empty())
            return std::nullopt;
        // The run was given this one file, so the first outcome is its outcome.
        made.outcome = run.outcomes().front();
    }
    if (abandoned())
        return std::nullopt;
    if (made.outcome.processed())
        if (auto pixels = decodedUpright(bytesOf(made.outcome.result), 1))
            made.result = std::make_shared<const Bitmap>(std::move(*pixels));
    if (abandoned())
        return std::nullopt;
    const QSize size = made.result ? QSize(made.result->width, made.result->height) : QSize();
    // The early original is used only when it is exactly the result's size. Otherwise it is made
    // again at that size with factor 0.0, or at the photo's own size when there is no result.
    made.original = early && size.isValid() && QSize(early->width, early->height) == size
                        ? early
                        : originalAt(source, size, 0.0, made.originalSize, abandon);
    if (abandoned())
        return std::nullopt;
    if (made.original && made.result) {
        // A photo too small to measure has no look to tell.
        const LookMeter meter(*made.original);
        LookPlane<float> differences;
        if (meter.measurable())
            made.look = meter.score(*made.result, &differences);
        // The difference map is kept only when a score was made and the map holds values.
        if (made.look && !differences.values.empty())
            made.differences = std::make_shared<const LookPlane<float>>(std::move(differences));
    }
    if (abandoned())
        return std::nullopt;
    return made;
}

// Keeps two one-entry caches: decoded_ for the DCT-reduced upright decode, and resized_ for the
// last size made from it. Each is keyed on the path, byte size, modification time and shrink; the
// resized key also carries the target size and factor.
std::shared_ptr<const Bitmap> PhotoComparer::originalAt(const QString& source, QSize size,
                                                        double factor, QSize& fullSize,
                                                        const std::atomic<bool>* abandon)
{
    const auto abandoned = [&] { return abandon && abandon->load(); };
    const QFileInfo file(source);
    // The byte size and modification time are part of the key, so a photo changed at the same path
    // misses the cache.
    const QString photo = file.absoluteFilePath() + QChar(u'\n') + QString::number(file.size()) +
                          QChar(u'\n') + QString::number(file.lastModified().toMSecsSinceEpoch());
    const QByteArray jpeg = readAll(source);
    JpegError error;
    const auto info = readJpegInfo(bytesOf(jpeg), error);
    // A photo that cannot be read drops the decoded cache, so a later call cannot return that
    // entry.
    if (!info) {
        decoded_.reset();
        decodedKey_.clear();
        return nullptr;
    }
    const bool swap = swapsSides(jpegOrientation(bytesOf(jpeg)));
    const int fullW = swap ? info->height : info->width;
    const int fullH = swap ? info->width : info->height;
    // fullSize is set even if a later step fails.
    fullSize = QSize(fullW, fullH);
    if (!size.isValid())
        size = QSize(fullW, fullH); // no result: the original at its own size
    // Reduced in the DCT domain while that leaves twice the pixels Lanczos makes, as a
    // run reduces it.
    const int shrink = originalShrink(QSize(fullW, fullH), size);
    const QString key = photo + QChar(u'\n') + QString::number(shrink);
    if (abandoned())
        return nullptr;
    // The photo is decoded again only when its key changed or there is no earlier decode.
    if (key != decodedKey_ || !decoded_) {
        decoded_.reset();
        auto upright = decodedUpright(bytesOf(jpeg), shrink);
        if (!upright) {
            decodedKey_.clear();
            return nullptr;
        }
        decoded_ = std::make_shared<const Bitmap>(std::move(*upright));
        decodedKey_ = key;
    }
    const Bitmap& in = *decoded_;
    // When the reduced decode already has the wanted size, the cached bitmap is shared, not
    // resized.
    if (in.width == size.width() && in.height == size.height())
        return decoded_;
    const QString sized =
        key + QStringLiteral("\n%1x%2@%3").arg(size.width()).arg(size.height()).arg(factor);
    if (sized == resizedKey_ && resized_)
        return resized_;
    if (abandoned())
        return nullptr;
    // The old entry is dropped before resizing, so a failed resize leaves no key that a later call
    // could match to it.
    resized_.reset();
    resizedKey_.clear();
    auto out = placedAsARun(in, QSize(fullW, fullH), size, factor);
    if (!out)
        return nullptr;
    resized_ = std::make_shared<const Bitmap>(std::move(*out));
    resizedKey_ = sized;
    return resized_;
}

} // namespace brelin
