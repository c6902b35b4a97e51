#pragma once

#include <cstdio>
#include <optional>

#include <QString>
#include <QStringList>

#include "engine/runobserver.h"
#include "engine/runsummary.h"
#include "base/messagesink.h"

namespace orvinet {

// The batch command's screen: the work log on standard output and the boxes on standard error.
// Status and progress are drawn on standard error only when it is a terminal and the user did
// not ask for quiet. What goes to a terminal shows control characters escaped (see
// terminalSafeText); what goes to a file or a pipe is written as it is.
class TerminalReporter : public RunObserver, public MessageSink
{
public:
    explicit TerminalReporter(bool showProgress, std::FILE* out = stdout, std::FILE* err = stderr);

    // How the run ended and what it did; nothing until it has ended.
    const std::optional<RunSummary>& summary() const { return m_summary; }

    void ended(const RunSummary& summary) override;
    void logCleared() override;
    void logLine(const QString& line) override;
    void runProgress(const RunProgress& progress) override;
    void status(const QString& text) override;

    void showMessage(const QString& text, MessageKind kind, MessageButtons buttons) override;
    void showErrorReport(const QString& text) override;

private:
    void drawStatusLine();
    void eraseStatusLine();

    bool m_showProgress;
    std::FILE* m_out;
    std::FILE* m_err;
    bool m_outIsTerminal;
    bool m_errIsTerminal;
    RunProgress m_progress;
    QString m_status;
    bool m_statusShown = false;
    std::optional<RunSummary> m_summary;
};

} // namespace orvinet
