// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminalWindows.h"

#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>

namespace brelin {
namespace {

// Reads the width, in columns, of the terminal that stderr is on; when the ioctl fails (stderr is
// no terminal) or reports 20 columns or fewer, 80 is used instead.
int terminalWidth()
{
    winsize size{};
    return ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20 ? size.ws_col : 80;
}

// Every diagnostic goes to stderr with the program's name in front, so stdout carries only results
// and summaries.
void say(const QString& line)
{
    std::fprintf(stderr, "brelin-batch: %s\n", line.toLocal8Bit().constData());
}

} // namespace

// The progress bar is drawn only when stderr is a terminal, so a redirected log never fills with
// carriage returns and escape codes.
TerminalWindows::TerminalWindows(BatchOptions::Answer answer)
    : answer_(answer), bar_(::isatty(STDERR_FILENO))
{
}

// The first field says whether to replace this file, the second whether the answer stands for
// every file after it. A fixed --yes or --no answer wins over everything, then a dry run, then the
// terminal.
ReplaceAnswer TerminalWindows::askReplace(const QString& question)
{
    if (answer_ == BatchOptions::Answer::Yes)
        return {true, true};
    if (answer_ == BatchOptions::Answer::No)
        return {false, true};
    // A dry run asks nothing: its lines say what would be replaced.
    if (outcomes_)
        return {true, true};
    // With no terminal on stdin there is nobody to answer, so this file and every later one is
    // kept.
    if (!::isatty(STDIN_FILENO)) {
        say(QStringLiteral("existing files are not replaced: no terminal to ask on (see --yes)"));
        return {false, true};
    }
    // Any other line, an empty one included, asks again.
    for (;;) {
        std::fprintf(stderr, "%s [y]es, [n]o, [a]ll, n[o]ne: ", question.toLocal8Bit().constData());
        std::fflush(stderr);
        std::string line;
        if (!std::getline(std::cin, line))
            return {false, true}; // the terminal went away: nothing more is replaced
        if (line == "y" || line == "yes")
            return {true, false};
        if (line == "n" || line == "no")
            return {false, false};
        if (line == "a" || line == "all")
            return {true, true};
        if (line == "o" || line == "none")
            return {false, true};
    }
}

// The cancel callback is dropped. A maximum of zero or less keeps setProgress from drawing
// anything.
void TerminalWindows::showProgress(int maximum, std::function<void()>)
{
    // Interrupting the program is the terminal's cancel.
    maximum_ = maximum;
}

// Worked example: at 100 columns the bar is min(30, 33) = 30 wide, and 5 of 20 files fill 30 * 5 /
// 20 = 7 cells. The name gets the columns left after the bar, its two brackets, one spare column
// and the count. A longer name is cut to room - 1 characters plus an ellipsis. std::max stops
// left() from getting a negative length when the count alone fills the line.
void TerminalWindows::setProgress(int value, int inProgress, const QString& fileName)
{
    if (!bar_ || maximum_ <= 0)
        return;
    const int width = terminalWidth();
    const int barWidth = std::min(30, width / 3);
    const int filled = barWidth * value / maximum_;
    QString count = QStringLiteral(" %1/%2 ").arg(value).arg(maximum_);
    if (inProgress > 1)
        count += QStringLiteral("(%1 in progress) ").arg(inProgress);
    QString name = fileName;
    const int room = width - barWidth - 3 - int(count.size());
    if (name.size() > room)
        name = name.left(std::max(0, room - 1)) + QChar(0x2026);
    const QString line = QLatin1Char('[') + QString(filled, QLatin1Char('#')) +
                         QString(barWidth - filled, QLatin1Char(' ')) + QLatin1Char(']') + count +
                         name;
    // \r goes back to column 0 and ESC[K erases to the end of the line, so a shorter line leaves
    // nothing of the longer one before it.
    std::fprintf(stderr, "\r\033[K%s", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The line is erased only if a bar could have been drawn. Zeroing the maximum stops later
// setProgress calls until showProgress is called again.
void TerminalWindows::closeProgress()
{
    if (bar_ && maximum_ > 0)
        std::fprintf(stderr, "\r\033[K");
    maximum_ = 0;
}

// In a dry run, runDidEnd prints unprocessed files with their reasons from the outcomes, so they
// are not listed here as well.
void TerminalWindows::showUnprocessed(const QList<UnprocessedFile>& rows)
{
    if (outcomes_)
        return;
    for (const UnprocessedFile& row : rows)
        say(QStringLiteral("%1: %2").arg(row.path, row.reason));
}

// In a dry run, each outcome gets one stdout line with its name, then the size change or the
// reason it was not made, its look, and the file it would replace. The summary follows in every
// run.
void TerminalWindows::runDidEnd(const RunSummary& summary)
{
    if (outcomes_) {
        for (const FileOutcome& file : *outcomes_) {
            QString line = QFileInfo(file.source).fileName() + QStringLiteral(": ") +
                           (file.processed() ? sizeChangeText(file.bytesBefore, file.bytesAfter)
                                             : file.reason);
            if (const QString look = lookText(file); file.processed() && !look.isEmpty())
                line += QStringLiteral(" \u00b7 ") + look;
            if (file.processed() && file.replaces)
                line += QStringLiteral(", would replace ") + file.dest;
            std::printf("%s\n", line.toLocal8Bit().constData());
        }
    }
    std::printf("%s\n", summaryText(summary).toLocal8Bit().constData());
    std::fflush(stdout);
}

} // namespace brelin
