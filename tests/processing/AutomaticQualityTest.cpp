// SPDX-License-Identifier: GPL-3.0-or-later
// Automatic quality: the search's rule on score curves made by hand, then whole runs on
// real photos checked against scores made independently of the run (the original as the
// compare view makes it, neighbouring qualities encoded again), with the size target, the
// photo's own quality and a record without the key.
#include "look/LookMeter.h"
#include "platform/BRLog.h"
#include "platform/ByteSpan.h"
#include "processing/BRProcessor.h"
#include "processing/JpegReencoder.h"
#include "processing/LookEncode.h"
#include "processing/LookOriginal.h"
#include "processing/LookSearch.h"
#include "processing/RecordingWindows.h"
#include "settings/SettingsRecord.h"
#include "support/Coefficients.h"
#include "support/JpegFiles.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <set>

using namespace brelin;
using namespace brelin::test;

namespace {

// Whether `q` is an answer by the rule's own terms: it reaches the target and the quality
// below it does not (or it is 1); or it is the highest and nothing reached.
bool isAnswer(const std::function<double(int)>& score, int target, int highest, int q, bool reached)
{
    if (!reached)
        return q == highest && score(highest) < target;
    return score(q) >= target && (q == 1 || score(q - 1) < target);
}

} // namespace

TEST(LookSearch, FindsTheLowestQualityOnEveryCurve)
{
    struct Curve
    {
        const char* name;
        std::function<double(int)> score;
        bool monotonic;
    };
    const Curve curves[] = {
        {"steps of ten", [](int q) { return 40.0 + 10.0 * (q / 10); }, true},
        {"straight", [](int q) { return 30.0 + 0.5 * q; }, true},
        {"saturating", [](int q) { return 95.0 - 70.0 * std::exp(-q / 30.0); }, true},
        {"flat then steep", [](int q) { return q < 85 ? 60.0 + 0.05 * q : 0.9 * q + 4.0; }, true},
        {"everything looks fine", [](int) { return 96.0; }, true},
        {"a dip above a rise",
         [](int q) { return 20.0 + 0.7 * q - (q == 81 || q == 82 ? 9.0 : 0.0); }, false},
        {"noisy", [](int q) { return 25.0 + 0.6 * q + 0.8 * std::sin(q * 1.7); }, false},
    };
    for (const Curve& c : curves)
        for (int target : {50, 70, 80, 90})
            for (int highest : {100, 75}) {
                SCOPED_TRACE(std::string(c.name) + ", look " + std::to_string(target) + ", up to " +
                             std::to_string(highest));
                LookSearch search(target, highest, firstQualityForLook(target, highest));
                std::set<int> tried;
                while (!search.done()) {
                    ASSERT_TRUE(tried.insert(search.next()).second) << "tried twice";
                    ASSERT_GE(search.next(), 1);
                    ASSERT_LE(search.next(), highest);
                    search.answer(c.score(search.next()));
                }
                EXPECT_TRUE(isAnswer(c.score, target, highest, search.result(), search.reached()))
                    << "answer " << search.result();
                if (c.monotonic) {
                    int lowest = 0;
                    for (int q = highest; q >= 1 && c.score(q) >= target; --q)
                        lowest = q;
                    EXPECT_EQ(search.result(), lowest ? lowest : highest);
                    EXPECT_EQ(search.reached(), lowest != 0);
                }
                EXPECT_LE(search.probes(), 10);
            }
}

namespace {

class AutomaticQuality : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    RecordingWindows windows;
    QVariantMap prefs = initialRecord(); // fits into 1920: these photos keep their size

    QString photo(const QString& from) const
    {
        const QString to = dir.filePath(QFileInfo(from).fileName());
        QFile::copy(dataDir() + QStringLiteral("/photos/") + from, to);
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }
    // A test photo saved by cjpeg at `quality`, and the run set to halve it: so that no
    // result of its own size gives way to its own smaller data.
    QString halvedPhotoSavedAt(int quality)
    {
        prefs[key::ScalingType] = int(ScaleByFactor);
        prefs[key::ScalingFactor] = 0.5;
        const QString source = dir.filePath(QStringLiteral("at%1.jpg").arg(quality));
        const QByteArray ppm =
            decodeWithDjpeg(dataDir() + QStringLiteral("/photos/orientation/landscape_1.jpg"));
        writeBytes(source, run(QStringLiteral("cjpeg"),
                               {QStringLiteral("-quality"), QString::number(quality)}, ppm)
                               .out);
        return source;
    }
    FileOutcome runOn(const QString& source)
    {
        BRProcessor processor(nullptr, windows, {BRFileURL::makeWithPath(source)}, prefs);
        processor.setDryRun(true);
        processor.setKeepsResults(true);
        processor.startProcess();
        EXPECT_EQ(processor.outcomes().size(), 1u);
        return processor.outcomes().empty() ? FileOutcome() : processor.outcomes().front();
    }
    // The score of `jpeg` against `source` made as the compare view makes it, shown upright.
    double scoreOf(const QString& source, const QByteArray& jpeg) const
    {
        const auto shown = decodedUpright(bytesOf(jpeg), 1);
        JpegReencoder plan(prefs, dir.path());
        if (!shown || !plan.load(source))
            return -1.0;
        const auto pixels =
            originalAtSize(bytesOf(readBytes(source)), QSize(shown->width, shown->height),
                           plannedFactor(plan, true));
        return pixels ? LookMeter(*pixels).score(*shown).value_or(-1.0) : -1.0;
    }
    // The score of the image a run encodes for `source` at quality q (markers left out,
    // so turned as the run's scorer turns it); an automatic run searches with halved chroma.
    double scoreAt(const QString& source, int q) const
    {
        JpegReencoder encoder(prefs, dir.path());
        encoder.setChroma(JpegReencoder::Chroma::Halved);
        const auto made = encoder.makeAndScaleJPEG(source, float(q) / 100.0f);
        const auto original =
            originalAtSize(bytesOf(encoder.sourceBytes()), plannedResultSize(encoder, true),
                           plannedFactor(encoder, true));
        if (!made || !original)
            return -1.0;
        const LookScorer scorer(std::make_shared<const LookMeter>(*original),
                                lookOrientation(encoder));
        return scorer.score(bytesOf(readBytes(*made))).value_or(-1.0);
    }
};

} // namespace

