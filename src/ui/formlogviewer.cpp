#include "formlogviewer.h"

namespace orvinet {

TformLogViewer::TformLogViewer(MessageSink& sink, QWidget* parent)
    : QMainWindow(parent)
    , m_sink(sink)
{
    setWindowTitle(QStringLiteral("Log Viewer"));
}

void TformLogViewer::FormDestroy() { }
void TformLogViewer::clearLog() { }
void TformLogViewer::appendLogLine(const QString&) { }
QStringList TformLogViewer::logLines() const
{
    return {};
}
void TformLogViewer::menuFileCloseClick() { }
void TformLogViewer::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
}

} // namespace orvinet
