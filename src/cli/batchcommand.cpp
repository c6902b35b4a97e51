#include "batchcommand.h"

#include <csignal>
#include <cstdio>

#include <QDir>
#include <QFileInfo>

#include "catalog/albumpages.h"
#include "catalog/htmlcatalog.h"
#include "cli/batchcommandline.h"
#include "cli/stopsignals.h"
#include "cli/terminalreporter.h"
#include "cli/terminaltext.h"
#include "engine/conversion.h"
#include "engine/folderrequest.h"
#include "engine/jpegfilelisting.h"
#include "engine/ownthumbnails.h"
#include "engine/runoptions.h"
#include "engine/runrequest.h"
#include "engine/thumbnailrecord.h"
#include "base/messagesink.h"
#include "settings/optionsstore.h"
#include "settings/optionssource.h"
#include "base/paths.h"
#include "engine/thumbnailbox.h"
#include "engine/thumbnailfolderrule.h"
#include "engine/treerun.h"
#include "base/versioninfo.h"

namespace orvinet {

namespace {

void printText(std::FILE* file, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    if (!text.endsWith(u'\n'))
        std::fputc('\n', file);
}

BatchExit usage(const QString& message)
{
    printText(stderr, QStringLiteral("orvinet-batch: ") + message);
    printText(stderr, QStringLiteral("Try 'orvinet-batch --help'."));
    return BatchExit::UsageError;
}

// The box is checked before anything is written, as the window does when a run starts; a setting
// refused is a usage error.
bool thumbnailBoxRefused(const OptionsSource& options, MessageSink& messages)
{
    for (const OptionName side : { OptionName("ThumbX"), OptionName("ThumbY") }) {
        if (const auto refusal = thumbnailSideRefusal(options.integer(side))) {
            messages.showMessage(refusal->message, MessageKind::Warning, MessageButtons::Yes);
            return true;
        }
    }
    return false;
}

// A tree run, or the album pass alone, over the tree under `root`.
BatchExit runTree(const BatchRequest& request, const QString& root, const QString& thumbnailSubfolder)
{
    TerminalReporter terminal(!request.quiet && isTerminal(stderr));
    MapOptionsSource options;
    std::stop_source stop;
    const StopSignals stopSignals(stop);
    bool settingRefused = false;
    std::optional<TreeSummary> tree;
    AlbumCounts albums;
    const bool finished = runReportingErrors(terminal, [&] {
        QHash<QString, QString> givenTexts;
        for (const auto& [name, value] : request.settings)
            givenTexts.insert(name, value);
        loadStoredOptions(options, givenTexts);
        if (request.albums) {
            terminal.logCleared();
            albums = writeAlbumPages(root, options, terminal);
            terminal.logLine(QStringLiteral("Album Pages Written : %1").arg(albums.written));
            terminal.logLine(QStringLiteral("Album Pages Failed : %1").arg(albums.failed));
            return;
        }
        if ((settingRefused = thumbnailBoxRefused(options, terminal)))
            return;
        TreeRequest treeRequest { root, thumbnailSubfolder, request.catalogOn, request.jobs };
        tree = TreeRun(
            terminal, terminal, options, [&] { return makeHtmlCatalog(pageStyleOf(options), options); },
            [&](RunObserver& log) { return writeAlbumPages(root, options, log); })
                   .run(treeRequest, stop.get_token());
    });
    if (!finished)
        return BatchExit::RunAborted;
    if (settingRefused)
        return BatchExit::UsageError;
    if (request.albums)
        return albums.failed > 0 ? BatchExit::PicturesFailed : BatchExit::Done;
    if (!tree)
        return BatchExit::RunAborted;
    const RunSummary& counts = tree->counts;
    if (counts.refused)
        return BatchExit::UsageError;
    if (counts.end == RunEnd::Stopped)
        return stopSignals.received() == SIGTERM ? BatchExit::Terminated : BatchExit::Interrupted;
    // The worst a folder came to tells.
    if (tree->foldersFailed > 0)
        return BatchExit::RunAborted;
    if (counts.failed > 0 || tree->albums.failed > 0)
        return BatchExit::PicturesFailed;
    return counts.end == RunEnd::Normal ? BatchExit::Done : BatchExit::EndedEarly;
}

} // namespace

BatchExit runBatchCommand(const QStringList& arguments)
{
    const BatchParse parse = parseBatchArguments(arguments);
    if (!parse.request)
        return usage(parse.usageError);
    const BatchRequest& request = *parse.request;
    if (request.help) {
        printText(stdout, batchUsage());
        return BatchExit::Done;
    }
    if (request.version) {
        printText(stdout,
            QStringLiteral("orvinet-batch (%1) %2\n%3\nFile version %4\n%5")
                .arg(ReadVersionString(QStringLiteral("ProductName")),
                    ReadVersionString(QStringLiteral("ProductVersion")),
                    ReadVersionString(QStringLiteral("FileDescription")),
                    ReadVersionString(QStringLiteral("FileVersion")),
                    ReadVersionString(QStringLiteral("LegalCopyright"))));
        return BatchExit::Done;
    }

    const QFileInfo sourceInfo(request.sourceFolder);
    if (!sourceInfo.isDir())
        return usage(QStringLiteral("'%1' is not a folder").arg(request.sourceFolder));
    const QString sourceFolder = QDir::cleanPath(sourceInfo.absoluteFilePath());
    if (request.albums)
        return runTree(request, sourceFolder, QString());
    QString thumbnailFolder = sourceFolder;
    if (!request.thumbnailFolder.isEmpty()) {
        const QFileInfo thumbnailInfo(request.thumbnailFolder);
        if (!thumbnailInfo.isDir())
            return usage(QStringLiteral("'%1' is not a folder").arg(request.thumbnailFolder));
        thumbnailFolder = QDir::cleanPath(thumbnailInfo.absoluteFilePath());
        if (const auto refusal = thumbnailFolderRefusal(sourceFolder, thumbnailFolder)) {
            printText(stderr, QStringLiteral("警告: ") + *refusal);
            return BatchExit::UsageError;
        }
    }
    // Each folder of the tree puts its thumbnails where the root puts its own: in itself, or in
    // the folder of that name below it.
    if (request.recursive)
        return runTree(request, sourceFolder,
            sameFolder(sourceFolder, thumbnailFolder) ? QString() : QFileInfo(thumbnailFolder).fileName());

    RunRequest run;
    run.sourceFolder = sourceFolder;
    run.thumbnailFolder = thumbnailFolder;
    run.catalogOn = request.catalogOn;
    run.jobs = request.jobs;
    run.namedFiles = !request.files.isEmpty();

    TerminalReporter terminal(!request.quiet && isTerminal(stderr));

    MapOptionsSource options;
    // Made once the settings are read, in the style they ask for.
    std::unique_ptr<CatalogWriter> catalog;
    std::stop_source stop;
    const StopSignals stopSignals(stop);
    bool settingRefused = false;
    QString fileRefused;
    const bool finished = runReportingErrors(terminal, [&] {
        // The stored settings, read only: the batch command never writes the store. A --set value
        // stands in for the stored text and is read by the same rules, so it runs as the same
        // value stored would. A value the settings cannot take stops the run like any other error.
        QHash<QString, QString> givenTexts;
        for (const auto& [name, value] : request.settings)
            givenTexts.insert(name, value); // the last one given counts
        loadStoredOptions(options, givenTexts);
        // By default every picture of the folder, but not the program's own thumbnails; a file
        // named on the command line is converted whatever it is.
        const RunRequest whole = wholeFolderRequest(sourceFolder, thumbnailFolder, options);
        run.entryNames = whole.entryNames;
        run.unreadableNames = whole.unreadableNames;
        run.selected = whole.selected;
        if (!request.files.isEmpty())
            run.selected.assign(size_t(run.entryNames.size()), false);
        for (const QString& file : request.files) {
            const qsizetype index = run.entryNames.indexOf(file);
            if (index < 0) {
                fileRefused = QStringLiteral("'%1' is not a JPEG file of %2").arg(file, sourceFolder);
                return;
            }
            run.selected[size_t(index)] = true;
        }
        if ((settingRefused = thumbnailBoxRefused(options, terminal)))
            return;
        catalog = makeHtmlCatalog(pageStyleOf(options), options);
        Conversion(terminal, terminal, options, catalog.get()).run(run, stop.get_token());
    });
    if (!fileRefused.isEmpty())
        return usage(fileRefused);
    if (!finished)
        return BatchExit::RunAborted;
    if (settingRefused)
        return BatchExit::UsageError;
    // Every run that does not end on an error tells how it ended.
    if (!terminal.summary())
        return BatchExit::RunAborted;
    const RunSummary& summary = *terminal.summary();
    if (summary.refused)
        return BatchExit::UsageError;
    if (summary.end == RunEnd::Stopped)
        return stopSignals.received() == SIGTERM ? BatchExit::Terminated : BatchExit::Interrupted;
    // Pictures that failed are said so whether the run went through its list or the size check
    // took every picture out of it.
    if (summary.failed > 0)
        return BatchExit::PicturesFailed;
    return summary.end == RunEnd::Normal ? BatchExit::Done : BatchExit::EndedEarly;
}

} // namespace orvinet
