// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel: the record it builds, the record it shows, and its dependent
// controls, driven through the real widgets.
#include "settings/SettingsRecord.h"
#include "ui/BRController.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace brelin;

namespace {

// Path value recorded while no custom output folder is in use. The field never displays it.
const QString kPlaceholder = QStringLiteral("Same as original");

// Tests go through the real widgets of the controller's window, found by object name. Google Test
// builds a new fixture for every test, so widget state does not carry over between tests.
class SettingsPanel : public ::testing::Test
{
protected:
    // Finds a widget of type T by object name anywhere under the window. If it is missing, the
    // test records a non-fatal failure naming it and this returns nullptr.
    template <typename T>
    T* control(const char* name)
    {
        T* widget = controller.window()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The radio button whose id in the "scalingType" group is `tag`. The id is the value recorded
    // for ScalingType. The tables below show 1 enabling the factor and 2 the fixed type and value.
    QAbstractButton* scalingCell(int tag)
    {
        return controller.window()
            ->findChild<QButtonGroup*>(QStringLiteral("scalingType"))
            ->button(tag);
    }

    // Clicks the control as a user would, so its action runs.
    void click(QAbstractButton* button) { button->click(); }

    // The controller owns the window that every lookup searches.
    BRController controller;
};

// A full record that tests copy and modify. The round-trip test expects buildPrefs to reproduce it
// exactly, so it must hold the same keys with the same value types as a built record.
QVariantMap sampleRecord()
{
    return {{key::HasSuffix, 0},
            {key::Recompress, 1},
            {key::Quality, 55},
            {key::AllowHigherQuality, 1},
            {key::Baseline, 1},
            {key::KeepImageData, 0},
            {key::RemoveEXIF, 1},
            {key::RemoveICC, 0},
            {key::RemoveITPC, 1},
            {key::RemoveComment, 0},
            {key::RemoveOthers, 1},
            {key::RemoveGainMap, 1},
            {key::ScalingFactor, 0.25},
            {key::ScalingFixedType, 5},
            {key::ScalingType, 1},
            {key::ScalingFixedValue, 800},
            {key::KeepIcon, 2},
            {key::Suffix, QStringLiteral("-web")},
            {key::Path, QStringLiteral("/srv/photos/out")},
            {key::CustomPath, 1},
            {key::KeepFolders, 1},
            {key::MaxSize, 300000}, // not whole kB: kept to the byte
            {key::TargetLook, 0}};
}

} // namespace

// The record must hold each settings key once. It must equal the first-start record except for
// Path, where the panel records the placeholder.
TEST_F(SettingsPanel, InitialRecordNeverOverwritesAPhoto)
{
    const QVariantMap record = controller.buildPrefs();
    ASSERT_EQ(record.size(), settingsKeys().size());
    for (const QString& k : settingsKeys())
        EXPECT_TRUE(record.contains(k)) << k.toStdString();

    // The panel starts where brelin-batch starts without options, but for the look.
    QVariantMap expected = firstStartRecord();
    expected[key::Path] = kPlaceholder;
    EXPECT_EQ(record, expected);

    // Types as stored in a preset file: integers, one real, two texts.
    for (auto it = record.begin(); it != record.end(); ++it) {
        // Every value must be exactly Int except the scaling factor (Double) and the suffix and
        // path (QString). Recording Recompress as a bool, for example, would fail this check.
        QMetaType::Type want = QMetaType::Int;
        if (it.key() == key::ScalingFactor)
            want = QMetaType::Double;
        else if (it.key() == key::Suffix || it.key() == key::Path)
            want = QMetaType::QString;
        EXPECT_EQ(it.value().typeId(), want) << it.key().toStdString();
    }
}

TEST_F(SettingsPanel, DependentControlsFollowTheScalingType)
{
    // Which of the three scaling controls each scaling type must enable.
    struct Row
    {
        int tag;
        bool factor, fixedType, fixedValue;
    };
    const Row table[] = {{0, false, false, false}, {1, true, false, false}, {2, false, true, true}};
    auto* factor = control<QDoubleSpinBox>("scalingFactor");
    auto* fixedType = control<QComboBox>("scalingFixedType");
    auto* fixedValue = control<QSpinBox>("scalingFixedValue");
    auto* recompress = control<QCheckBox>("recompress");
    auto* slider = control<QSlider>("recompressSlider");
    auto* quality = control<QSpinBox>("qualityValue");
    // Automatic quality starts on, so this click turns it off. Under automatic the slider stays
    // disabled, and the enabled checks would then not reflect recompression.
    click(control<QCheckBox>("automaticQuality")); // a fixed quality, so that it counts

    // Start from "keep size, no recompression" so that types 1 and 2 must turn it on.
    click(scalingCell(0));
    // Under type 0 this click clears recompression. The asserts stop the test if that starting
    // state is not reached.
    click(recompress);
    ASSERT_FALSE(recompress->isChecked());
    ASSERT_FALSE(slider->isEnabled());

    for (const Row& row : table) {
        click(scalingCell(row.tag));
        EXPECT_EQ(factor->isEnabled(), row.factor) << row.tag;
        EXPECT_EQ(fixedType->isEnabled(), row.fixedType) << row.tag;
        EXPECT_EQ(fixedValue->isEnabled(), row.fixedValue) << row.tag;
        // The tag 0 row comes first, straight after recompression was cleared, so it must stay
        // cleared.
        if (row.tag == 0) {
            EXPECT_FALSE(recompress->isChecked()) << "type 0 leaves recompression as it was";
            EXPECT_FALSE(slider->isEnabled());
        } else {
            EXPECT_TRUE(recompress->isChecked()) << row.tag;
            EXPECT_TRUE(slider->isEnabled() && quality->isEnabled()) << row.tag;
        }
    }
}

TEST_F(SettingsPanel, ScalingForcesRecompression)
{
    auto* recompress = control<QCheckBox>("recompress");
    auto* slider = control<QSlider>("recompressSlider");
    auto* quality = control<QSpinBox>("qualityValue");
    click(control<QCheckBox>("automaticQuality"));
    for (int tag : {1, 2}) {
        click(scalingCell(tag));
        // Under types 1 and 2 the click must not clear the box. The box stays checked and enabled,
        // so scaled output is always re-encoded.
        click(recompress); // the user tries to clear it
        EXPECT_TRUE(recompress->isChecked()) << tag;
        EXPECT_TRUE(recompress->isEnabled());
        EXPECT_TRUE(slider->isEnabled() && quality->isEnabled()) << tag;
    }
    // Back at type 0, the same click clears the still-checked box. The quality controls disable,
    // and the record stores 0.
    click(scalingCell(0));
    click(recompress);
    EXPECT_FALSE(recompress->isChecked());
    EXPECT_FALSE(slider->isEnabled() || quality->isEnabled());
    EXPECT_EQ(controller.buildPrefs().value(key::Recompress), 0);
}

TEST_F(SettingsPanel, OutputFolderPlaceholderRoundTrip)
{
    auto* option = control<QCheckBox>("customPath");
    auto* field = control<QLineEdit>("customPathField");
    auto* browse = control<QPushButton>("customPathBrowse");

    // With the option off at start, the field and button are disabled and the record holds the
    // placeholder.
    EXPECT_FALSE(field->isEnabled() || browse->isEnabled());
    EXPECT_EQ(controller.buildPrefs().value(key::Path), kPlaceholder);

    click(option);
    EXPECT_TRUE(field->isEnabled() && browse->isEnabled());
    EXPECT_EQ(field->text(), QString()) << "the placeholder is never offered as a folder";
    // Text typed into the field is what later rounds must keep.
    field->setText(QStringLiteral("/home/ann/web"));

    // Turning the option off records the placeholder while the field keeps its text. The refresh
    // that follows must not wipe it.
    click(option);
    QVariantMap record = controller.buildPrefs();
    EXPECT_EQ(record.value(key::CustomPath), 0);
    EXPECT_EQ(record.value(key::Path), kPlaceholder);
    // Refreshing again while off must not forget the folder.
    controller.customPathDidChange();

    // Turning the option back on restores the typed folder in both the field and the record.
    click(option);
    EXPECT_EQ(field->text(), QStringLiteral("/home/ann/web"));
    record = controller.buildPrefs();
    EXPECT_EQ(record.value(key::CustomPath), 1);
    EXPECT_EQ(record.value(key::Path), QStringLiteral("/home/ann/web"));
}

// The sample record has CustomPath 1. With the placeholder as Path, the field is enabled but shows
// nothing.
TEST_F(SettingsPanel, AppliedPlaceholderWithFolderOnShowsEmptyField)
{
    QVariantMap record = sampleRecord();
    record.insert(key::Path, kPlaceholder);
    controller.setValuesFrom(record);
    auto* field = control<QLineEdit>("customPathField");
    EXPECT_TRUE(field->isEnabled());
    EXPECT_EQ(field->text(), QString());
}

TEST_F(SettingsPanel, KeepSizeWithoutRecompressionDisablesEverythingDependent)
{
    QVariantMap record = sampleRecord();
    record.insert(key::ScalingType, 0);
    record.insert(key::Recompress, 0);
    controller.setValuesFrom(record);
    // Every control that only matters when re-encoding must be disabled, including quality, size
    // target, automatic look and all scaling inputs.
    for (const char* name : {"recompressSlider", "qualityValue", "maxSizeOn", "maxSizeValue",
                             "allowHigherQuality", "automaticQuality", "lookLevel", "scalingFactor",
                             "scalingFixedType", "scalingFixedValue"})
        EXPECT_FALSE(control<QWidget>(name)->isEnabled()) << name;
    // The copy branch still writes image data, so how it writes them stays a choice.
    for (const char* name : {"recompress", "baseline", "keepImageData"})
        EXPECT_TRUE(control<QCheckBox>(name)->isEnabled()) << name;

    // Same record with Recompress still 0. Choosing type 1 is expected to turn recompression on by
    // itself.
    record.insert(key::ScalingType, 1);
    controller.setValuesFrom(record);
    EXPECT_TRUE(control<QWidget>("scalingFactor")->isEnabled());
    EXPECT_TRUE(control<QCheckBox>("recompress")->isChecked());
}

TEST_F(SettingsPanel, BuiltAppliedAndBuiltAgainIsEqual)
{
    QVariantMap fixedNoRecompress = sampleRecord();
    fixedNoRecompress.insert(key::ScalingType, 2);
    fixedNoRecompress.insert(key::Recompress, 0);
    QVariantMap keepSizeNoRecompress = sampleRecord();
    keepSizeNoRecompress.insert(key::ScalingType, 0);
    keepSizeNoRecompress.insert(key::Recompress, 0);
    keepSizeNoRecompress.insert(key::CustomPath, 0);
    keepSizeNoRecompress.insert(key::Path, kPlaceholder);

    QVariantMap automatic = sampleRecord();
    automatic.insert(key::TargetLook, 90);

    for (const QVariantMap& input :
         {sampleRecord(), fixedNoRecompress, keepSizeNoRecompress, automatic}) {
        controller.setValuesFrom(input);
        const QVariantMap first = controller.buildPrefs();
        controller.setValuesFrom(first);
        const QVariantMap second = controller.buildPrefs();
        // Applying scaling with recompression off forces it on. Only the second build must
        // therefore record 1, and apart from that key it must match the first. Every other input
        // must survive both builds unchanged.
        if (recordInt(input, key::ScalingType) != 0 && recordInt(input, key::Recompress) == 0) {
            EXPECT_EQ(second.value(key::Recompress), 1);
            QVariantMap expected = first;
            expected.insert(key::Recompress, 1);
            EXPECT_EQ(second, expected);
        } else {
            EXPECT_EQ(first, input);
            EXPECT_EQ(second, first);
        }
    }
}

TEST_F(SettingsPanel, OddAndMissingValuesInAnAppliedRecord)
{
    controller.setValuesFrom(sampleRecord());

    // Tags without a cell or item leave the selection as it was; the rest reads as 0.
    controller.setValuesFrom({{key::ScalingType, 7},
                              {key::KeepIcon, -1},
                              {key::ScalingFixedType, 9},
                              {key::Quality, 79.9},
                              {key::HasSuffix, 2},
                              {key::Suffix, QStringLiteral("")}});
    // The out-of-range tags 7, −1 and 9 leave the sample's 1, 2 and 5 selected. Quality 79.9 is
    // truncated to 79, not rounded. Keys left out read as 0 rather than keeping the sample's
    // values: RemoveEXIF drops from 1 to 0. CustomPath missing means off, which sends Path back to
    // the placeholder.
    QVariantMap record = controller.buildPrefs();
    EXPECT_EQ(record.value(key::ScalingType), 1);
    EXPECT_EQ(record.value(key::KeepIcon), 2);
    EXPECT_EQ(record.value(key::ScalingFixedType), 5);
    EXPECT_EQ(record.value(key::Quality), 79);
    EXPECT_EQ(record.value(key::HasSuffix), 0) << "only exactly 1 is on";
    EXPECT_EQ(record.value(key::RemoveEXIF), 0);
    EXPECT_EQ(record.value(key::Suffix), QString());
    EXPECT_EQ(record.value(key::CustomPath), 0);
    EXPECT_EQ(record.value(key::Path), kPlaceholder);
    // Even a partial record applied still builds a record with every key.
    EXPECT_EQ(record.size(), settingsKeys().size());

    // An empty record: every position and tag 0.
    controller.setValuesFrom({});
    // With nothing given, every tag and position reads 0, and 0 has a cell or item.
    record = controller.buildPrefs();
    EXPECT_EQ(record.value(key::ScalingType), 0);
    EXPECT_EQ(record.value(key::ScalingFixedType), 0);
    EXPECT_EQ(record.value(key::KeepIcon), 0);
    EXPECT_EQ(record.value(key::Quality), 0);
    EXPECT_EQ(record.value(key::Recompress), 0);
}

TEST_F(SettingsPanel, FixedTypeIsAPosition)
{
    QVariantMap record = sampleRecord();
    // The fixed type is stored as the pop-up's index: 3 selects the fourth item, "Longer side",
    // and is recorded back as 3.
    record.insert(key::ScalingFixedType, 3);
    controller.setValuesFrom(record);
    auto* popup = control<QComboBox>("scalingFixedType");
    EXPECT_EQ(popup->currentIndex(), 3);
    EXPECT_EQ(popup->currentText(), QStringLiteral("Longer side"));
    EXPECT_EQ(controller.buildPrefs().value(key::ScalingFixedType), 3);
}

TEST_F(SettingsPanel, SliderAndQualityFieldMoveTogether)
{
    auto* slider = control<QSlider>("recompressSlider");
    auto* quality = control<QSpinBox>("qualityValue");
    // Automatic quality is turned off first, or the slider would be disabled.
    click(control<QCheckBox>("automaticQuality"));
    slider->setValue(33);
    EXPECT_EQ(quality->value(), 33);
    quality->setValue(91);
    EXPECT_EQ(slider->value(), 91);
    // The left arrow steps the slider down one from 91 to 90. The field and the record follow.
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(controller.buildPrefs().value(key::Quality), 90);
}

// Automatic takes the look from its pop-up and sets the fixed quality aside without
// losing it; a look from elsewhere is kept by its number; a value no look has is off.
TEST_F(SettingsPanel, AutomaticQualityTakesTheLookAndKeepsTheFixedOne)
{
    auto* automatic = control<QCheckBox>("automaticQuality");
    auto* level = control<QComboBox>("lookLevel");
    auto* slider = control<QSlider>("recompressSlider");
    ASSERT_TRUE(automatic->isChecked());
    EXPECT_EQ(level->currentText(), QStringLiteral("Very high"));
    EXPECT_FALSE(slider->isEnabled());
    // Automatic quality starts on with the "Very high" level, and the size target stays available
    // alongside it.
    EXPECT_TRUE(control<QWidget>("maxSizeOn")->isEnabled()) << "a size target composes";

    struct Case
    {
        // Label printed with any failure of this case.
        const char* what;
        // The TargetLook value as applied, of any type, or invalid to leave the key out.
        QVariant look;
        // TargetLook expected in the built record. 0 means automatic is off.
        int recorded;
        // Text the pop-up must show, or null when it is not checked.
        const char* shown;
    };
    // 85 has no named level, so it is shown as "Look 85". 69.9 is truncated to 69. 20, a text and
    // a missing key all turn automatic off.
    const Case cases[] = {
        {"visually lossless", 90, 90, "Visually lossless"},
        {"high", 70, 70, "High"},
        {"a look of its own", 85, 85, "Look 85"},
        {"a real", 69.9, 69, "Look 69"},
        {"off", 0, 0, nullptr},
        {"below the range", 20, 0, nullptr},
        {"a text", QStringLiteral("high"), 0, nullptr},
        {"missing", QVariant(), 0, nullptr},
    };
    for (const Case& c : cases) {
        QVariantMap record = sampleRecord();
        // The fixed quality is 64 in every case, and the built record must keep it whether or not
        // automatic is on.
        record.insert(key::Quality, 64);
        record.remove(key::TargetLook);
        if (c.look.isValid())
            record.insert(key::TargetLook, c.look);
        controller.setValuesFrom(record);
        const QVariantMap built = controller.buildPrefs();
        EXPECT_EQ(built.value(key::TargetLook), c.recorded) << c.what;
        EXPECT_EQ(built.value(key::Quality), 64) << c.what;
        // Automatic is on exactly when the recorded look is above 0. The slider is enabled only
        // when it is off.
        EXPECT_EQ(automatic->isChecked(), c.recorded > 0) << c.what;
        EXPECT_EQ(slider->isEnabled(), c.recorded == 0) << c.what;
        EXPECT_EQ(level->isEnabled(), c.recorded > 0) << c.what;
        if (c.shown) {
            EXPECT_EQ(level->currentText(), QString::fromUtf8(c.shown)) << c.what;
        }
    }

    // Turned on by hand: the level last shown, the fixed quality unchanged.
    click(automatic);
    level->setCurrentIndex(level->findData(70));
    const QVariantMap built = controller.buildPrefs();
    EXPECT_EQ(built.value(key::TargetLook), 70);
    EXPECT_EQ(built.value(key::Quality), 64);
}

TEST_F(SettingsPanel, FolderChooserIsWindowModalAndFillsTheField)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    controller.window()->show();
    click(control<QCheckBox>("customPath"));
    auto* field = control<QLineEdit>("customPathField");

