/*
 * Words the general error report and hands it to the sink already punctuated.
 */
#include "messagesink.h"

namespace orvinet {

QString generalErrorText(const QString& message)
{
    // "Done!" stays, as "!" sorts before "."; "Done?" becomes "Done?.".
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

void reportGeneralError(MessageSink& sink, const QString& message)
{
    sink.showErrorReport(generalErrorText(message));
}

} // namespace orvinet
