#include "formlogviewer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QScrollBar>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

#include "base/messagesink.h"
#include "settings/regutl.h"
#include "settings/settingsstore.h"
#include "ui/dialogfonts.h"
#include "ui/widgetgeometry.h"

namespace orvinet {

namespace {

const QString kWindowName = QStringLiteral("formLogViewer");

} // namespace

TformLogViewer::TformLogViewer(MessageSink& sink, QWidget* parent)
    : QMainWindow(parent, Qt::Window)
    , m_sink(sink)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("Log Viewer"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setGeometry(188, 100, 544, 375);

    m_ui.menuFile = menuBar()->addMenu(QStringLiteral("File(&F)"));
    m_ui.menuFile->setObjectName(QStringLiteral("menuFile"));
    m_ui.menuFileClose = m_ui.menuFile->addAction(QStringLiteral("Close(&C)"));
    m_ui.menuFileClose->setObjectName(QStringLiteral("menuFileClose"));
    connect(m_ui.menuFileClose, &QAction::triggered, this, &TformLogViewer::menuFileCloseClick);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_ui.memoLog = new QPlainTextEdit(central);
    m_ui.memoLog->setObjectName(QStringLiteral("memoLog"));
    m_ui.memoLog->setFont(logFont());
    m_ui.memoLog->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_ui.memoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_ui.memoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The WorkLog may grow to hundreds of thousands of lines; a plain text area lays out only
    // what is shown, so appending stays cheap however long it gets.
    m_ui.memoLog->setUndoRedoEnabled(false);
    layout->addWidget(m_ui.memoLog, 1);

    m_ui.panelBottom = new QWidget(central);
    m_ui.panelBottom->setObjectName(QStringLiteral("panelBottom"));
    m_ui.panelBottom->setFixedHeight(41);
    m_ui.bitbtnClose = new QPushButton(
        style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Close(&C)"), m_ui.panelBottom);
    m_ui.bitbtnClose->setObjectName(QStringLiteral("bitbtnClose"));
    m_ui.bitbtnClose->setGeometry(8, 8, 97, 25);
    connect(m_ui.bitbtnClose, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(m_ui.panelBottom);
    setCentralWidget(central);

    m_ui.StatusBar = statusBar();
    m_ui.StatusBar->setObjectName(QStringLiteral("StatusBar"));
    m_ui.StatusBar->setFixedHeight(19);

    // FormCreate
    runReportingErrors(m_sink, [this] {
        if (!restoreWindowPlace(*this, kWindowName)) {
            resize(600, 480);
            m_centreWhenShown = true;
        }
    });
}

void TformLogViewer::FormDestroy()
{
    runReportingErrors(m_sink, [this] { storeWindowPlace(*this, kWindowName); });
}

void TformLogViewer::clearLog()
{
    m_lines.clear();
    m_shownLines = 0;
    m_ui.memoLog->clear();
}

void TformLogViewer::appendLogLine(const QString& line)
{
    m_lines.append(line);
    // The memo catches up the next time the event queue is served, with all the lines appended
    // since in one insertion: a text area takes one long insertion far faster than many short
    // ones, and a run serves the queue after each picture anyway.
    if (!m_showPending) {
        m_showPending = true;
        QMetaObject::invokeMethod(this, &TformLogViewer::showPendingLines, Qt::QueuedConnection);
    }
}

void TformLogViewer::showPendingLines()
{
    m_showPending = false;
    if (m_shownLines >= m_lines.size() || !isVisible())
        return; // a hidden viewer catches up when it is shown
    const QString pending = m_lines.sliced(m_shownLines).join(u'\n');
    QPlainTextEdit* memo = m_ui.memoLog;
    // The view follows new lines while it shows the end; a user reading further up stays there.
    QScrollBar* bar = memo->verticalScrollBar();
    const bool followEnd = bar->value() == bar->maximum();
    // The first line of the log takes the memo's own empty line; later ones, empty ones too,
    // each start a line of their own.
    if (m_shownLines == 0 && memo->document()->isEmpty()) {
        memo->setPlainText(pending);
    } else {
        QTextCursor end(memo->document());
        end.movePosition(QTextCursor::End);
        end.insertText(u'\n' + pending);
    }
    m_shownLines = m_lines.size();
    if (followEnd)
        bar->setValue(bar->maximum());
}

QStringList TformLogViewer::logLines() const
{
    return m_lines;
}

void TformLogViewer::menuFileCloseClick()
{
    close();
}

void TformLogViewer::showEvent(QShowEvent* event)
{
    if (m_centreWhenShown) {
        m_centreWhenShown = false;
        centreOnScreen(*this);
    }
    QMainWindow::showEvent(event);
    showPendingLines();
}

} // namespace orvinet
