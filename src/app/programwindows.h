#pragma once

#include <memory>

#include "settings/programvalues.h"

namespace orvinet {

class MessageSink;
class TformHTML;
class TformIgnoreSizeSetting;
class TformLogViewer;
class TformMain;

// The windowed program put together: the program-wide values and the four long-lived windows,
// which reach one another and the values only through what this object hands them.
class ProgramWindows
{
public:
    // Start-up: the main window, the minimum-size dialog, the log viewer and the HTML settings
    // dialog, in that order; each restores what it stored. A failure in one of them is shown by
    // the general error report and start-up goes on with the next. Nothing is shown yet.
    explicit ProgramWindows(MessageSink& messages);
    // Shuts down unless that has been done.
    ~ProgramWindows();
    ProgramWindows(const ProgramWindows&) = delete;
    ProgramWindows& operator=(const ProgramWindows&) = delete;

    // Shutdown: every window hidden, then destroyed newest first, each storing its state. A
    // failure in one is reported and the others are still stored.
    void shutdown();

    ProgramValues& values() { return m_values; }
    // Each is null once the program has shut down.
    TformMain* main() const { return m_main.get(); }
    TformIgnoreSizeSetting* ignoreSizeSetting() const { return m_ignoreSizeSetting.get(); }
    TformLogViewer* logViewer() const { return m_logViewer.get(); }
    TformHTML* html() const { return m_html.get(); }

private:
    MessageSink& m_messages;
    ProgramValues m_values;
    std::unique_ptr<TformMain> m_main;
    std::unique_ptr<TformIgnoreSizeSetting> m_ignoreSizeSetting;
    std::unique_ptr<TformLogViewer> m_logViewer;
    std::unique_ptr<TformHTML> m_html;
};

} // namespace orvinet