// The quality chosen reaches the look and the one below it does not, both scored apart
// from the run; the file written decodes to the pixels the run scored; upright whether
// the encoder turns the pixels (EXIF removed) or leaves the turn to the viewer.
TEST_F(AutomaticQuality, WritesTheLowestQualityThatReachesTheLook)
{
    struct Case
    {
        const char* photo;
        int look;
        int removeExif;
    };
    const Case cases[] = {
        {"orientation/landscape_1.jpg", 70, 0},
        {"orientation/landscape_1.jpg", 85, 0},
        {"orientation/landscape_6.jpg", 80, 0},
        {"orientation/landscape_6.jpg", 80, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.photo) + " for look " + std::to_string(c.look));
        prefs[key::TargetLook] = c.look;
        prefs[key::RemoveEXIF] = c.removeExif;
        const QString source = photo(QString::fromLatin1(c.photo));
        const FileOutcome o = runOn(source);
        ASSERT_TRUE(o.processed()) << o.reason.toStdString();
        ASSERT_TRUE(o.look);
        EXPECT_EQ(o.lookTarget, c.look);
        EXPECT_GE(*o.look, c.look);
        EXPECT_EQ(scoreOf(source, o.result), *o.look);
        const double below = scoreAt(source, o.quality - 1);
        EXPECT_GE(below, 0.0);
        EXPECT_LT(below, c.look);
        EXPECT_EQ(scoreAt(source, o.quality), *o.look);
        EXPECT_EQ(lookText(o), QStringLiteral("quality %1 for look %2 (%3)")
                                   .arg(o.quality)
                                   .arg(c.look)
                                   .arg(lookScoreText(*o.look)));
        QFile::remove(source);
    }
}

// The original is set where the run puts its pixels: fitted to 1901 pixels, a 2048 × 1536
// photo has 1425.75 rows of which the run writes 1425; stretched over the 1425 instead, its
// bottom rows would sit half a pixel off and cost the result many points.
TEST_F(AutomaticQuality, ScoresAgainstTheOriginalWhereTheRunPutsItsPixels)
{
    prefs[key::ScalingFixedValue] = 1901;
    const QString source = photo(QStringLiteral("large_with_exif.jpg"));
    JpegReencoder encoder(prefs, dir.path());
    const auto made = encoder.makeAndScaleJPEG(source, 1.0f);
    ASSERT_TRUE(made);
    const auto shown = decodedUpright(bytesOf(readBytes(*made)), 1);
    ASSERT_TRUE(shown);
    ASSERT_EQ(QSize(shown->width, shown->height), QSize(1901, 1425));
    const auto placed = originalAtSize(bytesOf(encoder.sourceBytes()), QSize(1901, 1425),
                                       plannedFactor(encoder, true));
    const auto stretched = originalAtSize(bytesOf(encoder.sourceBytes()), QSize(1901, 1425), 0.0);
    ASSERT_TRUE(placed && stretched);
    const double atPlace = *LookMeter(*placed).score(*shown);
    const double atStretch = *LookMeter(*stretched).score(*shown);
    // Quality 100 at 4:2:0 scores about 89 here; stretched, about 74.
    EXPECT_GT(atPlace, 85.0);
    EXPECT_GT(atPlace, atStretch + 10.0);
}

