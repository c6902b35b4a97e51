#pragma once

#include <stop_token>
#include <thread>

namespace orvinet {

// While it lives, SIGINT and SIGTERM do not end the batch command: they ask its run to stop, as
// the stop button does in the window, so that the run ends between two pictures with its pages
// and thumbnails whole. The signal's own handler only notes the signal and wakes a thread, which
// asks for the stop; nothing else happens inside the handler.
class StopSignals
{
public:
    explicit StopSignals(std::stop_source stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked for the stop, 0 while none has.
    int received() const;

private:
    std::stop_source m_stop;
    std::thread m_watcher;
    bool m_installed = false;
};

} // namespace orvinet
