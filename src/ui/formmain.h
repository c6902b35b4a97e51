#pragma once

#include <memory>
#include <stop_token>

#include <QMainWindow>

#include "engine/runrequest.h"
#include "optionbindings.h"
#include "widgetgeometry.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QShortcut;

namespace orvinet {

class DirectoryListBox;
class DocumentOpener;
class DriveComboBox;
class FileListBox;
class FolderWatcher;
struct FolderLocation;
class MainWindowLayout;
class MainWindowRunObserver;
class MessageSink;
class PicturePreview;
class TformHTML;
class TformIgnoreSizeSetting;
class TformLogViewer;
struct ProgramValues;

// The main window: the source folder and its pictures, the thumbnail folder, the thumbnail
// name and box, the catalog switch, and the conversion run with its progress. Its controls hold
// the main options; it answers them to whoever reads them.
//
// The process's working folder is state of this window, on purpose: the folder and file lists
// move it to the folder they show, the browser button moves it to the source folder, and the
// subfolder button (MakeSubDirClick) creates its folder relative to it. Nothing else changes it,
// and the conversion run never reads it: a run gets its folders as full paths in its request.
class TformMain : public QMainWindow
{
    Q_OBJECT
public:
    // FormCreate: the settings store is made if it is missing, the geometry restored (or the
    // window centred when it is first shown, with the minimum size 200 x 200), the options
    // loaded. Boxes and the general error report go to messages.
    TformMain(MessageSink& messages, ProgramValues& values, QWidget* parent = nullptr);
    ~TformMain() override;

    // Called once at shutdown: the geometry and the options are written when the settings store
    // exists. Raises Error when a size box does not hold a whole number (nothing is then written
    // but the geometry).
    void FormDestroy();

    // The Options menu brought up to date with the program-wide values.
    void WriteOptions();
    void LoadMainOptions();
    void SaveMainOptions();

    // The other windows, made after this one: the menus show them, a run writes the WorkLog into
    // the log viewer and reads the catalog options from the HTML settings dialog.
    void connectWindows(TformIgnoreSizeSetting& ignoreSize, TformLogViewer& logViewer, TformHTML& html);

    // The launches open documents through this opener (the desktop's unless set).
    void setDocumentOpener(DocumentOpener& opener);

    // True while a conversion run is going on.
    bool isRunning() const { return m_running; }

    // What a run started now would work on: the folders and the source list as they stand.
    RunRequest runRequest() const;

    // The main options from the controls, IgnoreX, IgnoreY and Warning from the program-wide
    // values. Options of other sections answer their defaults.
    const OptionsSource& options() const { return m_options; }

    struct Controls
    {
        QFrame* panelViewArea = nullptr;
        QScrollArea* scrollboxViewArea = nullptr;
        QLabel* imageViewArea = nullptr;
        QLabel* imageTmp = nullptr;
        QLabel* imageTitleLogo = nullptr;

        QGroupBox* groupboxMaster = nullptr;
        DriveComboBox* drivecomboboxOriginal = nullptr;
        DirectoryListBox* directorylistboxOriginal = nullptr;
        FileListBox* filelistboxOriginal = nullptr;
        QPushButton* bitbtnAll = nullptr;
        QLabel* labelSelected = nullptr; // "選択 3 / 10", on the group's frame line
        QLineEdit* editLocation = nullptr; // the folder path typed after Ctrl+L, shown only then

        QGroupBox* groupboxThumbnail = nullptr;
        DirectoryListBox* directorylistboxThumbnail = nullptr;
        FileListBox* filelistboxThumbnail = nullptr;
        QGroupBox* groupboxFileName = nullptr;
        QLineEdit* editPreamble = nullptr;
        QLabel* labelFilename = nullptr;
        QLineEdit* editPostamble = nullptr;
        QLabel* labelJpeg = nullptr;
        QCheckBox* checkboxHTML = nullptr;

        QGroupBox* groupboxThumbnailSize = nullptr;
        QLabel* labelX = nullptr;
        QLabel* labelY = nullptr;
        QLineEdit* editSizeX = nullptr;
        QLineEdit* editSizeY = nullptr;

        QGroupBox* ThumSubDir = nullptr;
        QLineEdit* editThumDirName = nullptr;
        QPushButton* MakeSubDir = nullptr;

        QPushButton* bitbtnHTML = nullptr;
        QPushButton* bitbtnSave = nullptr;
        QPushButton* bitbtnExit = nullptr;

        QWidget* StatusBar = nullptr;
        QLabel* statusPanel0 = nullptr;
        QLabel* statusPanel1 = nullptr;
        QProgressBar* progressbarList = nullptr;

