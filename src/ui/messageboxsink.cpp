/*
 * Builds message boxes with a single button and runs them. Both make functions choose icon,
 * caption and button text and leave the assembly to makeBox; the sink's methods run the result
 * with exec, which returns once the user has closed the box.
 */
#include "messageboxsink.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include "widgetgeometry.h"

namespace orvinet {

QString applicationTitle()
{
    return QStringLiteral("Orvinet 2.0J");
}

namespace {

// Centred on the screen, not over whichever window happens to be active, with its button in the
// middle of the row whatever the style would do.
class CentredMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        // The button row is set before the base class lays out the box. The move to the screen's
        // centre comes last, because QDialog may choose a position of its own while handling the
        // show event.
        centreButtons();
        QMessageBox::showEvent(event);
        centreOnScreen(*this);
    }

private:
    void centreButtons()
    {
        if (auto* row = findChild<QDialogButtonBox*>())
            row->setCenterButtons(true);
    }
};

std::unique_ptr<QMessageBox> makeBox(
    QMessageBox::Icon icon, const QString& caption, const QString& text, const QString& buttonText, bool escapeCloses)
{
    auto box = std::make_unique<CentredMessageBox>(icon, caption, text, QMessageBox::NoButton);
    // Without this Qt guesses the format, and a text containing tags could be shown as markup.
    box->setTextFormat(Qt::PlainText);
    QPushButton* button = box->addButton(buttonText, QMessageBox::AcceptRole);
    box->setDefaultButton(button);
    if (escapeCloses)
        box->setEscapeButton(button);
    return box;
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, MessageKind kind, MessageButtons buttons)
{
    const bool warning = kind == MessageKind::Warning;
    const bool ok = buttons == MessageButtons::Ok;
    // Any kind but Warning gets the information icon and caption, and any choice but Ok gets the
    // yes button.
    return makeBox(warning ? QMessageBox::Warning : QMessageBox::Information,
        warning ? QStringLiteral("警告") : QStringLiteral("情報"), text,
        ok ? QStringLiteral("OK") : QStringLiteral("はい(&Y)"), ok);
}

std::unique_ptr<QMessageBox> makeErrorReportBox(const QString& text)
{
    return makeBox(QMessageBox::Critical, applicationTitle(), text, QStringLiteral("OK"), true);
}

void MessageBoxSink::showMessage(const QString& text, MessageKind kind, MessageButtons buttons)
{
    // The temporary pointer owns the box until the statement ends, so the box is destroyed after
    // it closes.
    makeMessageBox(text, kind, buttons)->exec();
}

void MessageBoxSink::showErrorReport(const QString& text)
{
    makeErrorReportBox(text)->exec();
}

} // namespace orvinet
