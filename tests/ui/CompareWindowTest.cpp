// SPDX-License-Identifier: GPL-3.0-or-later
// The compare window: it shows what a run would write for the selected photo under the
// settings as they stand, the newest settings' result in the end however fast they
// change, and its view zooms and pans both halves in step.
#include "ui/CompareWindow.h"
#include "filelist/BRFileListModel.h"
#include "settings/SettingsRecord.h"
#include "support/JpegFiles.h"
#include "support/RunOutput.h"
#include "support/TestEnv.h"
#include "ui/BRController.h"

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

#include <cmath>

using namespace brelin;
using namespace brelin::test;

namespace {

class CompareWindowTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // One controller per test, with its main window; compareWindow() is reached through it.
    BRController controller;

    // Replaces any selection with the whole first row of the file list.
    void selectFirstRow()
    {
        auto* list = controller.window()->findChild<QTreeView*>(QStringLiteral("filesOutline"));
        list->selectionModel()->select(controller.fileList()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
    }
    // Waits until the window shows the current settings' result.
    bool settled()
    {
        CompareWindow* window = controller.compareWindow();
        return QTest::qWaitFor(
            [&] {
                // Settled means no update is running, a result is shown, and that result was made
                // from the settings the panel builds now. The wait gives up after 60 seconds.
                return window && !window->isUpdating() && window->shown() &&
                       window->shown()->prefs == controller.buildPrefs();
            },
            60000);
    }
};

TEST_F(CompareWindowTest, ShowsWhatARunWritesForTheNewestSettings)
{
    const QString photo = dataDir() + QStringLiteral("/photos/large_with_exif.jpg");
    controller.addFile(photo);
    selectFirstRow();
    controller.window()->findChild<QPushButton*>(QStringLiteral("compareButton"))->click();
    ASSERT_TRUE(settled());
    CompareWindow* window = controller.compareWindow();
    // The shown bytes must equal the file that a normal run writes with the same settings.
    EXPECT_EQ(window->shown()->outcome.result,
              writtenByARun(photo, controller.buildPrefs(), dir.path()));

    // The look searched for is told under the result; the differences show as a heat map
    // over the original, with the zoom and place of the other modes.
    const auto captionOfResult = [&] {
        // Returns the text of the first label that starts with Result, or an empty string if there
        // is none.
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Result")))
                return label->text();
        return QString();
    };
    EXPECT_TRUE(captionOfResult().contains(QStringLiteral(" for look 80 (")))
        << captionOfResult().toStdString();
    QToolButton* differences = nullptr;
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->text() == QStringLiteral("Differences"))
            differences = b;
    ASSERT_NE(differences, nullptr);
    window->show();
    // The zoom is fixed at 1.0, so a mode switch that moved or refitted the view would change the
    // centre.
    window->view()->setZoom(1.0);
    const QPointF centre = window->view()->centre();
    differences->click();
    EXPECT_EQ(window->view()->mode(), CompareView::Mode::Differences);
    EXPECT_EQ(window->view()->centre(), centre);
    const QImage drawn = window->view()->grab().toImage();
    const QColor middle = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    // Dark grey 0x30 is what the view draws when it holds nothing, so the middle pixel must differ
    // from it.
    EXPECT_NE(middle, QColor(0x30, 0x30, 0x30)) << "the map, not the empty view";

    // Changes faster than results are made, the last of them a quality alone.
    controller.window()->findChild<QCheckBox*>(QStringLiteral("automaticQuality"))->click();
    // The automatic-quality box is toggled before quality is set by hand, and the fit length of
    // 1000 also starts a new result.
    auto* fitTo = controller.window()->findChild<QSpinBox*>(QStringLiteral("scalingFixedValue"));
    auto* quality = controller.window()->findChild<QSpinBox*>(QStringLiteral("qualityValue"));
    fitTo->setValue(1000);
    // Quality goes from 90 down to 40 in steps of 10, 15 ms apart, and each change must put the
    // window into updating at once.
    for (int q = 90; q >= 40; q -= 10) {
        quality->setValue(q);
        EXPECT_TRUE(window->isUpdating());
        QTest::qWait(15);
    }
    ASSERT_TRUE(settled());
    // Only the last setting, 40, may be shown in the end.
    EXPECT_EQ(window->shown()->prefs.value(key::Quality).toInt(), 40);
    // The caption gives the stored look rounded down.
    EXPECT_TRUE(captionOfResult().endsWith(QStringLiteral(" \u00b7 quality 40 \u00b7 look %1")
                                               .arg(int(std::floor(*window->shown()->look)))))
        << captionOfResult().toStdString();
    // The fit length of 1000 gives 1000×750 for this photo.
    EXPECT_EQ(window->shown()->outcome.pixelSize, QSize(1000, 750));
    // A fresh folder, so that this run does not meet the first run's output.
    QTemporaryDir second;
    EXPECT_EQ(window->shown()->outcome.result,
              writtenByARun(photo, controller.buildPrefs(), second.path()));

