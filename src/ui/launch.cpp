#include "launch.h"

#include "settings/messagesink.h"

namespace orvinet {

int DesktopDocumentOpener::openDocument(const QString&)
{
    return shellresult::Refused;
}
void ReportLaunchFailure(int, const QString&, MessageSink&) { }
QString catalogPageName(const OptionsSource&)
{
    return {};
}
void openCatalogInBrowser(const QString&, const OptionsSource&, DocumentOpener&, MessageSink&) { }
void openDocumentBesideProgram(const QString&, const QString&, DocumentOpener&, MessageSink&) { }
void openManual(const QString&, DocumentOpener&, MessageSink&) { }
QString versionBoxText(const VersionStringReader&)
{
    return {};
}
void showVersionBox(MessageSink&) { }

} // namespace orvinet
