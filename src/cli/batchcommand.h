#pragma once

#include <QStringList>

namespace orvinet {

enum class BatchExit : int {
    Done = 0,
    EndedEarly = 1,
    UsageError = 2,
    RunAborted = 3,
    PicturesFailed = 4, // the run went to its end, but some pictures were not converted
    // The run was stopped by a signal: 128 + the signal's number, as a shell reports it.
    Interrupted = 130, // SIGINT
    Terminated = 143, // SIGTERM
};

// Runs the batch command with its arguments (without the program name).
BatchExit runBatchCommand(const QStringList& arguments);

} // namespace orvinet
