/*
 * Creates the program's windows, keeps them in global pointers and destroys them in reverse order.
 * The pointers are null before creation and again after destruction, so code using them outside
 * that span has to test them.
 */
#include "programwindows.h"

#include "formhtml.h"
#include "formignoresizesetting.h"
#include "formlogviewer.h"
#include "formmain.h"
#include "forms.h"
#include "settings/messagesink.h"

namespace orvinet {

TformMain* formMain = nullptr;
TformIgnoreSizeSetting* formIgnoreSizeSetting = nullptr;
TformLogViewer* formLogViewer = nullptr;
TformHTML* formHTML = nullptr;

namespace {

// Destroys one window after its destruction handler has stored it.
template <typename Form> void destroyForm(Form*& form, MessageSink& messages)
{
    if (!form)
        return;
    // FormDestroy is a method of the window and so must run before the delete. Clearing the
    // pointer afterwards makes a second call do nothing.
    runReportingErrors(messages, [form] { form->FormDestroy(); });
    delete form;
    form = nullptr;
}

} // namespace

void createProgramWindows(MessageSink& messages)
{
    formMain = new TformMain(messages);
    formIgnoreSizeSetting = new TformIgnoreSizeSetting(messages);
    // Needs both windows to exist. Qt drops the connection when either is destroyed.
    QObject::connect(
        formIgnoreSizeSetting, &TformIgnoreSizeSetting::valuesAccepted, formMain, &TformMain::WriteOptions);
    formLogViewer = new TformLogViewer(messages);
    formHTML = new TformHTML(messages);
}

void destroyProgramWindows(MessageSink& messages)
{
    for (QWidget* window :
        std::initializer_list<QWidget*> { formMain, formIgnoreSizeSetting, formLogViewer, formHTML }) {
        if (window)
            window->hide();
    }
    destroyForm(formHTML, messages);
    destroyForm(formLogViewer, messages);
    // Deleting a null pointer does nothing, so no test is needed.
    delete formIgnoreSizeSetting; // it stores nothing
    formIgnoreSizeSetting = nullptr;
    destroyForm(formMain, messages);
}

} // namespace orvinet
