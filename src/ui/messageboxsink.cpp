#include "messageboxsink.h"

#include <QMessageBox>
#include <QPushButton>

#include "widgetgeometry.h"

namespace orvinet {

QString applicationTitle()
{
    return QStringLiteral("Orvinet 2.0J");
}

namespace {

// Centred on the screen, not over whichever window happens to be active.
class CentredMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        centreOnScreen(*this);
    }
};

void showBox(
    QMessageBox::Icon icon, const QString& caption, const QString& text, const QString& buttonText, bool escapeCloses)
{
    CentredMessageBox box(icon, caption, text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* button = box.addButton(buttonText, QMessageBox::AcceptRole);
    box.setDefaultButton(button);
    if (escapeCloses)
        box.setEscapeButton(button);
    box.exec();
}

} // namespace

void MessageBoxSink::showMessage(const QString& text, MessageKind kind, MessageButtons buttons)
{
    const bool warning = kind == MessageKind::Warning;
    const bool ok = buttons == MessageButtons::Ok;
    showBox(warning ? QMessageBox::Warning : QMessageBox::Information,
        warning ? QStringLiteral("警告") : QStringLiteral("情報"), text,
        ok ? QStringLiteral("OK") : QStringLiteral("はい(&Y)"), ok);
}

void MessageBoxSink::showErrorReport(const QString& text)
{
    showBox(QMessageBox::Critical, applicationTitle(), text, QStringLiteral("OK"), true);
}

} // namespace orvinet
