// Pictures of the dialogs, the log viewer, the Options menu and the boxes for the user manual, taken offscreen
// with sample contents. scripts/manual-screenshots.sh runs it.
//
//   dialog_screenshots OUTPUT_FOLDER

#include <cstdio>
#include <iterator>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "settings/programvalues.h"
#include "settings/settingsstore.h"
#include "ui/formhtml.h"
#include "ui/formignoresizesetting.h"
#include "ui/formlogviewer.h"
#include "ui/formmain.h"
#include "ui/launch.h"
#include "ui/messageboxsink.h"
#include "ui/updown.h"

namespace {

using namespace orvinet;

// Set once by main before the first picture is taken; save() builds its paths from it.
QString g_folder;

// Grabs the widget itself rather than the screen, so it works offscreen. The image format follows
// from the suffix of the name, and a failed write is printed and returned as false.
bool save(QWidget& window, const char* name)
{
    // Lets pending layout and paint events run, so a window just shown or a page just switched is
    // grabbed in its final state.
    QApplication::processEvents();
    const QString path = QDir(g_folder).filePath(QString::fromLatin1(name));
    const bool saved = window.grab().save(path);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
    return saved;
}

// A message box is modal: it is pictured from inside its own event loop, then closed.
bool saveBox(const char* name, const std::function<void(MessageSink&)>& show)
{
    // Stays false when no modal box is up as the timer fires, so a box that never appeared counts
    // as a failure.
    bool saved = false;
    // Armed before show() because that call blocks until the box is closed; the timer then fires
    // inside the box's loop. The lambda refers to locals of this function, so show() must not
    // return before it has run.
    QTimer::singleShot(200, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            saved = save(*box, name);
            // Ends the box's event loop, which lets show() return and the program go on.
            box->close();
        }
    });
    MessageBoxSink sink;
    show(sink);
    return saved;
}

// Fills the form with sample values once, then pictures it page by page. It is opened with show()
// rather than run as a modal dialog, so control comes straight back here.
bool htmlDialog(MessageSink& sink)
{
    TformHTML form(sink);
    const auto& ui = form.controls();
    ui.editTitle->setText(QStringLiteral("旅の写真"));
    ui.checkboxDirName->setChecked(true);
    ui.editComment->setText(QStringLiteral("2024年 夏 北海道"));
    form.setPageModeIndex(1);
    ui.checkboxPageNum->setChecked(true);
    ui.checkboxFileSize->setChecked(true);
    ui.checkboxPictureSize->setChecked(true);
    ui.checkboxDateTaken->setChecked(true);
    ui.checkboxTitle->setChecked(true);
    ui.comboboxSortOrder->setCurrentIndex(1);
    ui.checkboxCentering->setChecked(true);
    ui.editMaintainerName->setText(QStringLiteral("山田 花子"));
    ui.editMaintainerEmail->setText(QStringLiteral("hanako@example.jp"));
    ui.memoHEADBlock->setPlainText(QStringLiteral("<META NAME=\"ROBOTS\" CONTENT=\"NOINDEX\">\n"
                                                  "<STYLE>TD { text-align: center }</STYLE>"));
    ui.editBODYOption->setText(QStringLiteral("BGCOLOR=\"#FFFFF0\""));
    ui.editTABLEOption->setText(QStringLiteral("BORDER=0 CELLPADDING=4"));
    ui.editTDOption->setText(QStringLiteral("ALIGN=CENTER VALIGN=TOP"));
    ui.memoHeader->setPlainText(QStringLiteral("<P><A HREF=\"../index.html\">アルバムの一覧へ</A></P>"));
    ui.memoFooter->setPlainText(QStringLiteral("<HR>\n<P>写真の無断転載はご遠慮ください。</P>"));
    ui.memoImgHTML->setPlainText(QStringLiteral("<HTML>\n<HEAD><TITLE>写真</TITLE></HEAD>\n<BODY>\n"
                                                "<!--**** IMAGE Insert ****-->\n(ここに画像が入ります)\n"
                                                "<P><A HREF=\"index.html\">目次に戻る</A></P>\n</BODY>\n</HTML>"));
    ui.checkboxImgHTML->setChecked(true);
    form.show();

    // The position in this list is the tab index: html-headerfooter.png, at 2, is taken with the
    // third tab open. A change in the order of the tabs needs the same change here.
    const char* names[]
        = { "html-basic.png", "html-expert.png", "html-headerfooter.png", "html-imagehtml.png", "html-pagestyle.png" };
    bool ok = true;
    for (int page = 0; page < int(std::size(names)); ++page) {
        ui.pagecontrolHTML->setCurrentIndex(page);
        // save() stands on the left of && so that the remaining pages are still pictured after one
        // has failed; the failure is kept in ok.
        ok = save(form, names[page]) && ok;
    }
    return ok;
}

