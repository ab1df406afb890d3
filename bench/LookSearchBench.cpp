// SPDX-License-Identifier: GPL-3.0-or-later
// Automatic quality against its oracle: each photo fitted into 1920 pixels as a run fits
// it (its own quality the cap), encoded at every quality from 1 up and scored; for each
// look asked, the quality the search chooses and the probes it takes beside the lowest
// quality whose result reaches the look. With OUTDIR, the original as the score sees it
// (NAME.ppm) and each look's result (NAME-LOOK.jpg), for checking with the reference tool.
// Usage: brelin-bench-look-search [--out OUTDIR] LOOK[,LOOK...] FILE...
// Prints one line per photo and look: name, look, chosen quality, its score and bytes,
// probes, the oracle's quality and bytes ("-" where no quality reaches the look); then the
// score and bytes of every quality, one line per photo ("sweep NAME q:score:bytes ...").
#include "encoding/SourceQuality.h"
#include "look/LookMeter.h"
#include "platform/ByteSpan.h"
#include "processing/JpegReencoder.h"
#include "processing/LookEncode.h"
#include "processing/LookOriginal.h"
#include "processing/LookSearch.h"
#include "settings/SettingsRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <map>

using namespace brelin;

namespace {

void writePpm(const QString& path, const Bitmap& image)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QStringLiteral("P6\n%1 %2\n255\n").arg(image.width).arg(image.height).toLatin1());
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.row(y) + size_t(x) * size_t(image.channels);
            const char rgb[3] = {char(p[0]), char(p[image.channels >= 3 ? 1 : 0]),
                                 char(p[image.channels >= 3 ? 2 : 0])};
            file.write(rgb, 3);
        }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString out;
    if (args.size() >= 2 && args[0] == QLatin1String("--out")) {
        out = args[1];
        QDir().mkpath(out);
        args = args.mid(2);
    }
    if (args.size() < 2) {
        std::fprintf(stderr,
                     "usage: brelin-bench-look-search [--out OUTDIR] LOOK[,LOOK...] FILE...\n");
        return 2;
    }
    std::vector<int> looks;
    for (const QString& l : args[0].split(QLatin1Char(',')))
        looks.push_back(l.toInt());
    QVariantMap prefs = initialRecord();
    const QString tmp = QDir::temp().filePath(QStringLiteral("brelin-bench-look-search"));
    QDir().mkpath(tmp);
    for (int i = 1; i < args.size(); ++i) {
        const QString name = QFileInfo(args[i]).completeBaseName();
        JpegReencoder encoder(prefs, tmp);
        encoder.setKeepsScaledImage(true);
        if (!encoder.load(args[i])) {
            std::fprintf(stderr, "%s: cannot be read\n", qPrintable(args[i]));
            continue;
        }
        const auto own = sourceQuality(bytesOf(encoder.sourceBytes()));
        const int highest = own ? std::min(100, *own) : 100;
        const auto made = encoder.makeAndScaleJPEG(1.0f);
        const auto original =
            originalAtSize(bytesOf(encoder.sourceBytes()), plannedResultSize(encoder, true),
                           plannedFactor(encoder, true));
        if (!made || !original) {
            std::fprintf(stderr, "%s: cannot be encoded\n", qPrintable(args[i]));
            continue;
        }
        QFile::remove(*made);
        const LookScorer scorer(std::make_shared<const LookMeter>(*original),
                                lookOrientation(encoder));
        std::map<int, std::pair<double, std::vector<uint8_t>>> sweep;
        for (int q = 1; q <= highest; ++q) {
            auto bytes = encoder.encodeAgain(float(q) / 100.0f);
            const auto score = bytes ? scorer.score(*bytes) : std::nullopt;
            if (!score)
                break;
            sweep[q] = {*score, std::move(*bytes)};
        }
        if (sweep.size() != size_t(highest))
            continue;
        if (!out.isEmpty())
            writePpm(QDir(out).filePath(name + QStringLiteral(".ppm")), *original);
        for (int look : looks) {
            LookSearch search(look, highest, firstQualityForLook(look, highest));
            while (!search.done())
                search.answer(sweep.at(search.next()).first);
            const int q = search.result();
            int oracle = 0;
            for (const auto& [quality, result] : sweep)
                if (result.first >= look) {
                    oracle = quality;
                    break;
                }
            std::printf("%s\t%d\t%d\t%.3f\t%zu\t%d\t%s\t%s\n", qPrintable(name), look, q,
                        sweep.at(q).first, sweep.at(q).second.size(), search.probes(),
                        oracle ? qPrintable(QString::number(oracle)) : "-",
                        oracle ? qPrintable(QString::number(sweep.at(oracle).second.size())) : "-");
            if (!out.isEmpty()) {
                QFile file(QDir(out).filePath(QStringLiteral("%1-%2.jpg").arg(name).arg(look)));
                if (file.open(QIODevice::WriteOnly))
                    file.write(toByteArray(sweep.at(q).second));
            }
        }
        std::printf("sweep %s", qPrintable(name));
        for (const auto& [quality, result] : sweep)
            std::printf(" %d:%.3f:%zu", quality, result.first, result.second.size());
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
