/*
 * Shows a run on the terminal: log lines go to one stream, messages and a status line redrawn in
 * place to the other. The status line is the shared state: the latest progress and status text are
 * kept, and whatever prints a line first erases the status line. Log lines and messages then draw
 * it again from what was kept. The summary handed over at the end is stored for the caller to
 * read.
 */
#include "terminalreporter.h"

#include <algorithm>

#include "cli/terminaltext.h"

namespace orvinet {

namespace {

void writeLine(std::FILE* file, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file);
    std::fputc('\n', file);
    // Flushed at once, so that the line is out before the status line is drawn again through the
    // other stream.
    std::fflush(file);
}

} // namespace

TerminalReporter::TerminalReporter(bool showProgress, std::FILE* out, std::FILE* err)
    : m_showProgress(showProgress)
    , m_out(out)
    , m_err(err)
    , m_outIsTerminal(isTerminal(out))
    , m_errIsTerminal(isTerminal(err))
{ }

void TerminalReporter::ended(const RunSummary& summary)
{
    m_summary = summary;
}

void TerminalReporter::logCleared()
{
    // The log on standard output cannot be taken back; a run's log begins here.
}

void TerminalReporter::logLine(const QString& line)
{
    eraseStatusLine();
    // Line breaks are escaped as well, so a file name holding one cannot pass for a second log
    // line.
    writeLine(m_out, m_outIsTerminal ? terminalSafeText(line, false) : line);
    drawStatusLine();
}

void TerminalReporter::runProgress(const RunProgress& progress)
{
    m_progress = progress;
    drawStatusLine();
}

void TerminalReporter::status(const QString& text)
{
    m_status = text;
    if (text.isEmpty())
        eraseStatusLine();
    else
        drawStatusLine();
}

void TerminalReporter::showMessage(const QString& text, MessageKind kind, MessageButtons)
{
    eraseStatusLine();
    const QString caption = kind == MessageKind::Warning ? QStringLiteral("警告") : QStringLiteral("情報");
    writeLine(m_err, caption + QStringLiteral(": ") + (m_errIsTerminal ? terminalSafeText(text, true) : text));
    drawStatusLine();
}

// Unlike showMessage(), this leaves the status line erased.
void TerminalReporter::showErrorReport(const QString& text)
{
    eraseStatusLine();
    writeLine(m_err, QStringLiteral("Orvinet 2.0J: ") + (m_errIsTerminal ? terminalSafeText(text, true) : text));
}

void TerminalReporter::drawStatusLine()
{
    if (!m_showProgress || m_status.isEmpty())
        return;
    // One bar over the whole run, its share in per cent, the run's time and what it does now.
    constexpr int barWidth = 20;
    // With a kScale of 1000, which the division by 10 below relies on, 455 fills 455 * 20 / 1000 =
    // 9 of the 20 places and shows 45%. The clamp keeps both repeat counts from going negative.
    const int done = m_progress.running ? std::clamp(m_progress.done, 0, RunProgress::kScale) : 0;
    const int filled = done * barWidth / RunProgress::kScale;
    const QString bar = QString(filled, u'#') + QString(barWidth - filled, u'-');
    const QString percent = QStringLiteral("%1%").arg(done / 10, 3);
    // The carriage return and the erase code overwrite the previous drawing; no line feed is
    // written, so the cursor stays on this line.
    const QByteArray line = (QStringLiteral("\r\x1b[K[") + bar + QStringLiteral("] ") + percent + QStringLiteral("  ")
        + runProgressLine(m_progress, terminalSafeText(m_status, false)))
                                .toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), m_err);
    std::fflush(m_err);
    m_statusShown = true;
}

void TerminalReporter::eraseStatusLine()
{
    // Without this test, escape codes would reach an error stream on which no status was ever
    // drawn, such as a file.
    if (!m_statusShown)
        return;
    std::fputs("\r\x1b[K", m_err);
    std::fflush(m_err);
    m_statusShown = false;
}

} // namespace orvinet