    // Nothing to compare: the window says so.
    controller.window()
        ->findChild<QTreeView*>(QStringLiteral("filesOutline"))
        ->selectionModel()
        ->clearSelection();
    // With no selection, shown() must become null within five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->shown(); }, 5000));
}

TEST(CompareView, ZoomsAndPansBothHalvesInStep)
{
    // An 800×400 view showing the same 1000×800 grey image in both halves.
    CompareView view;
    view.resize(800, 400);
    view.show();
    QImage image(1000, 800, QImage::Format_RGB888);
    image.fill(Qt::gray);
    view.setImages(image, image);
    // Fitted at 0.399, the image is 1000 × 0.399 = 399 wide and 800 × 0.399 = 319.2 high, so the
    // width limits the zoom.
    EXPECT_TRUE(view.fits());
    EXPECT_DOUBLE_EQ(view.zoom(), 399.0 / 1000); // a half is 399 pixels wide

    struct Step
    {
        const char* what;
        std::function<void()> act;
        double zoom;
        QPointF centre;
    };
    // Each step acts, then checks the zoom and the centre in image coordinates. Right arrow moves
    // 399/8 = 49.875. The drag of −100, −50 at zoom 1 moves the centre by +100, +50, to 649.875,
    // 450. At zoom 2 a half shows 200 image rows, so Down stops at 800 − 100 = 700. Key 0 refits
    // and recentres on 500, 400.
    const std::vector<Step> steps = {
        {"1: one pixel per pixel, about the centre",
         [&] { QTest::keyClick(&view, Qt::Key_1); },
         1.0,
         {500, 400}},
        {"right arrow: an eighth of a half to the right",
         [&] { QTest::keyClick(&view, Qt::Key_Right); },
         1.0,
         {500 + 399 / 8.0, 400}},
        {"a drag moves the image with the mouse",
         [&] {
             QTest::mousePress(&view, Qt::LeftButton, {}, {300, 200});
             QTest::mouseMove(&view, {200, 150});
             QTest::mouseRelease(&view, Qt::LeftButton, {}, {200, 150});
         },
         1.0,
         {500 + 399 / 8.0 + 100, 450}},
        {"2: twice, about the centre",
         [&] { QTest::keyClick(&view, Qt::Key_2); },
         2.0,
         {500 + 399 / 8.0 + 100, 450}},
        {"no image edge passes the half's edge",
         [&] {
             for (int i = 0; i < 40; ++i)
                 QTest::keyClick(&view, Qt::Key_Down);
         },
         2.0,
         {500 + 399 / 8.0 + 100, 800 - 200 / 2.0}},
        {"0: fit again", [&] { QTest::keyClick(&view, Qt::Key_0); }, 399.0 / 1000, {500, 400}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_NEAR(view.zoom(), step.zoom, 1e-9);
        EXPECT_NEAR(view.centre().x(), step.centre.x(), 1e-6);
        EXPECT_NEAR(view.centre().y(), step.centre.y(), 1e-6);
    }

    // With the divider, a drag that starts on it moves it, not the image.
    view.setMode(CompareView::Mode::Divider);
    // A press at x 400, the middle, grabs the divider, and releasing at 600 of 800 leaves it at
    // 0.75. The fitted centre of 500 does not move.
    QTest::mousePress(&view, Qt::LeftButton, {}, {400, 200});
    QTest::mouseMove(&view, {600, 200});
    QTest::mouseRelease(&view, Qt::LeftButton, {}, {600, 200});
    EXPECT_DOUBLE_EQ(view.divider(), 0.75);
    EXPECT_NEAR(view.centre().x(), 500, 1e-6);
}

} // namespace
