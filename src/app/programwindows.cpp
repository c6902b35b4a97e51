/*
 * Builds the four windows around one set of program values and takes them apart again. The
 * constructor links them once they exist: accepting the size dialog makes the main window write
 * its options, and the main window is handed references to the other three. Shutdown empties the
 * pointers and skips empty ones, so the destructor can call it again without harm.
 */
#include "programwindows.h"

#include "base/messagesink.h"
#include "ui/formhtml.h"
#include "ui/formignoresizesetting.h"
#include "ui/formlogviewer.h"
#include "ui/formmain.h"

namespace orvinet {

namespace {

// Destroys one window after its destruction handler has stored it.
template <typename Form> void destroyForm(std::unique_ptr<Form>& form, MessageSink& messages)
{
    if (!form)
        return;
    runReportingErrors(messages, [&form] { form->FormDestroy(); });
    form.reset();
}

} // namespace

ProgramWindows::ProgramWindows(MessageSink& messages)
    : m_messages(messages)
{
    m_main = std::make_unique<TformMain>(messages, m_values);
    m_ignoreSizeSetting = std::make_unique<TformIgnoreSizeSetting>(messages, m_values);
    QObject::connect(
        m_ignoreSizeSetting.get(), &TformIgnoreSizeSetting::valuesAccepted, m_main.get(), &TformMain::WriteOptions);
    m_logViewer = std::make_unique<TformLogViewer>(messages);
    m_html = std::make_unique<TformHTML>(messages);
    m_main->connectWindows(*m_ignoreSizeSetting, *m_logViewer, *m_html);
}

ProgramWindows::~ProgramWindows()
{
    shutdown();
}

void ProgramWindows::shutdown()
{
    // All are hidden before the first is destroyed, so none stays on screen while the others store
    // their state.
    for (QWidget* window :
        std::initializer_list<QWidget*> { m_main.get(), m_ignoreSizeSetting.get(), m_logViewer.get(), m_html.get() }) {
        if (window)
            window->hide();
    }
    destroyForm(m_html, m_messages);
    destroyForm(m_logViewer, m_messages);
    m_ignoreSizeSetting.reset(); // it stores nothing
    destroyForm(m_main, m_messages);
}

} // namespace orvinet
