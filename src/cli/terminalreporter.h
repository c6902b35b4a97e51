#pragma once

#include <cstdio>
#include <vector>

#include <QStringList>

#include "engine/runreporter.h"
#include "settings/messagesink.h"

namespace orvinet {

// The batch command's window: a fixed list of pictures, the work log on standard output and the
// boxes on standard error. Status and progress are drawn on standard error only when it is a
// terminal and the user did not ask for quiet. What goes to a terminal shows control characters
// escaped (see terminalSafeText); what goes to a file or a pipe is written as it is.
class TerminalReporter : public RunReporter, public MessageSink
{
public:
    TerminalReporter(QString sourceFolder, QString thumbnailFolder, QStringList entries, std::vector<bool> selected,
        bool showProgress, std::FILE* out = stdout, std::FILE* err = stderr);

    int sourceEntryCount() const override;
    int sourceSelectedCount() const override;
    bool isSourceEntrySelected(int index) const override;
    QString sourceEntryName(int index) const override;
    void deselectEntry(int index) override;
    QString sourceFolderPath() const override { return m_sourceFolder; }
    QString thumbnailFolderPath() const override { return m_thumbnailFolder; }
    bool catalogSwitchOn() const override { return m_catalogOn; }
    void setCatalogSwitch(bool on) { m_catalogOn = on; }
    // Pictures of the folder that cannot be opened because their names are not valid UTF-8
    // (shown with the bytes that are not as "\xHH"); each run's log starts by listing them.
    void setUnreadableNames(QStringList names) { m_unreadableNames = std::move(names); }

    void clearLog() override;
    void appendLogLine(const QString& line) override;
    void setProgressRange(int lower, int upper) override;
    void setProgressPosition(int position) override;
    void setStatusText(const QString& text) override;
    void setBusyCursor(bool) override { }
    void showPreview(const Raster&) override { }
    void hidePreview() override { }
    void refreshFileLists() override { }
    void enableBrowserButton() override { }
    void processPendingEvents() override { }

    void showMessage(const QString& text, MessageKind kind, MessageButtons buttons) override;
    void showErrorReport(const QString& text) override;

private:
    void drawStatusLine();
    void eraseStatusLine();

    QString m_sourceFolder;
    QString m_thumbnailFolder;
    QStringList m_entries;
    QStringList m_unreadableNames;
    std::vector<bool> m_selected;
    bool m_catalogOn = true;
    bool m_showProgress;
    std::FILE* m_out;
    std::FILE* m_err;
    bool m_outIsTerminal;
    bool m_errIsTerminal;
    int m_lower = 0;
    int m_upper = 100;
    int m_position = 0;
    QString m_status;
    bool m_statusShown = false;
};

} // namespace orvinet
