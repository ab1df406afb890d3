// SPDX-License-Identifier: GPL-3.0-or-later
// The list's second lines: a photo's pixel size and bytes once read off the interface
// thread, then after a run what became of each photo and folder, until a setting changes.
#include "filelist/BRFileListModel.h"
#include "platform/ByteSpan.h"
#include "processing/PhotoFacts.h"
#include "settings/SettingsRecord.h"
#include "support/JpegFiles.h"
#include "support/TestEnv.h"
#include "ui/BRController.h"
#include "ui/NameCell.h"
#include "ui/PhotoFactsLoader.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brelin;
using namespace brelin::test;

namespace {

// Each test gets a fresh fixture, so the temporary folder holds only that test's copies. The
// "-small" results of every run are written beside those copies.
class ListLines : public ::testing::Test
{
protected:
    // QTemporaryDir removes itself and its contents by default when the fixture is destroyed, so
    // results left by a run do not outlive the test.
    QTemporaryDir dir;
    BRController controller;

    // Copies `from` to `name` inside the temporary folder and returns the copy's full path. Any
    // subfolder in the name is created first, so "album/a.jpg" makes "album" before copying into
    // it.
    QString copy(const QString& from, const QString& name)
    {
        QDir().mkpath(QFileInfo(dir.filePath(name)).path());
        QFile::copy(from, dir.filePath(name));
        return dir.filePath(name);
    }
    // The line the list shows for the row of `path`, and whether it is a failure's.
    std::pair<QString, bool> lineOf(const QString& path) const
    {
        // The search runs depth first. Each row's own path is compared before its children are
        // searched. A subtree that does not hold the path returns an invalid index, so the first
        // match in row order wins.
        BRFileListModel* model = controller.fileList();
        // The lambda is held in a std::function so that it can call itself for each child level.
        std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) {
            for (int row = 0; row < model->rowCount(parent); ++row) {
                const QModelIndex at = model->index(row, 0, parent);
                if (model->nodeAt(at)->path() == path)
                    return at;
                if (const QModelIndex below = find(at); below.isValid())
                    return below;
            }
            return QModelIndex();
        };
        const QModelIndex at = find({});
        // A path that is not in the list gives an empty text and false.
        if (!at.isValid())
            return {};
        // A run's line takes precedence. When that role holds no value, as before any run or after
        // a setting changes, the node's additional information is shown instead. Before a run,
        // that is the facts line.
        const QVariant line = at.data(BRFileListModel::RunLineRole);
        return {line.isValid() ? line.toString() : model->nodeAt(at)->additionalInformation(),
                at.data(BRFileListModel::RunFailedRole).toBool()};
    }
    // Every listed photo's facts, read as drawing the rows would ask for them.
    void readFacts()
    {
        // Requests are answered off the interface thread. Only after waitForReads do the rows
        // carry pixel size and bytes, so the first expectations depend on this wait.
        for (const BRFileURLPtr& file : controller.fileList()->allfiles())
            controller.photoFacts()->request(*file);
        controller.photoFacts()->waitForReads();
    }
    // Starts from the panel's current record and overrides only the given keys. Settings from an
    // earlier call therefore carry over into the next run unless they are named again.
    void runWith(const QVariantMap& changes)
    {
        QVariantMap record = controller.buildPrefs();
        for (auto it = changes.begin(); it != changes.end(); ++it)
            record.insert(it.key(), it.value());
        controller.setValuesFrom(record);
        controller.process();
    }
};

