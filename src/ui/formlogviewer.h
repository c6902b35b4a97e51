#pragma once

#include <QStringList>
#include <QWidget>

namespace orvinet {

// The log viewer: the WorkLog is its memo's lines.
class TformLogViewer : public QWidget
{
    Q_OBJECT
public:
    explicit TformLogViewer(QWidget* parent = nullptr);
    void clearLog();
    void appendLogLine(const QString& line);
    QStringList logLines() const;

private:
    QStringList m_lines;
};

} // namespace orvinet
