#pragma once

namespace orvinet {

class MessageSink;

// Start-up: the main window, the minimum-size dialog, the log viewer and the HTML settings
// dialog, in that order; each restores what it stored. A failure in one of them is shown by the
// general error report and start-up goes on with the next. Nothing is shown yet.
void createProgramWindows(MessageSink& messages);

// Shutdown: every window hidden, then destroyed newest first, each storing its state. A failure
// in one is reported and the others are still stored.
void destroyProgramWindows(MessageSink& messages);

} // namespace orvinet
