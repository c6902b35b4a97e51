#pragma once

#include <memory>

#include <QString>

#include "base/messagesink.h"

class QMessageBox;

namespace orvinet {

// The application title: the task-bar text and the caption of the general error report.
QString applicationTitle();

// The windowed program's boxes: modal, centred on the screen, the text wrapped with its line
// breaks kept, the kind's icon at the left and one button in a centred row under the text.
class MessageBoxSink : public MessageSink
{
public:
    void showMessage(const QString& text, MessageKind kind, MessageButtons buttons) override;
    void showErrorReport(const QString& text) override;
};

// The boxes MessageBoxSink runs, built but not yet shown.
std::unique_ptr<QMessageBox> makeMessageBox(const QString& text, MessageKind kind, MessageButtons buttons);
std::unique_ptr<QMessageBox> makeErrorReportBox(const QString& text);

} // namespace orvinet
