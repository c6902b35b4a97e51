#pragma once

#include <QString>

namespace orvinet {

enum class MessageKind { Warning, Information };
enum class MessageButtons { Ok, Yes };

// How the program's core speaks to the user. The windowed program shows modal boxes; the batch
// command prints; tests record.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    // Caption "警告" (warning) or "情報" (information); returns when the box is closed.
    virtual void showMessage(const QString& text, MessageKind kind, MessageButtons buttons) = 0;
    // The general error report, captioned with the application title; the text is final.
    virtual void showErrorReport(const QString& text) = 0;
};

// The text of the general error report: a full stop follows a message that ends in a letter,
// a digit or any other character that sorts after ".".
QString generalErrorText(const QString& message);

void reportGeneralError(MessageSink& sink, const QString& message);

// Runs one handler; an error that escapes it ends the handler and becomes the general error
// report. Returns false when the handler was ended that way.
template <typename Handler> bool runReportingErrors(MessageSink& sink, Handler&& handler);

} // namespace orvinet

#include "messagesink_impl.h"