        QMenu* menuFile = nullptr;
        QAction* menuFileSelectAll = nullptr;
        QAction* menuFileSave = nullptr;
        QAction* menuFileGoTo = nullptr;
        QAction* menuFileRefresh = nullptr;
        QAction* menuFileExit = nullptr;
        QMenu* menuDisplay = nullptr;
        QAction* menuDisplayLogViewer = nullptr;
        QMenu* menuOption = nullptr;
        QAction* menuDisplayHTMLSetting = nullptr;
        QAction* menuOptionWarning = nullptr;
        QAction* menuOptionAutoRotate = nullptr;
        QAction* menuOptionConvertToSrgb = nullptr;
        QAction* menuOptionHeifPictures = nullptr;
        QAction* menuOptionRecursive = nullptr;
        QAction* menuOptionOnlyChanged = nullptr;
        QAction* menuOptionOpenCatalog = nullptr;
        QAction* menuOptionSmoothThumbnails = nullptr;
        QAction* menuIgnoreSizeSetting = nullptr;
        QAction* Break = nullptr;
        QAction* menuOptionIgnoreSizeX = nullptr;
        QAction* menuOptionIgnoreSizeY = nullptr;
        QMenu* menuHelp = nullptr;
        QAction* menuHelpInJap = nullptr;
        QAction* menuHelpVersion = nullptr;
    };
    const Controls& controls() const { return m_ui; }

    // The event handlers. Each is a handler boundary: an error that escapes its work is shown
    // by the general error report.
    void editSizeXExit();
    void editSizeYExit();
    void menuFileSelectAllClick();
    void filelistboxOriginalClick();
    void directorylistboxOriginalChange();
    void directorylistboxThumbnailChange();
    void MakeSubDirClick();
    void menuFileSaveClick();
    // F5, and what the folder watcher asks for: the folder and file lists read their folders
    // again, the files still there keeping their selection. Held back while a run goes on.
    void menuFileRefreshClick();
    // Ctrl+L: the path box over the top of the source group, for a folder path typed or pasted.
    void menuFileGoToClick();
    // Opens a folder, as the folder list would, and selects those of the names that it lists.
    // False, with a warning, when it is no folder that can be opened.
    bool openFolder(const FolderLocation& location);
    // Stops the run under way: no new picture is started, and what has begun ends whole.
    void stopRun();
    void menuFileExitClick();
    void menuDisplayLogViewerClick();
    void menuDisplayHTMLSettingClick();
    void menuIgnoreSizeSettingClick();
    void menuOptionWarningClick();
    void bitbtnHTMLClick();
    void menuHelpInJapClick();
    void menuHelpVersionClick();

signals:
    // The window was closed: the program ends.
    void closed();
    // A conversion run started by the create command has ended, whichever way.
    void runEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // A folder, or pictures of one folder, dropped from a file manager open that folder.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class RunInProgress;

    void buildControls();
    void buildMenus();
    void connectHandlers();
    void FormCreate();
    void bindOptions();
    template <typename Work> void handle(Work&& work);
    bool sizeBoxAccepted(QLineEdit* box);
    void restoreSourceFolder(const QString& storedDirectory);
    void setRunControlsEnabled(bool enabled);
    void placeControls(QSize clientSize);
    void placeSelectedCount();
    void showSelectedCount();
    void watchShownFolders();
    void showBrowserButtonForFolder();
    void goToTypedLocation();
    void hideLocation(bool focusFolders);
    void openCatalogAfterRun();
    // The run of 作成 with サブフォルダも含める on: the tree under the source folder. Whether it
    // has shown the files it wrote, a catalog among them.
    bool runTree(const RunRequest& request, const OptionsSource& options);
    const OptionsSource& htmlOptions() const;
    static void showWindow(QWidget* window);

    MessageSink& m_messages;
    ProgramValues& m_values;
    Controls m_ui;
    OptionBindings m_options { OptionSection::Main };
    std::unique_ptr<MainWindowRunObserver> m_observer;
    std::unique_ptr<PicturePreview> m_preview;
    std::unique_ptr<DocumentOpener> m_desktopOpener;
    DocumentOpener* m_opener = nullptr;
    TformIgnoreSizeSetting* m_ignoreSize = nullptr;
    TformLogViewer* m_logViewer = nullptr;
    TformHTML* m_html = nullptr;
    bool m_running = false;
    bool m_closeAfterRun = false;
    std::unique_ptr<MainWindowLayout> m_layout;
    FolderWatcher* m_watcher = nullptr;
    bool m_refreshAfterRun = false; // the folders changed during the run
    QString m_summaryFolder; // the folder the status bar's run summary is about
    std::stop_source m_runStop;
    QShortcut* m_stopShortcut = nullptr;
    bool m_centreWhenShown = false;
    bool m_shownOnce = false;
    bool m_destroying = false;
};

} // namespace orvinet
