#include <QApplication>

#include "app/programwindows.h"
#include "ui/formmain.h"
#include "ui/formsplash.h"
#include "ui/messageboxsink.h"
#include "ui/pictures.h"

using namespace orvinet;

// The windowed program. It reads no command line of its own; the toolkit takes its options.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(programIcon());

    // Seen while the windows are built; it releases itself on the first turn of an event loop.
    auto* formSplash = new TformSplash;
    formSplash->showAndPaint();

    QCoreApplication::setApplicationName(applicationTitle());
    // Closing the main window ends the program, even with a dialog still open.
    QApplication::setQuitOnLastWindowClosed(false);

    MessageBoxSink messages;
    ProgramWindows program(messages);
    QObject::connect(program.main(), &TformMain::closed, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    program.main()->show();
    const int result = application.exec();

    program.shutdown();
    return result;
}
