// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CompareWindow.h"

#include "ui/BitmapImage.h"
#include "ui/DifferenceImage.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// Builds the mode and zoom bar above the view and the two captions below it; the view alone takes
// the extra height. The three mode buttons share a QButtonGroup, which is exclusive by default, so
// checking one unchecks the others. Side by Side starts checked, the same as the view's initial
// mode.
CompareWindow::CompareWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(tr("Compare"));
    resize(1000, 680);

    // Each tool button takes focus only by Tab, so a click on it leaves keyboard focus on the view
    // and its key handling.
    const auto button = [this](const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(tip);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    sideBySide_ =
        button(tr("Side by Side"), tr("The original on the left, the result on the right"));
    divider_ = button(tr("Divider"),
                      tr("The original left of the divider, the result right of it; drag the "
                         "divider to move it"));
    differences_ = button(tr("Differences"),
                          tr("Where the result departs from the original, as the look measures "
                             "it: yellow where a difference begins to show, red where it is "
                             "plain to see"));
    auto* modes = new QButtonGroup(this);
    for (QToolButton* b : {sideBySide_, divider_, differences_}) {
        b->setCheckable(true);
        modes->addButton(b);
    }
    sideBySide_->setChecked(true);
    QToolButton* fit = button(tr("Fit"), tr("Zoom to fit (0)"));
    QToolButton* actual = button(tr("100 %"), tr("One pixel of the result per screen pixel (1)"));
    QToolButton* twice = button(tr("200 %"), tr("Two screen pixels per pixel of the result (2)"));
    zoomLabel_ = new QLabel(this);
    // The label is as wide as its widest text, "800 %" at kMaxZoom 8, so the bar does not shift as
    // the zoom changes.
    zoomLabel_->setMinimumWidth(
        zoomLabel_->fontMetrics().horizontalAdvance(QStringLiteral("800 %")));
    status_ = new QLabel(this);
    view_ = new CompareView(this);
    originalCaption_ = new QLabel(this);
    resultCaption_ = new QLabel(this);
    for (QLabel* caption : {originalCaption_, resultCaption_}) {
        caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A minimum width of 1 replaces the text's own width in the layout, so a long caption is
        // cut rather than widening the window.
        caption->setMinimumWidth(1);
    }

    auto* bar = new QHBoxLayout;
    bar->addWidget(sideBySide_);
    bar->addWidget(divider_);
    bar->addWidget(differences_);
    bar->addSpacing(12);
    bar->addWidget(fit);
    bar->addWidget(actual);
    bar->addWidget(twice);
    bar->addWidget(zoomLabel_);
    bar->addStretch(1);
    bar->addWidget(status_);
    auto* captions = new QHBoxLayout;
    // Equal stretch gives each caption half the width, one under each half of the view.
    captions->addWidget(originalCaption_, 1);
    captions->addWidget(resultCaption_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
    layout->addLayout(captions);

    // buttonToggled also fires for the button being unchecked. Only the one turned on is acted on,
    // so each click sets the mode once.
    connect(modes, &QButtonGroup::buttonToggled, this, [this](QAbstractButton* b, bool on) {
        if (!on)
            return;
        view_->setMode(b == sideBySide_ ? CompareView::Mode::SideBySide
                       : b == divider_  ? CompareView::Mode::Divider
                                        : CompareView::Mode::Differences);
        placeCaptions();
    });
    connect(fit, &QToolButton::clicked, view_, &CompareView::zoomToFit);
    connect(actual, &QToolButton::clicked, view_, [this] { view_->setZoom(1.0); });
    connect(twice, &QToolButton::clicked, view_, [this] { view_->setZoom(2.0); });
    // Zoom changes from the buttons, the wheel or the keys all come back through zoomChanged. The
    // label is filled once here because no signal has come yet.
    connect(view_, &CompareView::zoomChanged, this, &CompareWindow::showZoom);
    showZoom(view_->zoom());
    placeCaptions();
    // Closed as a viewer window closes.
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
    // Focus starts on the view, so its keys work without a click first.
    view_->setFocus();
}

void CompareWindow::showZoom(double zoom)
{
    // Rounded to a whole percentage: 0.05 shows "5 %", 0.333 shows "33 %".
    zoomLabel_->setText(tr("%1 %").arg(std::lround(zoom * 100)));
}

void CompareWindow::placeCaptions()
{
    // Side by side each caption is under its half; over each other, at the side of the
    // divider its image is on.
    const bool apart = view_->mode() == CompareView::Mode::SideBySide;
    // The original's caption stays on the left. Only the result's caption changes side: under the
    // right half it is left-aligned, and beside a divider it is right-aligned.
    originalCaption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    resultCaption_->setAlignment((apart ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

// The comparison is held so that shown() keeps pointing at it. The converted original is reused
// while the comparison brings the same bitmap.
void CompareWindow::showComparison(std::shared_ptr<const brelin::Comparison> comparison)
{
    comparison_ = std::move(comparison);
    const brelin::Comparison& c = *comparison_;
    // Compared by shared pointer, not by content: a new bitmap with the same pixels is converted
    // again.
    if (c.original != originalBitmap_) {
        originalBitmap_ = c.original;
        original_ = c.original ? toQImage(*c.original) : QImage();
    }
    const QImage result = c.result ? toQImage(*c.result) : QImage();
    // A processed outcome that still has no result image gets a fixed text. Otherwise the
    // outcome's own reason is used. The view shows the text only where the result is null.
    const QString why =
        c.outcome.processed() ? tr("The result cannot be shown.") : c.outcome.reason;
    if (original_.isNull() && result.isNull())
        view_->clear(why);
    else
        view_->setImages(original_, result, why);
    // The heat map needs both the original bitmap and the difference map.
    if (c.original && c.differences)
        view_->setDifferences(differenceImage(*c.original, *c.differences));
    else
        view_->setDifferences({}, tr("The photo is too small to measure its differences."));
    originalCaption_->setText(brelin::originalCaption(c));
    resultCaption_->setText(brelin::resultCaption(c));
    setWindowTitle(tr("Compare \u2014 %1").arg(QFileInfo(c.source).fileName()));
    // A comparison arriving ends the Updating state, and its text in the bar.
    setUpdating(false);
    emit comparisonShown();
}

void CompareWindow::showMessage(const QString& text)
{
    // The kept original is dropped too, so the next comparison converts its original afresh.
    comparison_.reset();
    originalBitmap_.reset();
    original_ = QImage();
    view_->clear(text);
    originalCaption_->clear();
    resultCaption_->clear();
    setWindowTitle(tr("Compare"));
    setUpdating(false);
}

void CompareWindow::setUpdating(bool on)
{
    updating_ = on;
    status_->setText(on ? tr("Updating\u2026") : QString());
}

void CompareWindow::closeEvent(QCloseEvent* event)
{
    // The close is accepted, and closed() then lets whoever holds the window react.
    event->accept();
    emit closed();
}