    for (bool confirm : {false, true}) {
        // The call returns with the chooser still open as a child of the window, so the test can
        // find it and answer it directly.
        controller.getCustomPath();
        auto* chooser = controller.window()->findChild<QFileDialog*>();
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowModality(), Qt::WindowModal);
        EXPECT_EQ(chooser->fileMode(), QFileDialog::Directory);
        EXPECT_TRUE(chooser->testOption(QFileDialog::ShowDirsOnly));
        chooser->setDirectory(folder.path());
        chooser->selectFile(folder.path());
        if (confirm)
            static_cast<QDialog*>(chooser)->accept();
        else
            chooser->reject();
        // Processing events lets the dialog's result reach the field before it is checked.
        QApplication::processEvents();
        // The answered chooser is deleted so that the next round's findChild finds only the new
        // one.
        delete controller.window()->findChild<QFileDialog*>();
        // Cancelling leaves the field empty. Accepting fills it with the chosen folder.
        EXPECT_EQ(field->text(), confirm ? folder.path() : QString()) << confirm;
    }
}

TEST_F(SettingsPanel, FitsALaptopScreen)
{
    // The whole panel shows without scrolling in a 1280x800 window.
    auto* panel = control<QWidget>("settingsPanel");
    // The window is given 1280 × 760 and shown, so the scroll area gets its real viewport size.
    controller.window()->resize(1280, 760);
    controller.window()->show();
    QApplication::processEvents();
    auto* scroll = control<QScrollArea>("settingsScroll");
    // The panel's preferred height must fit the scroll area's visible viewport, so no vertical
    // scrolling is needed. The window's minimum width must fit 1280.
    EXPECT_LE(panel->sizeHint().height(), scroll->viewport()->height());
    EXPECT_LE(controller.window()->minimumSizeHint().width(), 1280);
}
