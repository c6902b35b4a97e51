#pragma once

#include <QStringList>

namespace orvinet {

enum class BatchExit : int {
    Done = 0,
    EndedEarly = 1,
    UsageError = 2,
    RunAborted = 3,
};

// Runs the batch command with its arguments (without the program name).
BatchExit runBatchCommand(const QStringList& arguments);

} // namespace orvinet
