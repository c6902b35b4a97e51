#pragma once

#include <functional>

#include <QString>

namespace orvinet {

class MessageSink;
class OptionsSource;

// The shell's answer to "open this document": above 32 the request was accepted, 32 or less is a
// failure code shown to the user.
namespace shellresult {
constexpr int FileNotFound = 2;
constexpr int Refused = 31; // any refusal the desktop gives no reason for
constexpr int Accepted = 33;
} // namespace shellresult

// Hands a document to the application the user associated with its kind. The program never waits
// for that application.
class DocumentOpener
{
public:
    virtual ~DocumentOpener() = default;
    // path is absolute or relative to the working directory. Returns a shell result.
    virtual int openDocument(const QString& path) = 0;
};

// The desktop's opener. The desktop reports success before it looks at the file, so a missing
// document is found here first and answered with FileNotFound; any other refusal is Refused.
class DesktopDocumentOpener : public DocumentOpener
{
public:
    int openDocument(const QString& path) override;
};

// The manual, relative to the folder of the running program.
inline constexpr char16_t kManualRelativeName[] = u"../manual/orvinet.html";

// Warns "プログラムを起動できません "name".\nReturn Code n ." when result is 32 or less.
void ReportLaunchFailure(int result, const QString& name, MessageSink& sink);

// The catalog's first page in the source folder, and whether it is there.
QString catalogFirstPagePath(const QString& sourceFolder, const OptionsSource& htmlOptions);
bool catalogPageExists(const QString& sourceFolder, const OptionsSource& htmlOptions);

// The browser button (bitbtnHTMLClick): moves the working directory to the source folder (a
// warning when it is gone, then the launch is tried all the same) and opens the catalog's first
// page relative to it. The working directory stays at the source folder.
void openCatalogInBrowser(
    const QString& sourceFolder, const OptionsSource& htmlOptions, DocumentOpener& opener, MessageSink& sink);

// OpenDocument: opens a document named relative to programFolder (the folder of the running
// program, QCoreApplication::applicationDirPath()) and reports a failure under the relative name.
void openDocumentBesideProgram(
    const QString& programFolder, const QString& relativeName, DocumentOpener& opener, MessageSink& sink);

// The manual command (menuHelpInJapClick).
void openManual(const QString& programFolder, DocumentOpener& opener, MessageSink& sink);

// The version box (menuHelpVersionClick): ProductName, FileDescription, "Version " FileVersion,
// "Copyright " LegalCopyright, one per line. readString defaults to the program's own version
// strings.
using VersionStringReader = std::function<QString(const QString& name)>;
QString versionBoxText(const VersionStringReader& readString = {});
void showVersionBox(MessageSink& sink);

} // namespace orvinet