bool ignoreSizeDialog(MessageSink& sink)
{
    // Declared before the form that is given it, so it is destroyed after the form.
    ProgramValues values;
    TformIgnoreSizeSetting form(sink, values);
    form.controls().editX->setText(QStringLiteral("200"));
    form.controls().editY->setText(QStringLiteral("150"));
    form.show();
    return save(form, "ignoresize.png");
}

bool logViewer(MessageSink& sink)
{
    TformLogViewer viewer(sink);
    const QString folder = QStringLiteral("/home/hanako/写真/2024-08");
    // The sample figures fit together: 12 selected files less the two reported by the size check
    // leave 10, and 4 columns by 2 rows hold 8 a page, so 10 pictures need 2 pages. Change them
    // together.
    const QStringList lines = {
        QStringLiteral("***** Check Size Log *****"),
        QStringLiteral("Number of files : 14"),
        QStringLiteral("Number of Selected Files : 12"),
        folder + QStringLiteral("/IMG_0102.JPG is too small.  X=160  Y=120"),
        folder + QStringLiteral("/memo.jpg is corrupt. The file is not a JPEG picture."),
        QStringLiteral("***** Conversion Log *****"),
        QStringLiteral("Number of Files : 14"),
        QStringLiteral("Number of Selected Files : 10"),
        QStringLiteral("Page Mode: Multi Page"),
        QStringLiteral("Column : 4"),
        QStringLiteral("Row : 2"),
        QStringLiteral("Number of Page : 2"),
        folder + QStringLiteral("/IMG_0117.JPG is corrupt. The file is cut short: converted with its lower part grey."),
        QStringLiteral("Footer block. Count=8"),
        QStringLiteral("Result : 10 written, 1 skipped, 1 failed"),
    };
    for (const QString& line : lines)
        viewer.appendLogLine(line);
    // A fixed size keeps the picture's dimensions independent of the size the viewer would open
    // with.
    viewer.resize(720, 500);
    viewer.show();
    return save(viewer, "logviewer.png");
}

// The Options menu as a first start shows it, opened under its title.
bool optionsMenu(MessageSink& sink)
{
    ProgramValues values;
    TformMain form(sink, values);
    form.show();
    QMenu* menu = form.controls().menuOption;
    // popup() returns at once, where exec() would block until the menu was closed. The menu is a
    // window of its own, so it is grabbed instead of the form.
    menu->popup(form.mapToGlobal(QPoint(0, 0)));
    const bool saved = save(*menu, "optionsmenu.png");
    menu->close();
    return saved;
}

} // namespace

// Returns 0 when every picture was written, 1 when at least one failed and 2 when the folder
// argument is missing.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Checked after QApplication has taken the options it knows out of argv, so "-platform
    // offscreen" alone does not pass for a folder.
    if (argc < 2) {
        std::fprintf(stderr, "usage: dialog_screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    g_folder = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders too. The result is not looked at here: without the folder the
    // saves fail and the exit code becomes 1.
    QDir().mkpath(g_folder);

    // A store of its own, so the pictures never show the user's settings.
    QTemporaryDir store;
    setSettingsFilePathForTesting(store.filePath(QStringLiteral("Dorlesk_Mivra.ini")));

    MessageBoxSink sink;
    bool ok = htmlDialog(sink);
    // The call comes before "&& ok" here and below, so one failure does not keep the later
    // pictures from being taken.
    ok = ignoreSizeDialog(sink) && ok;
    ok = logViewer(sink) && ok;
    ok = optionsMenu(sink) && ok;
    // The boxes go through saveBox() because they block while open; the forms above are grabbed
    // directly.
    ok = saveBox("versionbox.png", [](MessageSink& boxes) { showVersionBox(boxes); }) && ok;
    ok = saveBox("launchfailure.png", [](MessageSink& boxes) {
        ReportLaunchFailure(2, QString::fromUtf16(kManualRelativeName), boxes);
    }) && ok;
    ok = saveBox("invalidvalue.png", [](MessageSink& boxes) {
        boxes.showMessage(QStringLiteral("値が不正です！"), MessageKind::Warning, MessageButtons::Ok);
    }) && ok;

    // The path set above lies in the temporary folder, which is deleted when main returns, so it
    // is replaced while that folder still exists.
    setSettingsFilePathForTesting(QString());
    return ok ? 0 : 1;
}
