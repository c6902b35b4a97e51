#pragma once

#include <cstdio>

#include <QString>

#include "engine/runobserver.h"
#include "base/messagesink.h"

namespace orvinet {

// The batch command's screen: the work log on standard output and the boxes on standard error.
// Status and progress are drawn on standard error only when it is a terminal and the user did
// not ask for quiet.
class TerminalReporter : public RunObserver, public MessageSink
{
public:
    explicit TerminalReporter(bool showProgress, std::FILE* out = stdout, std::FILE* err = stderr);

    void logLine(const QString& line) override;
    void progressRange(int lower, int upper) override;
    void progress(int position) override;
    void status(const QString& text) override;

    void showMessage(const QString& text, MessageKind kind, MessageButtons buttons) override;
    void showErrorReport(const QString& text) override;

private:
    void drawStatusLine();
    void eraseStatusLine();

    bool m_showProgress;
    std::FILE* m_out;
    std::FILE* m_err;
    int m_lower = 0;
    int m_upper = 100;
    int m_position = 0;
    QString m_status;
    bool m_statusShown = false;
};

} // namespace orvinet
