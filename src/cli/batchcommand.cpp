#include "batchcommand.h"

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <QDir>
#include <QFileInfo>

#include "catalog/htmlcatalog.h"
#include "cli/batchcommandline.h"
#include "cli/terminalreporter.h"
#include "engine/conversion.h"
#include "engine/jpegfilelisting.h"
#include "engine/picturepreview.h"
#include "settings/globalvalues.h"
#include "settings/messagesink.h"
#include "settings/optionsstore.h"
#include "settings/optionssource.h"
#include "settings/paths.h"
#include "settings/thumbnailbox.h"
#include "settings/thumbnailfolderrule.h"
#include "settings/versioninfo.h"

namespace orvinet {

namespace {

void printText(std::FILE* file, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    if (!text.endsWith(u'\n'))
        std::fputc('\n', file);
}

bool stderrIsTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr));
#else
    return isatty(fileno(stderr));
#endif
}

BatchExit usage(const QString& message)
{
    printText(stderr, QStringLiteral("orvinet-batch: ") + message);
    printText(stderr, QStringLiteral("Try 'orvinet-batch --help'."));
    return BatchExit::UsageError;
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

    const QStringList entries = listJpegFiles(sourceFolder);
    std::vector<bool> selected(size_t(entries.size()), request.files.isEmpty());
    for (const QString& file : request.files) {
        const qsizetype index = entries.indexOf(file);
        if (index < 0)
            return usage(QStringLiteral("'%1' is not a JPEG file of %2").arg(file, sourceFolder));
        selected[size_t(index)] = true;
    }

    globals().SourceFolderName = sourceFolderNameOf(sourceFolder);
    const bool showProgress = !request.quiet && stderrIsTerminal();
    TerminalReporter terminal(sourceFolder, thumbnailFolder, entries, selected, showProgress);
    terminal.setCatalogSwitch(request.catalogOn);
    terminal.setUnreadableNames(listUnreadableJpegNames(sourceFolder));

    MapOptionsSource options;
    PicturePreview preview(terminal, terminal, options);
    HtmlCatalog catalog(options);
    RunEnd end = RunEnd::Early;
    const bool finished = runReportingErrors(terminal, [&] {
        // The stored settings, read only: the batch command never writes the store. A store the
        // settings cannot be read from stops the run like any other error.
        loadStoredOptions(options);
        for (const auto& [name, value] : request.settings)
            options.set(*findOptionField(name), value);
        // The box is checked before anything is written, as the window does when a run starts.
        for (const char* side : { "ThumbX", "ThumbY" }) {
            if (const auto refusal = thumbnailSideRefusal(options.integer(side))) {
                terminal.showMessage(refusal->message, MessageKind::Warning, MessageButtons::Yes);
                return;
            }
        }
        Conversion conversion(terminal, terminal, options, preview, &catalog);
        end = conversion.run();
    });
    if (!finished)
        return BatchExit::RunAborted;
    return end == RunEnd::Normal ? BatchExit::Done : BatchExit::EndedEarly;
}

} // namespace orvinet
