#include "stopsignals.h"

#include <atomic>
#include <cerrno>
#include <csignal>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orvinet {

namespace {

// A signal handler reaches only what is static: the signal received and the pipe that wakes
// the watcher. Only one StopSignals lives at a time.
std::atomic<int> s_received { 0 };
int s_wakePipe[2] = { -1, -1 };

#ifndef _WIN32
void noteSignal(int signal)
{
    const int savedErrno = errno;
    int expected = 0;
    s_received.compare_exchange_strong(expected, signal);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_wakePipe[1], &byte, 1);
    errno = savedErrno;
}

struct sigaction s_previous[2];
constexpr int kSignals[2] = { SIGINT, SIGTERM };
#endif

} // namespace

StopSignals::StopSignals(std::stop_source stop)
    : m_stop(std::move(stop))
{
#ifndef _WIN32
    s_received = 0;
    if (::pipe(s_wakePipe) != 0)
        return;
    ::fcntl(s_wakePipe[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(s_wakePipe[1], F_SETFD, FD_CLOEXEC);
    m_watcher = std::thread([this] {
        char byte = 0;
        ssize_t n = 0;
        while ((n = ::read(s_wakePipe[0], &byte, 1)) < 0 && errno == EINTR) { }
        // A byte with no signal noted is the destructor's: nothing to stop.
        if (n == 1 && s_received.load() != 0)
            m_stop.request_stop();
    });
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        ::sigaction(kSignals[i], &action, &s_previous[i]);
    m_installed = true;
#endif
}

StopSignals::~StopSignals()
{
#ifndef _WIN32
    if (m_installed) {
        for (int i = 0; i < 2; ++i)
            ::sigaction(kSignals[i], &s_previous[i], nullptr);
    }
    if (m_watcher.joinable()) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(s_wakePipe[1], &byte, 1);
        m_watcher.join();
    }
    for (int& fd : s_wakePipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
#endif
}

int StopSignals::received() const
{
    return s_received.load();
}

} // namespace orvinet