// Both ways round: a size target the look's result fits leaves it alone; one it does not
// fit wins, below the look's quality, and the outcome says what the look became.
TEST_F(AutomaticQuality, GivesWayToASizeTargetOnlyWhereItMustTo)
{
    const QString source = photo(QStringLiteral("orientation/landscape_1.jpg"));
    prefs[key::TargetLook] = 80;
    const FileOutcome free = runOn(source);
    ASSERT_TRUE(free.processed());

    prefs[key::MaxSize] = int(free.bytesAfter + 4096);
    const FileOutcome roomy = runOn(source);
    EXPECT_EQ(roomy.quality, free.quality);
    EXPECT_EQ(roomy.fittedInto, 0);
    EXPECT_EQ(roomy.look, free.look);

    prefs[key::MaxSize] = int(free.bytesAfter * 2 / 3);
    const FileOutcome tight = runOn(source);
    ASSERT_TRUE(tight.processed()) << tight.reason.toStdString();
    EXPECT_LT(tight.quality, free.quality);
    EXPECT_LE(tight.bytesAfter, prefs[key::MaxSize].toInt());
    EXPECT_EQ(tight.fittedInto, prefs[key::MaxSize].toInt());
    EXPECT_EQ(tight.lookQuality, free.quality);
    ASSERT_TRUE(tight.look);
    EXPECT_LT(*tight.look, 80.0);
    EXPECT_EQ(scoreOf(source, tight.result), *tight.look);
    EXPECT_TRUE(lookText(tight).contains(QStringLiteral("(80 asked)")));
}

// A photo saved at quality 60 is not encoded above it for a look it cannot reach there,
// and says so; allowed a higher quality, it reaches it.
TEST_F(AutomaticQuality, KeepsThePhotosOwnQualityAsTheCap)
{
    const QString source = halvedPhotoSavedAt(60);
    prefs[key::TargetLook] = 95;
    const FileOutcome capped = runOn(source);
    ASSERT_TRUE(capped.processed()) << capped.reason.toStdString();
    EXPECT_EQ(capped.quality, 60);
    ASSERT_TRUE(capped.look);
    EXPECT_LT(*capped.look, 95.0);
    EXPECT_EQ(
        lookText(capped),
        QStringLiteral("look 95 not reached (%1 at quality 60)").arg(lookScoreText(*capped.look)));

    prefs[key::AllowHigherQuality] = 1;
    const FileOutcome allowed = runOn(source);
    ASSERT_TRUE(allowed.look);
    EXPECT_GT(allowed.quality, 60);
    EXPECT_GT(*allowed.look, *capped.look);
}

// Halved chroma cannot reach every look: at half size, a photo saved at quality 100 falls
// short of 93 at any quality with it, and reaches it with the chroma at full resolution;
// a look halved chroma reaches keeps it.
TEST_F(AutomaticQuality, TakesFullChromaWhereHalvedMissesTheLook)
{
    const QString source = halvedPhotoSavedAt(100);
    // The luma's sampling factor: 2 in 4:2:0, 1 in 4:4:4.
    const auto lumaSampling = [](const QByteArray& jpeg) {
        const auto list = coefficientsOf(jpeg);
        return list && list->size() > 4 ? (*list)[3] : 0;
    };
    ASSERT_LT(scoreAt(source, 100), 93.0);
    prefs[key::TargetLook] = 93;
    const FileOutcome full = runOn(source);
    ASSERT_TRUE(full.processed()) << full.reason.toStdString();
    ASSERT_TRUE(full.look);
    EXPECT_GE(*full.look, 93.0);
    EXPECT_EQ(lumaSampling(full.result), 1);
    EXPECT_EQ(scoreOf(source, full.result), *full.look);

    prefs[key::TargetLook] = 85;
    const FileOutcome halved = runOn(source);
    ASSERT_TRUE(halved.look);
    EXPECT_GE(*halved.look, 85.0);
    EXPECT_EQ(lumaSampling(halved.result), 2);
}

// Records written before the key, and values no look has, encode at Quality as before;
// the value out of range says so in the log.
TEST_F(AutomaticQuality, LeavesARecordWithoutALookAsItWas)
{
    const QString source = photo(QStringLiteral("orientation/landscape_1.jpg"));
    prefs.remove(key::TargetLook);
    const FileOutcome before = runOn(source);
    ASSERT_TRUE(before.processed());
    EXPECT_EQ(before.quality, 80);
    EXPECT_EQ(before.lookTarget, 0);
    EXPECT_FALSE(before.look);
    EXPECT_TRUE(lookText(before).isEmpty());

    std::mutex mutex;
    QStringList lines;
    const LogObserver previous = setLogObserver([&](std::string_view line) {
        const std::lock_guard lock(mutex);
        lines << QString::fromUtf8(line.data(), qsizetype(line.size()));
    });
    for (const QVariant& value : {QVariant(120), QVariant(29), QVariant(QStringLiteral("high"))}) {
        prefs[key::TargetLook] = value;
        const FileOutcome outOfRange = runOn(source);
        EXPECT_EQ(outOfRange.quality, 80);
        EXPECT_EQ(outOfRange.lookTarget, 0);
        EXPECT_EQ(outOfRange.result, before.result);
    }
    setLogObserver(previous);
    EXPECT_EQ(lines.filter(QStringLiteral("is not a look from 30 to 95")).size(), 3);
}
