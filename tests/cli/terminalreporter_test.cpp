// What the batch command shows on a terminal: a file name cannot drive the terminal.

#include <cstdio>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QString>

#include <gtest/gtest.h>

#include "cli/terminalreporter.h"
#include "cli/terminaltext.h"
#include "qtprinters.h"

namespace orvinet {
namespace {

// A pseudo-terminal in raw mode, so that what is written arrives byte for byte.
class PseudoTerminal
{
public:
    // When openpty or fdopen fails, m_file stays null, so the tests assert file() before they
    // write to it.
    PseudoTerminal()
    {
        if (openpty(&m_master, &m_slave, nullptr, nullptr, nullptr) != 0)
            return;
        termios modes {};
        tcgetattr(m_slave, &modes);
        // Raw mode turns off output processing. Without it the terminal would send each line feed
        // on as a carriage return and a line feed, and the byte comparisons below would fail.
        cfmakeraw(&modes);
        tcsetattr(m_slave, TCSANOW, &modes);
        m_file = fdopen(m_slave, "w");
    }
    ~PseudoTerminal()
    {
        // fclose also closes m_slave, which the stream took over in fdopen, so only the master is
        // closed by hand.
        if (m_file)
            std::fclose(m_file);
        if (m_master >= 0)
            close(m_master);
    }
    std::FILE* file() const { return m_file; }

    // The slave side stays open while the test reads, so no end of file arrives. Silence marks the
    // end instead: 200 ms without new bytes stops the loop, and each read starts a new wait.
    QByteArray readAll() const
    {
        QByteArray bytes;
        pollfd ready { m_master, POLLIN, 0 };
        while (poll(&ready, 1, 200) > 0) {
            char buffer[4096];
            const ssize_t count = read(m_master, buffer, sizeof buffer);
            if (count <= 0)
                break;
            bytes.append(buffer, count);
        }
        return bytes;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::FILE* m_file = nullptr;
};

QByteArray contentsOf(std::FILE* file)
{
    // The stream was last written to, and C requires a flush or a repositioning before it may be
    // read. The rewind also makes the result start at the first byte written.
    std::fflush(file);
    std::rewind(file);
    QByteArray bytes;
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, file))
        bytes.append(buffer, qsizetype(count));
    return bytes;
}

// Sets the window title, rings the bell, clears the screen, then reverses the rest of the line.
const QString kHostileName = QStringLiteral("/photos/a\x1b]0;owned\x07\x1b[2J\r\u202Egpj.exe");
const QString kShownName = QStringLiteral("/photos/a\\x1B]0;owned\\x07\\x1B[2J\\x0D\\u202Egpj.exe");

TEST(TerminalReporter, ControlCharactersInNamesAreEscapedOnATerminalOnly)
{
    {
        SCOPED_TRACE("log on a terminal, boxes to a file");
        const PseudoTerminal terminal;
        ASSERT_NE(terminal.file(), nullptr);
        std::FILE* file = std::tmpfile();
        // Log lines go to the first stream, boxes and error reports to the second. Each block
        // makes just one of them a terminal, which shows that the escaping is decided per stream.
        TerminalReporter reporter(false, terminal.file(), file);
        reporter.logLine(kHostileName + u" is corrupt."_qs);
        reporter.showMessage(kHostileName + u"\nX=1"_qs, MessageKind::Warning, MessageButtons::Ok);
        // readAll does not flush the stream, so the text arrives only if the reporter has pushed
        // it out itself.
        EXPECT_EQ(terminal.readAll(), (kShownName + u" is corrupt.\n"_qs).toUtf8());
        EXPECT_EQ(contentsOf(file), (u"警告: "_qs + kHostileName + u"\nX=1\n"_qs).toUtf8());
        std::fclose(file);
    }
    {
        SCOPED_TRACE("log to a file, boxes on a terminal");
        const PseudoTerminal terminal;
        ASSERT_NE(terminal.file(), nullptr);
        std::FILE* file = std::tmpfile();
        TerminalReporter reporter(false, file, terminal.file());
        reporter.logLine(kHostileName + u" is corrupt."_qs);
        reporter.showMessage(kHostileName + u"\nX=1"_qs, MessageKind::Warning, MessageButtons::Ok);
        reporter.showErrorReport(kHostileName);
        EXPECT_EQ(contentsOf(file), (kHostileName + u" is corrupt.\n"_qs).toUtf8());
        // A box keeps the line breaks of its own text.
        EXPECT_EQ(terminal.readAll(),
            (u"警告: "_qs + kShownName + u"\nX=1\nOrvinet 2.0J: "_qs + kShownName + u"\n"_qs).toUtf8());
        std::fclose(file);
    }
}

// The status line: one bar over the whole run with its share, the run's time, then what it does.
TEST(TerminalReporter, TheStatusLineShowsTheWholeRunAndItsTime)
{
    const PseudoTerminal terminal;
    ASSERT_NE(terminal.file(), nullptr);
    std::FILE* log = std::tmpfile();
    TerminalReporter reporter(true, log, terminal.file());
    reporter.status(u"Making thumbnails (3/10)  a.jpg"_qs);
    RunProgress progress;
    progress.running = true;
    // Progress counts in thousandths: 250 is shown as 25% and fills 5 of the 20 marks, 1000 as
    // 100% and all 20.
    progress.done = 250;
    progress.elapsedMs = 12000;
    progress.leftMs = 36000;
    reporter.runProgress(progress);
    progress.done = 1000;
    // Without an estimate the remaining time is left out, while the elapsed 0:12 stays.
    progress.leftMs.reset();
    reporter.runProgress(progress);
    // An empty status only erases the line, hence the lone "\r\x1b[K" at the end of the expected
    // bytes.
    reporter.status(QString());
    EXPECT_EQ(terminal.readAll(),
        (u"\r\x1b[K[--------------------]   0%  Making thumbnails (3/10)  a.jpg"_qs
            + u"\r\x1b[K[#####---------------]  25%  経過 0:12、残り 0:36  Making thumbnails (3/10)  a.jpg"_qs
            + u"\r\x1b[K[####################] 100%  経過 0:12  Making thumbnails (3/10)  a.jpg\r\x1b[K"_qs)
            .toUtf8());
    std::fclose(log);
}

TEST(TerminalSafeText, EscapesWhatDrivesOrReordersATerminalAndNothingElse)
{
    EXPECT_EQ(terminalSafeText(u"写真 a&b (1).jpg", false), u"写真 a&b (1).jpg"_qs);
    // With false, tab and line feed are escaped too. U+009B still fits two hex digits and becomes
    // \x9B, while the direction marks take four.
    EXPECT_EQ(
        terminalSafeText(u"a\tb\nc\x7f\u009b\u200f\u2066.jpg", false), u"a\\x09b\\x0Ac\\x7F\\x9B\\u200F\\u2066.jpg"_qs);
    // True spares the line feed alone; the escape character after it is still replaced.
    EXPECT_EQ(terminalSafeText(u"line\nnext\x1b", true), u"line\nnext\\x1B"_qs);
}

} // namespace
} // namespace orvinet
