/*
 * Launches documents through a DocumentOpener and turns its result codes into a warning box. The
 * catalog's page name is built in one place from the HTML options, so the existence test and the
 * browser launch look for the same file. The catalog is opened by bare name from the working
 * folder, the manual by a path joined to the program folder. The version box only formats strings
 * and launches nothing.
 */
#include "launch.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "catalog/pagenavigation.h"
#include "base/messagesink.h"
#include "settings/optionssource.h"
#include "base/paths.h"
#include "base/versioninfo.h"

namespace orvinet {

int DesktopDocumentOpener::openDocument(const QString& path)
{
    // A relative path is resolved against the process's working folder here, and the URL below
    // needs the resulting absolute path.
    const QFileInfo document(path);
    if (!document.exists())
        return shellresult::FileNotFound;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(document.absoluteFilePath())))
        return shellresult::Refused;
    return shellresult::Accepted;
}

void ReportLaunchFailure(int result, const QString& name, MessageSink& sink)
{
    // Follows the ShellExecute convention: 33 returns silently, 32 or less shows the box with the
    // code.
    if (result > 32)
        return;
    sink.showMessage(QStringLiteral("プログラムを起動できません \"%1\".\nReturn Code %2 .").arg(name).arg(result),
        MessageKind::Warning, MessageButtons::Ok);
}

namespace {

// The catalog's first page, which has no number in either page mode.
QString firstPageName(const OptionsSource& htmlOptions)
{
    return catalogPageName(htmlOptions.text("IndexName"), htmlOptions.text("IndexExt"), false, 1);
}

} // namespace

QString catalogFirstPagePath(const QString& sourceFolder, const OptionsSource& htmlOptions)
{
    return joinPath(sourceFolder, firstPageName(htmlOptions));
}

bool catalogPageExists(const QString& sourceFolder, const OptionsSource& htmlOptions)
{
    // A folder bearing the page's name does not count.
    return QFileInfo(catalogFirstPagePath(sourceFolder, htmlOptions)).isFile();
}

void openCatalogInBrowser(
    const QString& sourceFolder, const OptionsSource& htmlOptions, DocumentOpener& opener, MessageSink& sink)
{
    const QString name = firstPageName(htmlOptions);
    // Must come before the launch, since name carries no folder; the working folder stays changed
    // afterwards.
    if (!QDir::setCurrent(sourceFolder))
        sink.showMessage(QStringLiteral("ディレクトリがありません！"), MessageKind::Warning, MessageButtons::Ok);
    ReportLaunchFailure(opener.openDocument(name), name, sink);
}

void openDocumentBesideProgram(
    const QString& programFolder, const QString& relativeName, DocumentOpener& opener, MessageSink& sink)
{
    // The opener gets the joined path, while a failure box shows just the relative name.
    ReportLaunchFailure(opener.openDocument(joinPath(programFolder, relativeName)), relativeName, sink);
}

void openManual(const QString& programFolder, DocumentOpener& opener, MessageSink& sink)
{
    openDocumentBesideProgram(programFolder, QString::fromUtf16(kManualRelativeName), opener, sink);
}

QString versionBoxText(const VersionStringReader& readString)
{
    const auto read = [&](const char* name) {
        const QString key = QString::fromLatin1(name);
        // An empty reader falls back to ReadVersionString, which is how showVersionBox gets its
        // text.
        return readString ? readString(key) : ReadVersionString(key);
    };
    const QString productName = read("ProductName");
    const QString description = read("FileDescription");
    const QString version = read("FileVersion");
    const QString copyright = read("LegalCopyright");
    return productName + u'\n' + description + u'\n' + QStringLiteral("Version ") + version + u'\n'
        + QStringLiteral("Copyright ") + copyright;
}

void showVersionBox(MessageSink& sink)
{
    sink.showMessage(versionBoxText(), MessageKind::Information, MessageButtons::Ok);
}

} // namespace orvinet
