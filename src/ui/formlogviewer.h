#pragma once

#include <QMainWindow>
#include <QStringList>

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QWidget;

namespace orvinet {

class MessageSink;

// The log viewer: the WorkLog is its memo's lines. Closing it only hides it.
class TformLogViewer : public QMainWindow
{
    Q_OBJECT
public:
    // FormCreate: the stored geometry, or 600 x 480 centred when it is first shown. A store
    // failure is shown by the general error report.
    explicit TformLogViewer(MessageSink& sink, QWidget* parent = nullptr);

    // Called once at shutdown: the geometry is written when the settings store exists.
    void FormDestroy();

    // The WorkLog operations. The WorkLog is what the program appended since the last clearLog;
    // what the user types into the memo changes only what is shown.
    void clearLog();
    void appendLogLine(const QString& line);
    QStringList logLines() const; // a shared copy, cheap however long the log is

    struct Controls
    {
        QMenu* menuFile = nullptr;
        QAction* menuFileClose = nullptr;
        QPlainTextEdit* memoLog = nullptr;
        QWidget* panelBottom = nullptr;
        QPushButton* bitbtnClose = nullptr;
        QStatusBar* StatusBar = nullptr;
    };
    const Controls& controls() const { return m_ui; }

    void menuFileCloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    MessageSink& m_sink;
    Controls m_ui;
    void showPendingLines();

    QStringList m_lines;
    qsizetype m_shownLines = 0; // how many of m_lines the memo holds
    bool m_showPending = false;
    bool m_centreWhenShown = false;
};

} // namespace orvinet
