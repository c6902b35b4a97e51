#pragma once

#include <QString>

#include "settings/messagesink.h"

namespace orvinet {

// The application title: the task-bar text and the caption of the general error report.
QString applicationTitle();

// The windowed program's boxes: modal, centred on the screen, the text wrapped with its line
// breaks kept, the kind's icon at the left and one button.
class MessageBoxSink : public MessageSink
{
public:
    void showMessage(const QString& text, MessageKind kind, MessageButtons buttons) override;
    void showErrorReport(const QString& text) override;
};

} // namespace orvinet
