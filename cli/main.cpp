// SPDX-License-Identifier: GPL-3.0-or-later
// brelin-batch: Brelin's batch engine from a terminal.
#include "BatchOptions.h"
#include "TerminalWindows.h"

#include "filelist/BRFileURL.h"
#include "platform/Allocator.h"
#include "platform/BRLog.h"
#include "platform/Localization.h"
#include "platform/Processors.h"
#include "processing/BRProcessor.h"
#include "processing/FileCopy.h"
#include "settings/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace brelin;

namespace {

// Self-pipe: the signal handler writes a byte to the write end, and the event loop watches the
// read end. Both stay -1 unless pipe2 succeeds.
int interruptPipe[2] = {-1, -1};

// Does only a write(2), which may be called inside a signal handler; its result is ignored.
void onInterrupt(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(interruptPipe[1], &byte, 1);
}

void complain(const QString& text)
{
    std::fprintf(stderr, "brelin-batch: %s\n", text.toLocal8Bit().constData());
}

// The files to process, in the order given, folders walked as the list walks them.
std::vector<BRFileURLPtr> collectFiles(const QStringList& paths, int& failures,
                                       QHash<QString, QString>& topFolders)
{
    std::vector<BRFileURLPtr> files;
    // A file given twice, or given both by itself and inside a given folder, is taken once, at its
    // first place.
    QSet<QString> seen;
    for (const QString& given : paths) {
        const QFileInfo info(given);
        // A missing path counts as one failure and is skipped; the rest are still collected.
        if (!info.exists()) {
            complain(QStringLiteral("cannot access '%1': No such file or directory").arg(given));
            ++failures;
            continue;
        }
        const BRFileURLPtr node = BRFileURL::makeWithPath(info.absoluteFilePath());
        // A null node counts as one failure, reported as not a JPEG file.
        if (!node) {
            complain(QStringLiteral("%1: not a JPEG file (.jpg or .jpeg)").arg(given));
            ++failures;
            continue;
        }
        for (const BRFileURLPtr& file : node->allFiles())
            if (!seen.contains(file->path())) {
                seen.insert(file->path());
                files.push_back(file);
                // Only files found through a given folder are mapped to that folder's path; files
                // named directly get no entry.
                if (node->isDirectory())
                    topFolders.insert(file->path(), node->path());
            }
    }
    return files;
}

} // namespace

// Exit status: 0 for help, version or a run with no failure, 2 for bad options, 1 when any path,
// file or start failed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brelin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRELIN_VERSION));
    installTranslations(app, QLocale());
    // Past a file size limit a write fails with EFBIG, which the run reports, instead of
    // the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    keepLargeBuffersForTheNextFile();

    // The options are parsed against the Presets.plist kept in the application support folder.
    const BatchOptions options = parseBatchOptions(
        argc, argv, QDir(appSupportFolder()).filePath(QStringLiteral("Presets.plist")));
    switch (options.action) {
    case BatchOptions::Action::Help:
        std::fputs(batchUsage().toLocal8Bit().constData(), stdout);
        return 0;
    case BatchOptions::Action::Version:
        std::printf("brelin-batch (Brelin) %s\n"
                    "License GPL-3.0-or-later: GNU GPL version 3 or later "
                    "<https://gnu.org/licenses/gpl.html>.\n"
                    "This is free software: you are free to change and redistribute it.\n"
                    "There is NO WARRANTY, to the extent permitted by law.\n",
                    BRELIN_VERSION);
        return 0;
    case BatchOptions::Action::Error:
        if (!options.error.isEmpty())
            complain(options.error);
        std::fputs("Try 'brelin-batch --help' for more information.\n", stderr);
        return 2;
    case BatchOptions::Action::Run:
        break;
    }

    setLogToStandardError(options.verbose);
    int failures = 0;
    QHash<QString, QString> topFolders;
    std::vector<BRFileURLPtr> files = collectFiles(options.paths, failures, topFolders);
    TerminalWindows windows(options.answer);
    BRProcessor processor(nullptr, windows, {}, options.prefs);
    processor.setDryRun(options.dryRun); // before any destination is made
    // The processor lives until main returns, so the outcome list the windows print from at the
    // run's end stays valid.
    if (options.dryRun)
        windows.setDryRunOutcomes(&processor.outcomes());
    if (!options.overwrite) {
        // Only --overwrite writes over the originals, whatever a preset says.
        std::erase_if(files, [&](const BRFileURLPtr& file) {
            // getDest is called after setDryRun. A file is dropped and counted as a failure only
            // when its destination is the very file being read.
            if (!isSameFile(file->path(), processor.getDest(file->path())))
                return false;
            complain(QStringLiteral("%1: the result would replace the original (see --overwrite)")
                         .arg(file->path()));
            ++failures;
            return true;
        });
    }
    processor.setFiles(std::move(files));
    processor.setAllowLarger(options.allowLarger);
    processor.setKeepDates(options.keepDates);
    processor.setTopFolders(std::move(topFolders));
    // A job count of 0 means one job per usable processor.
    processor.setJobs(options.jobs ? options.jobs : usableProcessors());

    // The first interrupt finishes the files under way and stops; a second one ends at once.
    if (::pipe2(interruptPipe, O_CLOEXEC) == 0) {
        struct sigaction action = {};
        action.sa_handler = onInterrupt;
        // SA_RESETHAND puts the default action back after the first signal, so a second SIGINT or
        // SIGTERM ends the program at once. SA_RESTART resumes system calls that the signal
        // interrupted.
        action.sa_flags = SA_RESETHAND | SA_RESTART;
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
    }
    QSocketNotifier interrupted(interruptPipe[0], QSocketNotifier::Read);
    // The slot runs from Qt's event dispatch, not inside the handler, so it may log and cancel.
    // Disabling the notifier makes it act only once.
    QObject::connect(&interrupted, &QSocketNotifier::activated, [&] {
        interrupted.setEnabled(false);
        complain(QStringLiteral("interrupted: stopping after the files under way"));
        processor.cancel();
    });

    // The outcomes and summary read after this line come from the finished run.
    processor.startProcess();
    // A look no quality reached is no failure, but worth a line.
    for (const FileOutcome& outcome : processor.outcomes())
        if (outcome.processed() && outcome.lookTarget > 0 && outcome.look &&
            *outcome.look < outcome.lookTarget && outcome.fittedInto == 0)
            complain(QStringLiteral("%1: %2").arg(outcome.source, lookText(outcome)));
    const RunSummary& summary = processor.summary();
    // For example, one missing path with every other file processed still exits with 1.
    return failures == 0 && summary.unprocessed == 0 && summary.notStarted == 0 ? 0 : 1;
}
