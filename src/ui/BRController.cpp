// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BRController.h"

#include "filelist/BRFileListModel.h"
#include "ui/NameCell.h"
#include "ui/PhotoFactsLoader.h"
#include "ui/PrefsController.h"

#include "platform/Resources.h"
#include "settings/SettingsRecord.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QSettings>
#include <QUrl>

#include <cmath>

using namespace brelin;

namespace {

// Writes 1 or 0, the only values recordFlag reads back as on and off.
int stateOf(const QAbstractButton* box)
{
    return box->isChecked() ? 1 : 0;
}

// Radio cells carry their tag as the "tag" property of the window definition.
void takeTagsAsIds(QButtonGroup* group)
{
    // Each button's id becomes its tag, so checkedId and selectById use the ScalingTypeCode
    // values. A button without the property gets id 0, since an invalid QVariant converts to 0.
    for (QAbstractButton* button : group->buttons())
        group->setId(button, button->property("tag").toInt());
}

// An id with no button leaves the current choice as it was.
void selectById(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

} // namespace

BRController::BRController(QObject* parent)
    : QObject(parent), mainWindow(std::make_unique<QMainWindow>()), presetsFile(QString())
{
    // setupUi creates the widgets that every later step of the constructor touches, so it must
    // come first.
    setupUi(mainWindow.get());
    takeTagsAsIds(scalingType);
    // The pop-ups' items stand in code order; their tags equal their positions.
    for (QComboBox* popup : {scalingFixedType, keepIcon})
        for (int i = 0; i < popup->count(); ++i)
            popup->setItemData(i, i);

    filesModel = std::make_unique<BRFileListModel>();
    filesOutline->setModel(filesModel.get());
    // nameCell is parented to the outline view and factsLoader to this controller, so Qt deletes
    // each with its parent.
    nameCell = new NameCell(filesOutline);
    factsLoader = new PhotoFactsLoader(*filesModel, this);
    nameCell->setLoader(factsLoader);
    filesOutline->setItemDelegateForColumn(0, nameCell);
    filesOutline->setDropHandler([this](const QList<QUrl>& urls) { return acceptDrop(urls); });
    connect(filesOutline, &BROutlineView::removeRequested, this, &BRController::removeFile);
    connect(addFilesButton, &QPushButton::clicked, this, &BRController::addFileButton);
    connect(removeButton, &QPushButton::clicked, this, &BRController::removeFile);
    connect(processButton, &QPushButton::clicked, this, &BRController::process);
    connect(compareButton, &QPushButton::clicked, this, &BRController::openCompare);
    // Any change in the number of rows, a model reset included, re-evaluates whether Process can
    // be pressed.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(filesModel.get(), signal, this, &BRController::updateProcessEnabled);
    connect(filesModel.get(), &QAbstractItemModel::modelReset, this,
            &BRController::updateProcessEnabled);
    // When the window is resized, the first pane takes the extra space and the second keeps its
    // size.
    mainSplit->setStretchFactor(0, 1);
    mainSplit->setStretchFactor(1, 0);

    // The looks by the names the metric's own scale gives them.
    const struct
    {
        QString name, tip;
        int look;
    } levels[] = {
        {tr("Visually lossless"),
         tr("No difference even when flicking between the original and the result"),
         int(LookVisuallyLossless)},
        {tr("Very high"), tr("No difference side by side at full size"), int(LookVeryHigh)},
        {tr("High"), tr("A close look finds small differences; fine for the web and mail"),
         int(LookHigh)},
    };
    // Each item carries its look number as data, which buildPrefs writes and selectLook searches,
    // and its description as a tooltip.
    for (const auto& level : levels) {
        lookLevel->addItem(level.name, level.look);
        lookLevel->setItemData(lookLevel->count() - 1, level.tip, Qt::ToolTipRole);
    }
    // Very high is shown at start, the same look that firstStartRecord stores.
    selectLook(int(LookVeryHigh));
    connect(automaticQuality, &QCheckBox::toggled, this, &BRController::refreshQualityControls);

    // The slider and the quality field show one value; a record reads the field.
    connect(recompressSlider, &QSlider::valueChanged, qualityValue, &QSpinBox::setValue);
    // This pair of connections loops back only once: setValue emits valueChanged only when the
    // value changes, so the second hop stops there.
    connect(qualityValue, &QSpinBox::valueChanged, recompressSlider, &QSlider::setValue);
    // The target is kept in bytes, so that a record's own value survives being applied.
    maxSizeBytes = maxSizeValue->value() * 1024;
    // Example: a record with MaxSize 300000 shows (300000 + 512) / 1024 = 293 kB. While
    // setValuesFrom sets the field, applyingMaxSize keeps this handler from replacing 300000 with
    // 293 · 1024 = 300032, so buildPrefs writes back the record's own 300000. A user edit still
    // stores kB · 1024.
    connect(maxSizeValue, &QSpinBox::valueChanged, this, [this](int kB) {
        if (!applyingMaxSize)
            maxSizeBytes = kB * 1024;
    });
    connect(maxSizeOn, &QCheckBox::toggled, this, &BRController::refreshQualityControls);

    // User actions only: setting a control from code sends none of these.
    connect(scalingType, &QButtonGroup::idClicked, this, &BRController::scalingTypeDidChange);
    // clicked, unlike toggled, is not sent when setValuesFrom checks the box, so setValuesFrom
    // calls uncheckRecompress itself.
    connect(recompress, &QCheckBox::clicked, this, &BRController::uncheckRecompress);
    connect(customPath, &QCheckBox::clicked, this, &BRController::customPathDidChange);
    connect(customPathBrowse, &QPushButton::clicked, this, &BRController::getCustomPath);
    connectActions();
    setUpInfoDrawer();

    watchSettings();
    // Cleared before customPathDidChange runs below; with the box off, that call saves the field's
    // text here and shows the placeholder.
    customPathBackup = QString();
    updateProcessEnabled();
    setUpPresets();
    // These calls set the enabled state of the scaling and path controls from the widgets' initial
    // values, since no user click has sent the signals yet.
    scalingTypeDidChange();
    customPathDidChange();
}

BRController::~BRController() = default;

void BRController::connectActions()
{
    // The standard key sequences give each action the platform's usual shortcut.
    actionQuit->setShortcut(QKeySequence::Quit);
    actionCut->setShortcut(QKeySequence::Cut);
    actionCopy->setShortcut(QKeySequence::Copy);
    actionPaste->setShortcut(QKeySequence::Paste);
    actionSelectAll->setShortcut(QKeySequence::SelectAll);
    actionFullScreen->setShortcut(QKeySequence::FullScreen);
    actionHelp->setShortcut(QKeySequence::HelpContents);

    answer(actionQuit, [this] { mainWindow->close(); });
    actionAddFiles->setShortcut(QKeySequence::Open);
    answer(actionAddFiles, &BRController::addFileButton);
    answer(actionProcess, &BRController::process);
    answer(actionCompare, &BRController::openCompare);
    answer(actionRemove, &BRController::removeFile);
    answer(actionRemoveAll, &BRController::removeAll);
    // The edit actions act on the focused text field, so each one is passed on by slot name.
    answer(actionCut, [this] { forwardToFocusedField("cut"); });
    answer(actionCopy, [this] { forwardToFocusedField("copy"); });
    answer(actionPaste, [this] { forwardToFocusedField("paste"); });
    answer(actionSelectAll, [this] { forwardToFocusedField("selectAll"); });
    actionFullScreen->setCheckable(true);
    operations.insert(actionFullScreen);
    // The action's checked state decides between full screen and the normal window.
    connect(actionFullScreen, &QAction::toggled, this, [this](bool on) {
        if (on)
            mainWindow->showFullScreen();
        else
            mainWindow->showNormal();
    });
    actionPreferences->setShortcut(QKeySequence::Preferences);
    answer(actionPreferences, [this] { openPrefs(); });
    answer(actionHelp, &BRController::openHelp);
    answer(actionAbout, &BRController::showAbout);
}

// cut, copy, paste and selectAll are slots of QLineEdit, so invokeMethod finds them by name.
// Nothing happens when the focus is neither on a line edit nor on a widget that has one as a
// direct child, as a spin box does.
void BRController::forwardToFocusedField(const char* slot)
{
    QWidget* focused = QApplication::focusWidget();
    if (!focused)
        return;
    // A spin box edits through its own line edit.
    QLineEdit* edit = qobject_cast<QLineEdit*>(focused);
    if (!edit)
        edit = focused->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    if (edit)
        QMetaObject::invokeMethod(edit, slot);
}

QVariantMap BRController::buildPrefs() const
{
    // -1 when the pop-up has no current item; otherwise the item's data, which the constructor
    // made equal to its position.
    const int fixedIndex = scalingFixedType->currentIndex();
    QVariantMap record;
    record.insert(key::HasSuffix, stateOf(backupOriginals));
    record.insert(key::Recompress, stateOf(recompress));
    record.insert(key::Quality, qualityValue->value());
    // With the box off the record says 0, meaning no target, but maxSizeBytes is kept for when the
    // box is turned on again.
    record.insert(key::MaxSize, maxSizeOn->isChecked() ? maxSizeBytes : 0);
    record.insert(key::AllowHigherQuality, stateOf(allowHigherQuality));
    record.insert(key::Baseline, stateOf(baseline));
    record.insert(key::KeepImageData, stateOf(keepImageData));
    record.insert(key::RemoveEXIF, stateOf(removeEXIF));
    record.insert(key::RemoveICC, stateOf(removeICC));
    record.insert(key::RemoveITPC, stateOf(removeITPC));
    record.insert(key::RemoveComment, stateOf(removeComment));
    record.insert(key::RemoveOthers, stateOf(removeOthers));
    record.insert(key::RemoveGainMap, stateOf(removeGainMap));
    record.insert(key::ScalingFactor, scalingFactor->value());
    record.insert(key::ScalingFixedType,
                  fixedIndex >= 0 ? scalingFixedType->itemData(fixedIndex).toInt() : -1);
    // checkedId gives -1 if no scaling button is checked.
    record.insert(key::ScalingType, scalingType->checkedId());
    record.insert(key::ScalingFixedValue, scalingFixedValue->value());
    record.insert(key::KeepIcon, keepIcon->currentData().toInt());
    record.insert(key::Suffix, suffixField->text());
    record.insert(key::Path, customPathField->text());
    record.insert(key::CustomPath, stateOf(customPath));
    record.insert(key::KeepFolders, stateOf(keepFolders));
    record.insert(key::TargetLook,
                  automaticQuality->isChecked() ? lookLevel->currentData().toInt() : 0);
    return record;
}

void BRController::setValuesFrom(const QVariantMap& record)
{
    // Controls are set from code, so the clicked and idClicked handlers do not run; the three
    // calls at the end bring the dependent controls up to date.
    backupOriginals->setChecked(recordFlag(record, key::HasSuffix));
    suffixField->setText(recordString(record, key::Suffix));
    recompress->setChecked(recordFlag(record, key::Recompress));
    const int quality = recordInt(record, key::Quality);
    qualityValue->setValue(quality);
    recompressSlider->setValue(quality);
    // Off keeps the level shown, for when Automatic is turned on again.
    const int look = recordLook(record, false);
    // Setting this box sends toggled, which refreshes the quality controls at once.
    automaticQuality->setChecked(look > 0);
    if (look > 0)
        selectLook(look);
    const int maxSize = recordInt(record, key::MaxSize);
    maxSizeOn->setChecked(maxSize > 0);
    // A record without a target leaves the kB field and maxSizeBytes untouched, so the last target
    // comes back when the box is turned on.
    if (maxSize > 0) {
        applyingMaxSize = true;
        maxSizeValue->setValue(int((qint64(maxSize) + 512) / 1024));
        applyingMaxSize = false;
        maxSizeBytes = maxSize;
    }
    allowHigherQuality->setChecked(recordFlag(record, key::AllowHigherQuality));
    baseline->setChecked(recordFlag(record, key::Baseline));
    keepImageData->setChecked(recordFlag(record, key::KeepImageData));
    removeEXIF->setChecked(recordFlag(record, key::RemoveEXIF));
    removeICC->setChecked(recordFlag(record, key::RemoveICC));
    removeITPC->setChecked(recordFlag(record, key::RemoveITPC));
    removeComment->setChecked(recordFlag(record, key::RemoveComment));
    removeOthers->setChecked(recordFlag(record, key::RemoveOthers));
    removeGainMap->setChecked(recordFlag(record, key::RemoveGainMap));
    // recordDouble can return NaN or infinity from a stored value, and those leave the field as it
    // was. QDoubleSpinBox clamps finite values outside its range.
    const double factor = recordDouble(record, key::ScalingFactor);
    if (std::isfinite(factor))
        scalingFactor->setValue(factor);
    // Read by position, which equals the code because the constructor gave each item its position
    // as data. An unknown code such as 7 leaves the choice unchanged.
    const int position = recordInt(record, key::ScalingFixedType);
    if (position >= 0 && position < scalingFixedType->count())
        scalingFixedType->setCurrentIndex(position);
    selectById(scalingType, recordInt(record, key::ScalingType));
    scalingFixedValue->setValue(recordInt(record, key::ScalingFixedValue));
    // KeepIcon is looked up by data, so an unknown code leaves the current item.
    if (const int icon = keepIcon->findData(recordInt(record, key::KeepIcon)); icon >= 0)
        keepIcon->setCurrentIndex(icon);
    const QString path = recordString(record, key::Path);
    customPathField->setText(path);
    // Without this, customPathDidChange with the box on would put the previous backup into the
    // field in place of the record's path.
    customPathBackup = path;
    customPath->setChecked(recordFlag(record, key::CustomPath));
    keepFolders->setChecked(recordFlag(record, key::KeepFolders));

    customPathDidChange();
    // scalingTypeDidChange forces Recompress on when a scaling is chosen, whatever the record
    // said.
    scalingTypeDidChange();
    uncheckRecompress();
}

void BRController::scalingTypeDidChange()
{
    // -1, no button checked, takes the scaling branch, with the fixed-size controls enabled.
    const int tag = scalingType->checkedId();
    if (tag == KeepSize) {
        scalingFactor->setEnabled(false);
        scalingFixedType->setEnabled(false);
        scalingFixedValue->setEnabled(false);
    } else {
        const bool byFactor = tag == ScaleByFactor;
        scalingFactor->setEnabled(byFactor);
        scalingFixedType->setEnabled(!byFactor);
        scalingFixedValue->setEnabled(!byFactor);
        recompress->setChecked(true);
    }
    scalingFixedTypeLabel->setEnabled(scalingFixedType->isEnabled());
    refreshQualityControls();
}

void BRController::uncheckRecompress()
{
    // Scaling always re-encodes, so the box cannot be cleared while a scaling is chosen.
    if (scalingType->checkedId() != KeepSize)
        recompress->setChecked(true);
    // Runs even when the box stays cleared, since the quality controls follow the box's state.
    refreshQualityControls();
}

void BRController::refreshQualityControls()
{
    // The quality controls count while the box is on; the fixed quality while Automatic
    // is off, the look while it is on. The size target and the cap hold for both.
    const bool on = recompress->isChecked();
    const bool automatic = automaticQuality->isChecked();
    automaticQuality->setEnabled(on);
    lookLevelLabel->setEnabled(on && automatic);
    lookLevel->setEnabled(on && automatic);
    for (QWidget* fixed : std::initializer_list<QWidget*>{recompressSlider, qualityValue,
                                                          smallerFileLabel, betterImageLabel})
        fixed->setEnabled(on && !automatic);
    maxSizeOn->setEnabled(on);
    allowHigherQuality->setEnabled(on);
    maxSizeValue->setEnabled(on && maxSizeOn->isChecked());
}

void BRController::selectLook(int look)
{
    // findData matches the item data set in the constructor. A second call with the same unknown
    // number finds the item the first call added, so each number is added only once.
    int index = lookLevel->findData(look);
    if (index < 0) {
        // A look set elsewhere (a preset, brelin-batch) is kept as it is, by its number.
        lookLevel->addItem(tr("Look %1").arg(look), look);
        index = lookLevel->count() - 1;
    }
    lookLevel->setCurrentIndex(index);
}

void BRController::customPathDidChange()
{
    const bool on = customPath->isChecked();
    customPathField->setEnabled(on);
    customPathBrowse->setEnabled(on);
    keepFolders->setEnabled(on);
    const QString placeholder = tr("Same as original");
    // Example: with "/out" in the field, turning the box off stores "/out" in the backup and shows
    // the placeholder; turning it on puts "/out" back. A backup equal to the placeholder is
    // dropped, so that text never becomes the folder.
    if (on) {
        if (customPathBackup == placeholder)
            customPathBackup.clear();
        customPathField->setText(customPathBackup);
    } else {
        // A second refresh while off must not take the placeholder for the folder.
        if (customPathField->text() != placeholder)
            customPathBackup = customPathField->text();
        customPathField->setText(placeholder);
    }
}

void BRController::getCustomPath()
{
    // open() shows the dialog window-modal without blocking, and the dialog deletes itself on
    // close; the choice arrives through fileSelected.
    auto* chooser = new QFileDialog(mainWindow.get(), tr("Choose the Output Folder"));
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setFileMode(QFileDialog::Directory);
    chooser->setOption(QFileDialog::ShowDirsOnly);
    chooser->setLabelText(QFileDialog::Accept, tr("Choose"));
    const QFileInfo current(customPathField->text());
    // The field may hold the placeholder or a folder that no longer exists; then the dialog starts
    // in the home folder.
    chooser->setDirectory(current.isAbsolute() && current.isDir() ? current.absoluteFilePath()
                                                                  : QDir::homePath());
    connect(chooser, &QFileDialog::fileSelected, this,
            [this](const QString& folder) { customPathField->setText(folder); });
    chooser->open();
}

void BRController::openHelp()
{
    const QString doc = resourcePath(QStringLiteral("Doc"));
    if (doc.isEmpty())
        return;
    // The file name goes through tr, so a translation can point to a page in its own language. A
    // missing resource folder or page opens nothing.
    const QString page = doc + QLatin1Char('/') + tr("Readme") + QStringLiteral(".html");
    if (QFileInfo::exists(page))
        QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

void BRController::showAbout()
{
    // tr runs on the template before arg, so a translation keeps the %1 where the version goes.
    QMessageBox::about(mainWindow.get(), tr("About Brelin"),
                       tr("<h3>Brelin %1</h3><p>Makes JPEG images smaller in batches.</p>"
                          "<p>Brelin is free software: you can redistribute it and/or modify it "
                          "under the terms of the GNU General Public License, version 3 or (at "
                          "your option) any later version (GPL-3.0-or-later). It comes with no "
                          "warranty.</p>")
                           .arg(QCoreApplication::applicationVersion()));
}
