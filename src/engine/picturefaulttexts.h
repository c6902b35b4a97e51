#pragma once

#include <QString>

#include "imaging/picturefault.h"

namespace orvinet {

// What the user is told of a picture's fault: a sentence for the WorkLog (in English, as the
// WorkLog is) and one for the boxes (in Japanese, as the window is). Empty for None.
QString faultLogText(PictureFault fault);
QString faultMessageText(PictureFault fault);

// A picture that fails: its WorkLog line keeps the words the WorkLog has always had at its start,
// "<path> is corrupt.", and adds the reason; its box names the path and gives the same reason.
QString failedPictureLogLine(const QString& path, PictureFault fault);
QString failedPictureMessage(const QString& path, PictureFault fault);

// The box the run shows for a picture it met and could not convert (whatever the warnings say).
QString unexpectedFailureMessage(const QString& path, PictureFault fault);

} // namespace orvinet