// Uses the locale's SI format with one decimal, in powers of 1000. For example, 1234567 bytes
// gives "1.2 MB" in an English locale.
QString sizeText(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

// Reads the whole file and asks uprightPixelSize for its dimensions, so expected lines are
// measured the same way for sources and results.
QSize sizeOfFile(const QString& path)
{
    return uprightPixelSize(bytesOf(readBytes(path)));
}

TEST_F(ListLines, EachRowSaysWhatItsPhotoBecame)
{
    const QString photos = dataDir() + QStringLiteral("/photos/");
    const QString single = copy(photos + QStringLiteral("large_with_exif.jpg"), "single.jpg");
    const QString a = copy(photos + QStringLiteral("Canon_40D.jpg"), "album/a.jpg");
    const QString b = copy(photos + QStringLiteral("Nikon_D70.jpg"), "album/b.jpg");
    // The damaged copy and the text file named d.jpg make the album hold four files. Only a and b
    // among them can produce results.
    const QString damaged = copy(corruptedPhoto(), "album/c.jpg");
    const QString text = dir.filePath(QStringLiteral("album/d.jpg"));
    writeBytes(text, "not a photo\n");
    controller.addFile(single);
    controller.addFile(dir.filePath(QStringLiteral("album")));
    readFacts();
    const QSize shape = sizeOfFile(single);
    // Before a run, the line joins the kind, the pixel width × height and the file size with
    // middle dots.
    EXPECT_EQ(lineOf(single).first, QStringLiteral("JPEG image \u00b7 %1 \u00d7 %2 \u00b7 %3")
                                        .arg(shape.width())
                                        .arg(shape.height())
                                        .arg(sizeText(QFileInfo(single).size())));
    // A .jpg name without a JPEG header gets only its kind, with no size or dimensions.
    EXPECT_EQ(lineOf(text).first, QStringLiteral("JPEG file")) << "it has no header";

    // Fitted into 64 pixels: re-encoded, failed, and the folder's total.
    runWith({{key::ScalingType, ScaleToLength},
             {key::ScalingFixedType, FixedLongerSide},
             {key::ScalingFixedValue, 64},
             {key::TargetLook, 0}});
    // Builds the expected line for the result "<base>-small.jpg" written beside `source`. The
    // change is negated so that a reduction prints after the minus sign. For example, 200000 bytes
    // down to 50000 gives a change of −75, shown as "(−75 %)".
    const auto resultLine = [&](const QString& source) {
        const QString made = QFileInfo(source).path() + QLatin1Char('/') +
                             QFileInfo(source).completeBaseName() + QStringLiteral("-small.jpg");
        const QSize size = sizeOfFile(made);
        const double change = 100.0 * double(QFileInfo(made).size() - QFileInfo(source).size()) /
                              double(QFileInfo(source).size());
        return QStringLiteral("\u2192 %1 \u00d7 %2 \u00b7 %3 (\u2212%4 %)")
            .arg(size.width())
            .arg(size.height())
            .arg(sizeText(QFileInfo(made).size()))
            .arg(std::lround(-change));
    };
    // The folder's totals count only a and b, the two photos that were written. The damaged copy
    // and the text file make up the "2 not processed" in its line.
    const qint64 before = QFileInfo(a).size() + QFileInfo(b).size();
    const qint64 after = QFileInfo(dir.filePath(QStringLiteral("album/a-small.jpg"))).size() +
                         QFileInfo(dir.filePath(QStringLiteral("album/b-small.jpg"))).size();
    // After the size, how it was made where that is more than the quality asked.
    const struct
    {
        // Fields: the row's path, the exact line expected for it, and whether the row must be
        // flagged as a failure.
        QString path;
        QString line;
        bool failed;
    } rows[] = {
        {single, resultLine(single), false},
        {a, resultLine(a) + QStringLiteral(" \u00b7 quality 65, the photo's own"), false},
        {damaged, QStringLiteral("The image data are damaged."), true},
        {dir.filePath(QStringLiteral("album")),
         QStringLiteral("Directory with 4 file(s) \u00b7 %1 \u2192 %2 (\u2212%3 %) \u00b7 2 not "
                        "processed")
             .arg(sizeText(before), sizeText(after))
             .arg(std::lround(100.0 * double(before - after) / double(before))),
         false},
    };
    // SCOPED_TRACE tags any failing expectation in this iteration with the row's path.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path.toStdString());
        EXPECT_EQ(lineOf(row.path).first, row.line);
        EXPECT_EQ(lineOf(row.path).second, row.failed);
    }

    // Deletes every "-small" result in the album and the single photo's result, so the next run
    // starts with no results beside the sources.
    const auto removeResults = [&] {
        for (const QString& made :
             QDir(dir.filePath(QStringLiteral("album"))).entryList({QStringLiteral("*-small.jpg")}))
            QFile::remove(dir.filePath(QStringLiteral("album/") + made));
        QFile::remove(dir.filePath(QStringLiteral("single-small.jpg")));
    };

    // With a look, the line says the quality it took and the score it measured.
    removeResults();
    // Only these two keys change. The scaling type and fixed type carry over from the first run,
    // so the longer side becomes 400. The expected line shows a whole-number quality and a score
    // with one decimal.
    runWith({{key::ScalingFixedValue, 400}, {key::TargetLook, 70}});
    const QRegularExpression withLook(QStringLiteral(
        "^\u2192 400 \u00d7 300 \u00b7 .+ \u00b7 quality \\d+ for look 70 \\(\\d+\\.\\d\\)$"));
    EXPECT_TRUE(withLook.match(lineOf(single).first).hasMatch())
        << lineOf(single).first.toStdString();

    // At its own size and quality 100, re-encoding makes it larger: the data are kept.
    removeResults();
    // Either ending is accepted: with or without ", losslessly optimised" after "kept its image
    // data".
    runWith({{key::ScalingType, KeepSize}, {key::Quality, 100}, {key::AllowHigherQuality, 1}});
    EXPECT_TRUE(lineOf(a).first.endsWith(QStringLiteral(" \u00b7 kept its image data, "
                                                        "losslessly optimised")) ||
                lineOf(a).first.endsWith(QStringLiteral(" \u00b7 kept its image data")))
        << lineOf(a).first.toStdString();

    // A change of a setting ends the lines; the facts come back.
    QVariantMap record = controller.buildPrefs();
    // Applying a changed record without a run clears the run lines, so every row falls back to its
    // facts. The text file reads "JPEG file" again and is no longer flagged as failed.
    record.insert(key::Quality, 50);
    controller.setValuesFrom(record);
    EXPECT_EQ(lineOf(text), std::make_pair(QStringLiteral("JPEG file"), false));
    EXPECT_TRUE(lineOf(single).first.startsWith(QStringLiteral("JPEG image \u00b7 ")));
}

} // namespace
