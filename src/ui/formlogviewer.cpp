#include "formlogviewer.h"

namespace orvinet {

TformLogViewer::TformLogViewer(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Log Viewer"));
}

void TformLogViewer::clearLog()
{
    m_lines.clear();
}

void TformLogViewer::appendLogLine(const QString& line)
{
    m_lines.append(line);
}

QStringList TformLogViewer::logLines() const
{
    return m_lines;
}

} // namespace orvinet
