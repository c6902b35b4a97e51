#include "formmain.h"

#include <algorithm>
#include <functional>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>

#include "catalog/albumpages.h"
#include "catalog/htmlcatalog.h"
#include "dialogfonts.h"
#include "directorylistbox.h"
#include "drivecombobox.h"
#include "engine/conversion.h"
#include "engine/jpegfilelisting.h"
#include "engine/ownthumbnails.h"
#include "ui/picturepreview.h"
#include "imaging/raster.h"
#include "engine/thumbnailrecord.h"
#include "filelistbox.h"
#include "folderlocation.h"
#include "folderwatcher.h"
#include "formhtml.h"
#include "formignoresizesetting.h"
#include "formlogviewer.h"
#include "launch.h"
#include "mainwindowlayout.h"
#include "mainwindowrunobserver.h"
#include "pictures.h"
#include "base/error.h"
#include "base/integerconversion.h"
#include "base/messagesink.h"
#include "base/paths.h"
#include "settings/programvalues.h"
#include "engine/thumbnailbox.h"
#include "engine/thumbnailfolderrule.h"
#include "engine/treerun.h"
#include "settings/sectionedoptions.h"
#include "settings/optionssource.h"
#include "settings/settingsstore.h"

namespace orvinet {

namespace {

// A checkable item of the Options menu, holding `checked` until the options are loaded.
QAction* addSwitch(QMenu* menu, const QString& text, bool checked)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

const QString kWindowName = QStringLiteral("formMain");
constexpr int ClientWidth = 575;
constexpr int ClientHeight = 409;
constexpr int StatusBarHeight = 22;
constexpr int EditHeight = 21;

// The window's own type: a bold serif face, which falls back to a Japanese face for the
// captions.
QFont mainWindowFont()
{
    QFont font = serifFont(true);
    font.setPixelSize(12);
    return font;
}

// Lists and edit boxes: the system face.
QFont systemFont()
{
    QFont font = QApplication::font();
    font.setFamily(font.family());
    font.setPixelSize(12);
    font.setBold(false);
    return font;
}

// Lists, selectors and edit boxes show the system face, whatever group they sit in.
template <typename Widget> Widget* placedInSystemFace(Widget* widget, int left, int top, int width, int height)
{
    widget->setFont(systemFont());
    return placed(widget, left, top, width, height);
}

QLabel* placedLabel(const QString& text, QWidget* parent, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->adjustSize();
    label->move(left, top);
    return label;
}

QLineEdit* placedEdit(const QString& text, QWidget* parent, int left, int top, int width)
{
    auto* edit = placedInSystemFace(new QLineEdit(text, parent), left, top, width, EditHeight);
    // A folder dropped on the window opens it, wherever it lands: the small boxes would take
    // its path as text.
    edit->setAcceptDrops(false);
    return edit;
}

QGroupBox* placedGroup(const QString& caption, QWidget* parent, int left, int top, int width, int height)
{
    auto* group = new QGroupBox(caption, parent);
    group->setFont(windowFont());
    return placed(group, left, top, width, height);
}

QPushButton* placedButton(
    const QString& caption, const QIcon& picture, const QString& tip, QWidget* parent, int left, int top, int width)
{
    auto* button = new QPushButton(picture, caption, parent);
    button->setToolTip(tip);
    button->setIconSize(QSize(16, 16));
    button->setFocusPolicy(Qt::StrongFocus);
    // Buttons keep the window's own face inside the groups too.
    button->setFont(mainWindowFont());
    return placed(button, left, top, width, 25);
}

// The window's client area: the designed size is what it asks for, and each new size places
// the controls anew.
class ClientArea : public QWidget
{
public:
    ClientArea(QWidget* parent, std::function<void(QSize)> placeControls)
        : QWidget(parent)
        , m_placeControls(std::move(placeControls))
    { }

    QSize sizeHint() const override { return { ClientWidth, ClientHeight }; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_placeControls(size());
    }

private:
    std::function<void(QSize)> m_placeControls;
};

} // namespace

// While a run goes on, the controls that choose its folders, its pictures and its thumbnail box
// are locked, and so is the browser button, which would open a catalog still being written;
// they come back however the run ends. Locking the control that has the keyboard
// focus passes the focus on (from the create button to the exit button); it comes back too,
// unless the user has put it somewhere else meanwhile.
class TformMain::RunInProgress
{
public:
    explicit RunInProgress(TformMain& window)
        : m_window(window)
        , m_focusBefore(window.focusWidget())
        , m_browserBefore(window.m_ui.bitbtnHTML->isEnabled())
    {
        m_window.m_runStop = std::stop_source();
        m_window.m_running = true;
        m_window.setRunControlsEnabled(false);
        m_window.m_ui.bitbtnHTML->setEnabled(false);
        m_focusWhileLocked = m_window.focusWidget();
        // The create button is the stop button while the run goes on, and so is Esc.
        m_window.m_ui.bitbtnSave->setText(QStringLiteral("中止(&S)"));
        m_window.m_stopShortcut->setEnabled(true);
    }
    ~RunInProgress()
    {
        m_window.m_stopShortcut->setEnabled(false);
        m_window.m_ui.bitbtnSave->setText(QStringLiteral("作成(&S)"));
        m_window.setRunControlsEnabled(true);
        // A run that reached its end has enabled the button; one that did not leaves it as it was.
        QPushButton* browser = m_window.m_ui.bitbtnHTML;
        browser->setEnabled(m_browserBefore || browser->isEnabled());
        m_window.m_running = false;
        if (m_focusBefore && m_focusBefore != m_focusWhileLocked && m_window.focusWidget() == m_focusWhileLocked)
            m_focusBefore->setFocus(Qt::OtherFocusReason);
    }
    // The run went through to its end: it has shown the files it wrote, and enabled the browser
    // button with them.
    bool filesShown() const { return m_window.m_ui.bitbtnHTML->isEnabled(); }
    RunInProgress(const RunInProgress&) = delete;
    RunInProgress& operator=(const RunInProgress&) = delete;

private:
    TformMain& m_window;
    QPointer<QWidget> m_focusBefore;
    QPointer<QWidget> m_focusWhileLocked;
    bool m_browserBefore;
};

TformMain::TformMain(MessageSink& messages, ProgramValues& values, QWidget* parent)
    : QMainWindow(parent)
    , m_messages(messages)
    , m_values(values)
    , m_desktopOpener(std::make_unique<DesktopDocumentOpener>())
    , m_opener(m_desktopOpener.get())
{
    setWindowTitle(QStringLiteral("Orvinet"));
    setWindowIcon(programIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setAcceptDrops(true);
    buildControls();
    buildMenus();
    connectHandlers();
    bindOptions();
    // The designed size is the least the window takes; a stored size is applied against it.
    layout()->activate();
    resize(minimumSize());
    m_observer = std::make_unique<MainWindowRunObserver>(MainWindowRunObserver::Controls {
        .progressBar = m_ui.progressbarList,
        .statusBar = m_ui.StatusBar,
        .statusPanel = m_ui.statusPanel0,
        .previewPanel = m_ui.panelViewArea,
        .previewBox = m_ui.scrollboxViewArea,
        .previewImage = m_ui.imageViewArea,
        .boxWidth = m_ui.editSizeX,
        .boxHeight = m_ui.editSizeY,
        .sourceFiles = m_ui.filelistboxOriginal,
        .thumbnailFiles = m_ui.filelistboxThumbnail,
        .browserButton = m_ui.bitbtnHTML,
    });
    m_preview = std::make_unique<PicturePreview>(*m_observer, messages, m_options);

    handle([this] { FormCreate(); });
}

TformMain::~TformMain()
{
    m_destroying = true;
    m_ui.editSizeX->removeEventFilter(this);
    m_ui.editSizeY->removeEventFilter(this);
    m_ui.editLocation->removeEventFilter(this);
    // The lists go with the window's children, after this part of the window.
    m_ui.filelistboxOriginal->disconnect(this);
    m_ui.filelistboxOriginal->model()->disconnect(this);
}

void TformMain::connectWindows(TformIgnoreSizeSetting& ignoreSize, TformLogViewer& logViewer, TformHTML& html)
{
    m_ignoreSize = &ignoreSize;
    m_logViewer = &logViewer;
    m_html = &html;
    m_observer->setLogViewer(&logViewer);
    // The catalog's page name is known from here on: a folder that has its catalog can show it
    // at once.
    handle([this] { showBrowserButtonForFolder(); });
}

template <typename Work> void TformMain::handle(Work&& work)
{
    runReportingErrors(m_messages, std::forward<Work>(work));
}

void TformMain::buildControls()
{
    auto* client = new ClientArea(this, [this](QSize size) { placeControls(size); });
    client->setMinimumSize(ClientWidth, ClientHeight);
    client->resize(ClientWidth, ClientHeight);
    client->setFont(mainWindowFont());
    // Group captions sit on the group's frame line, as on the desktop this window comes from.
    client->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); margin-top: 6px; }"
                                         "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
    setCentralWidget(client);

    // Preview area. The panel clips a thumbnail box larger than itself.
    m_ui.panelViewArea = placed(new QFrame(client), 8, 8, 200, 161);
    m_ui.panelViewArea->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_ui.scrollboxViewArea = placed(new QScrollArea(m_ui.panelViewArea), 0, 0, 97, 97);
    m_ui.scrollboxViewArea->setWidgetResizable(true);
    // A thumbnail never exceeds its box, so the box needs neither frame nor scroll bars.
    m_ui.scrollboxViewArea->setFrameShape(QFrame::NoFrame);
    m_ui.scrollboxViewArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui.scrollboxViewArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ui.scrollboxViewArea->setBackgroundRole(QPalette::Base);
    m_ui.scrollboxViewArea->viewport()->setBackgroundRole(QPalette::Base);
    m_ui.imageViewArea = new QLabel;
    m_ui.imageViewArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ui.scrollboxViewArea->setWidget(m_ui.imageViewArea);
    // The engine holds the loaded picture; this view stays as the hidden place it had.
    m_ui.imageTmp = placed(new QLabel(m_ui.panelViewArea), 120, 47, 41, 34);
    m_ui.imageTmp->hide();

    m_ui.imageTitleLogo = placed(new QLabel(client), 16, 320, 185, 65);
    m_ui.imageTitleLogo->setPixmap(titlePicture());

    // Source folder.
    m_ui.groupboxMaster = placedGroup(QStringLiteral("対象フォルダ"), client, 216, 0, 353, 169);
    m_ui.drivecomboboxOriginal = placedInSystemFace(new DriveComboBox(m_ui.groupboxMaster), 8, 16, 145, 22);
    m_ui.directorylistboxOriginal = placedInSystemFace(new DirectoryListBox(m_ui.groupboxMaster), 8, 48, 145, 113);
    m_ui.filelistboxOriginal = placedInSystemFace(new FileListBox(m_ui.groupboxMaster), 160, 48, 185, 113);
    // The pictures a run can take, as HeifPictures is at first; the thumbnail folder's list shows
    // the JPEG files that thumbnails are.
    m_ui.filelistboxOriginal->setListedPictures(ListedPictures::JpegAndHeif);
    m_ui.bitbtnAll = placedButton(QStringLiteral("全て選択(&A)"), selectAllPicture(),
        QStringLiteral("全てのファイルを選択"), m_ui.groupboxMaster, 192, 16, 121);
    // The count sits on the group's frame line at its right end, as the caption does at its left.
    m_ui.labelSelected = new QLabel(m_ui.groupboxMaster);
    m_ui.labelSelected->setFont(systemFont());
    m_ui.labelSelected->setContentsMargins(2, 0, 2, 0);
    m_ui.labelSelected->setAutoFillBackground(true);
    m_ui.labelSelected->setToolTip(QStringLiteral("選択したファイルの数 / ファイルの数"));
    // Over the drive selector and the select-all button while a path is typed, hidden otherwise.
    m_ui.editLocation = placedInSystemFace(new QLineEdit(m_ui.groupboxMaster), 8, 16, 337, 22);
    m_ui.editLocation->setPlaceholderText(QStringLiteral("フォルダのパス"));
    m_ui.editLocation->setToolTip(QStringLiteral("開くフォルダのパス (Enter で移動、Esc で取消)"));
    m_ui.editLocation->setClearButtonEnabled(true);
    m_ui.editLocation->hide();

    // Thumbnail output.
    m_ui.groupboxThumbnail = placedGroup(QStringLiteral("サムネイル出力フォルダ"), client, 216, 168, 353, 185);
    m_ui.directorylistboxThumbnail = placedInSystemFace(new DirectoryListBox(m_ui.groupboxThumbnail), 8, 16, 145, 113);
    m_ui.filelistboxThumbnail = placedInSystemFace(new FileListBox(m_ui.groupboxThumbnail), 160, 16, 185, 113);
    m_ui.groupboxFileName
        = placedGroup(QStringLiteral("サムネイル画像ファイル名"), m_ui.groupboxThumbnail, 8, 128, 273, 49);
    m_ui.editPreamble = placedEdit(QStringLiteral("_"), m_ui.groupboxFileName, 8, 16, 41);
    m_ui.labelFilename = placedLabel(QStringLiteral("＋ 画像ファイル名 ＋"), m_ui.groupboxFileName, 56, 24);
    m_ui.editPostamble = placedEdit(QString(), m_ui.groupboxFileName, 176, 16, 41);
    m_ui.labelJpeg = placedLabel(QStringLiteral("+ .jpg"), m_ui.groupboxFileName, 224, 24);
    m_ui.checkboxHTML
        = placedInSystemFace(new QCheckBox(QStringLiteral("HTML"), m_ui.groupboxThumbnail), 288, 152, 57, 17);
    m_ui.checkboxHTML->setChecked(true);

    // Thumbnail size.
    m_ui.groupboxThumbnailSize = placedGroup(QStringLiteral("サムネイルのサイズ"), client, 8, 176, 201, 49);
    m_ui.groupboxThumbnailSize->setToolTip(QStringLiteral("サムネイルのサイズの指定"));
    m_ui.labelX = placedLabel(QStringLiteral("X"), m_ui.groupboxThumbnailSize, 24, 16);
    m_ui.labelY = placedLabel(QStringLiteral("Y"), m_ui.groupboxThumbnailSize, 112, 16);
    m_ui.editSizeX = placedEdit(QStringLiteral("160"), m_ui.groupboxThumbnailSize, 40, 16, 41);
    m_ui.editSizeY = placedEdit(QStringLiteral("120"), m_ui.groupboxThumbnailSize, 128, 16, 41);

    // Output subfolder.
    m_ui.ThumSubDir = placedGroup(QStringLiteral("サムネイル出力フォルダ名"), client, 8, 232, 201, 81);
    m_ui.editThumDirName = placedEdit(QStringLiteral("nails"), m_ui.ThumSubDir, 32, 16, 121);
    m_ui.MakeSubDir = placedButton(QStringLiteral("新規フォルダ作成"), QIcon(),
        QStringLiteral("サムネイル用のサブデレクトリィを作成する"), m_ui.ThumSubDir, 24, 48, 137);

    // Buttons.
    m_ui.bitbtnHTML = placedButton(QStringLiteral("ブラウザで表示(&H)"), browserPicture(),
        QStringLiteral("作成したHTMLの表示"), client, 216, 360, 129);
    m_ui.bitbtnHTML->setEnabled(false);
    m_ui.bitbtnSave = placedButton(
        QStringLiteral("作成(&S)"), savePicture(), QStringLiteral("画像のサムネイル化と保存"), client, 360, 360, 89);
    m_ui.bitbtnExit = placedButton(
        QStringLiteral("終了(&X)"), exitPicture(), QStringLiteral("プログラムの終了"), client, 464, 360, 89);

    // Status bar: two panels, and the progress bar over the second.
    m_ui.StatusBar = placed(new QWidget(client), 0, ClientHeight - StatusBarHeight, ClientWidth, StatusBarHeight);
    m_ui.StatusBar->setFont(systemFont());
    m_ui.statusPanel0 = placed(new QLabel(m_ui.StatusBar), 0, 2, 400, StatusBarHeight - 2);
    m_ui.statusPanel1 = placed(new QLabel(m_ui.StatusBar), 402, 2, 50, StatusBarHeight - 2);
    for (QLabel* panel : { m_ui.statusPanel0, m_ui.statusPanel1 }) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setIndent(2);
    }
    m_ui.progressbarList = placed(new QProgressBar(m_ui.StatusBar), 408, 8, 153, 9);
    m_ui.progressbarList->setRange(0, 100);
    m_ui.progressbarList->setValue(0);
    m_ui.progressbarList->setTextVisible(false);

    // The lists and the preview take what the window is made larger by; the rest move along.
    using S = MainWindowLayout::Share;
    m_layout = std::make_unique<MainWindowLayout>(QSize(ClientWidth, ClientHeight));
    const auto add = [this](QWidget* control, MainWindowLayout::Stretch stretch) { m_layout->add(control, stretch); };
    add(m_ui.panelViewArea, { .growX = S::Preview, .growY = S::Preview });
    add(m_ui.imageTitleLogo, { .moveY = S::All });
    add(m_ui.groupboxMaster, { .moveX = S::Preview, .growX = S::FoldersAndFiles, .growY = S::Upper });
    add(m_ui.drivecomboboxOriginal, { .growX = S::Folders });
    add(m_ui.directorylistboxOriginal, { .growX = S::Folders, .growY = S::Upper });
    add(m_ui.filelistboxOriginal, { .moveX = S::Folders, .growX = S::Files, .growY = S::Upper });
    add(m_ui.bitbtnAll, { .moveX = S::Folders });
    add(m_ui.editLocation, { .growX = S::FoldersAndFiles });
    add(m_ui.groupboxThumbnail,
        { .moveX = S::Preview, .moveY = S::Upper, .growX = S::FoldersAndFiles, .growY = S::Lower });
    add(m_ui.directorylistboxThumbnail, { .growX = S::Folders, .growY = S::Lower });
    add(m_ui.filelistboxThumbnail, { .moveX = S::Folders, .growX = S::Files, .growY = S::Lower });
    add(m_ui.groupboxFileName, { .moveY = S::Lower });
    add(m_ui.checkboxHTML, { .moveY = S::Lower });
    add(m_ui.groupboxThumbnailSize, { .moveY = S::All });
    add(m_ui.ThumSubDir, { .moveY = S::All });
    add(m_ui.bitbtnHTML, { .moveX = S::Preview, .moveY = S::All });
    add(m_ui.bitbtnSave, { .moveX = S::All, .moveY = S::All });
    add(m_ui.bitbtnExit, { .moveX = S::All, .moveY = S::All });
    add(m_ui.StatusBar, { .moveY = S::All, .growX = S::All });
    add(m_ui.statusPanel0, { .growX = S::All });
    add(m_ui.statusPanel1, { .moveX = S::All });
    add(m_ui.progressbarList, { .moveX = S::All });
}

void TformMain::placeControls(QSize clientSize)
{
    if (!m_layout)
        return;
    m_layout->apply(clientSize);
    placeSelectedCount();
}

void TformMain::placeSelectedCount()
{
    QLabel* label = m_ui.labelSelected;
    label->adjustSize();
    label->move(m_ui.groupboxMaster->width() - 8 - label->width(), 0);
}

void TformMain::showSelectedCount()
{
    const FileListBox* list = m_ui.filelistboxOriginal;
    m_ui.labelSelected->setText(QStringLiteral("選択 %1 / %2").arg(list->selectedItems().size()).arg(list->count()));
    placeSelectedCount();
}

void TformMain::buildMenus()
{
    QMenuBar* menuMain = menuBar();
    menuMain->setFont(windowFont());

    m_ui.menuFile = menuMain->addMenu(QStringLiteral("ファイル(&F)"));
    m_ui.menuFileSelectAll = m_ui.menuFile->addAction(QStringLiteral("全て選択(&A)"));
    m_ui.menuFileSave = m_ui.menuFile->addAction(QStringLiteral("作成(&S)"));
    m_ui.menuFileGoTo = m_ui.menuFile->addAction(QStringLiteral("フォルダのパスを入力...(&L)"));
    m_ui.menuFileGoTo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    m_ui.menuFileRefresh = m_ui.menuFile->addAction(QStringLiteral("最新の情報に更新(&R)"));
    m_ui.menuFileRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    m_ui.menuFileExit = m_ui.menuFile->addAction(QStringLiteral("プログラムの終了(&X)"));

    m_ui.menuDisplay = menuMain->addMenu(QStringLiteral("ログ(&V)"));
    m_ui.menuDisplayLogViewer = m_ui.menuDisplay->addAction(QStringLiteral("作業ログ閲覧(&L)"));

    m_ui.menuOption = menuMain->addMenu(QStringLiteral("オプション(&O)"));
    m_ui.menuDisplayHTMLSetting = m_ui.menuOption->addAction(QStringLiteral("HTMLの設定...(&H)"));
    m_ui.menuOptionWarning = addSwitch(m_ui.menuOption, QStringLiteral("警告を表示する(&W)"), true);
    // They hold their stored values once the options are loaded; these are the defaults.
    m_ui.menuOptionAutoRotate = addSwitch(m_ui.menuOption, QStringLiteral("画像の向きを自動補正(&R)"), true);
    m_ui.menuOptionConvertToSrgb = addSwitch(m_ui.menuOption, QStringLiteral("色をsRGBに変換(&G)"), true);
    m_ui.menuOptionOnlyChanged = addSwitch(m_ui.menuOption, QStringLiteral("変更された画像だけ変換(&C)"), false);
    m_ui.menuOptionSmoothThumbnails = addSwitch(m_ui.menuOption, QStringLiteral("なめらかに縮小(&M)"), false);
    m_ui.menuOptionHeifPictures = addSwitch(m_ui.menuOption, QStringLiteral("HEIF 画像も一覧に表示(&E)"), true);
    m_ui.menuOptionRecursive = addSwitch(m_ui.menuOption, QStringLiteral("サブフォルダも含める(&U)"), false);
    m_ui.menuOptionOpenCatalog = addSwitch(m_ui.menuOption, QStringLiteral("作成後にカタログを開く(&O)"), false);
    m_ui.menuIgnoreSizeSetting = m_ui.menuOption->addAction(QStringLiteral("最低処理サイズの設定...(&S)"));
    m_ui.Break = m_ui.menuOption->addSeparator();
    // Design captions; WriteOptions replaces them before the window is first shown.
    m_ui.menuOptionIgnoreSizeX = m_ui.menuOption->addAction(QStringLiteral("最低処理サイズ（横） = Undefined"));
    m_ui.menuOptionIgnoreSizeY = m_ui.menuOption->addAction(QStringLiteral("最低処理サイズ〔縦） = Undefined"));

    m_ui.menuHelp = menuMain->addMenu(QStringLiteral("ヘルプ(&H)"));
    m_ui.menuHelpInJap = m_ui.menuHelp->addAction(QStringLiteral("マニュアル(&J)"));
    m_ui.menuHelpVersion = m_ui.menuHelp->addAction(QStringLiteral("バージョン情報(&A)"));
}

void TformMain::connectHandlers()
{
    // Each folder list shows its folder's files; the drive selector moves the source list.
    m_ui.directorylistboxOriginal->setFileList(m_ui.filelistboxOriginal);
    m_ui.directorylistboxThumbnail->setFileList(m_ui.filelistboxThumbnail);
    m_ui.drivecomboboxOriginal->setDirectoryList(m_ui.directorylistboxOriginal);

    connect(
        m_ui.directorylistboxOriginal, &DirectoryListBox::changed, this, &TformMain::directorylistboxOriginalChange);
    connect(
        m_ui.directorylistboxThumbnail, &DirectoryListBox::changed, this, &TformMain::directorylistboxThumbnailChange);
    connect(m_ui.filelistboxOriginal, &FileListBox::clicked, this, &TformMain::filelistboxOriginalClick);
    // The count follows every change of the list, the program's as well as the user's.
    connect(m_ui.filelistboxOriginal, &QListWidget::itemSelectionChanged, this, &TformMain::showSelectedCount);
    connect(m_ui.filelistboxOriginal->model(), &QAbstractItemModel::rowsInserted, this, &TformMain::showSelectedCount);
    connect(m_ui.filelistboxOriginal->model(), &QAbstractItemModel::rowsRemoved, this, &TformMain::showSelectedCount);
    connect(m_ui.filelistboxOriginal->model(), &QAbstractItemModel::modelReset, this, &TformMain::showSelectedCount);
    showSelectedCount();
    m_watcher = new FolderWatcher(this);
    connect(m_watcher, &FolderWatcher::changed, this, &TformMain::menuFileRefreshClick);
    connect(m_ui.editLocation, &QLineEdit::returnPressed, this, &TformMain::goToTypedLocation);
    m_ui.editLocation->installEventFilter(this);
    m_ui.editSizeX->installEventFilter(this);
    m_ui.editSizeY->installEventFilter(this);

    connect(m_ui.bitbtnAll, &QPushButton::clicked, this, &TformMain::menuFileSelectAllClick);
    connect(m_ui.MakeSubDir, &QPushButton::clicked, this, &TformMain::MakeSubDirClick);
    connect(m_ui.bitbtnHTML, &QPushButton::clicked, this, &TformMain::bitbtnHTMLClick);
    connect(m_ui.bitbtnSave, &QPushButton::clicked, this, [this] {
        if (m_running)
            stopRun();
        else
            menuFileSaveClick();
    });
    m_stopShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_stopShortcut->setEnabled(false);
    connect(m_stopShortcut, &QShortcut::activated, this, &TformMain::stopRun);
    connect(m_ui.bitbtnExit, &QPushButton::clicked, this, &QWidget::close);

    connect(m_ui.menuFileSelectAll, &QAction::triggered, this, &TformMain::menuFileSelectAllClick);
    connect(m_ui.menuFileSave, &QAction::triggered, this, &TformMain::menuFileSaveClick);
    connect(m_ui.menuFileGoTo, &QAction::triggered, this, &TformMain::menuFileGoToClick);
    connect(m_ui.menuFileRefresh, &QAction::triggered, this, &TformMain::menuFileRefreshClick);
    connect(m_ui.menuFileExit, &QAction::triggered, this, &TformMain::menuFileExitClick);
    connect(m_ui.menuDisplayLogViewer, &QAction::triggered, this, &TformMain::menuDisplayLogViewerClick);
    connect(m_ui.menuDisplayHTMLSetting, &QAction::triggered, this, &TformMain::menuDisplayHTMLSettingClick);
    connect(m_ui.menuOptionWarning, &QAction::triggered, this, &TformMain::menuOptionWarningClick);
    // The list shows what a run would take, whether the setting was clicked or loaded.
    connect(m_ui.menuOptionHeifPictures, &QAction::toggled, this, [this](bool on) {
        m_ui.filelistboxOriginal->setListedPictures(on ? ListedPictures::JpegAndHeif : ListedPictures::Jpeg);
    });
    connect(m_ui.menuIgnoreSizeSetting, &QAction::triggered, this, &TformMain::menuIgnoreSizeSettingClick);
    connect(m_ui.menuHelpInJap, &QAction::triggered, this, &TformMain::menuHelpInJapClick);
    connect(m_ui.menuHelpVersion, &QAction::triggered, this, &TformMain::menuHelpVersionClick);
}

// ---- Creation and destruction

void TformMain::FormCreate()
{
    const QString key = settingsKeyPath();
    if (!RegKeyExists(key))
        RegMakeKey(key);
    if (!restoreWindowPlace(*this, kWindowName)) {
        m_values.IgnoreX = 200;
        m_values.IgnoreY = 200;
        m_centreWhenShown = true;
    }
    LoadMainOptions();
    WriteOptions();
    watchShownFolders();
}

void TformMain::FormDestroy()
{
    m_destroying = true;
    if (storeWindowPlace(*this, kWindowName))
        SaveMainOptions();
}

void TformMain::LoadMainOptions()
{
    SettingsStore store;
    loadOptions(store, OptionSection::Main, m_options);
    WriteOptions();
    update();
}

void TformMain::SaveMainOptions()
{
    SettingsStore store;
    saveOptions(store, OptionSection::Main, m_options);
}

void TformMain::WriteOptions()
{
    m_ui.menuOptionIgnoreSizeX->setText(QStringLiteral("Ignore Size X=%1").arg(m_values.IgnoreX));
    m_ui.menuOptionIgnoreSizeY->setText(QStringLiteral("Ignore Size Y=%1").arg(m_values.IgnoreY));
    m_ui.menuOptionWarning->setChecked(m_values.Warning);
}

void TformMain::bindOptions()
{
    m_options.bind("ThumbX", m_ui.editSizeX);
    m_options.bind("ThumbY", m_ui.editSizeY);
    m_options.bind("ThumDirName", m_ui.editThumDirName);
    m_options.bind("Preamble", m_ui.editPreamble);
    m_options.bind("Postamble", m_ui.editPostamble);
    // A volume is named by its root folder, which the folder path already holds: a stored drive
    // is not loaded.
    m_options.bind("Drive", [this] { return m_ui.drivecomboboxOriginal->drive().left(1).toLower(); }, {});
    m_options.bind(
        "Directory", [this] { return m_ui.directorylistboxOriginal->directory(); },
        [this](const QString& text) { restoreSourceFolder(text); });
    m_options.bind(
        "IgnoreX", [this] { return QString::number(m_values.IgnoreX); },
        [this](const QString& text) { m_values.IgnoreX = parseInteger(text); });
    m_options.bind(
        "IgnoreY", [this] { return QString::number(m_values.IgnoreY); },
        [this](const QString& text) { m_values.IgnoreY = parseInteger(text); });
    m_options.bind(
        "Warning", [this] { return m_values.Warning ? QStringLiteral("1") : QStringLiteral("0"); },
        [this](const QString& text) { m_values.Warning = tryParseInteger(text).value_or(0) != 0; });
    m_options.bind("AutoRotate", m_ui.menuOptionAutoRotate);
    m_options.bind("ConvertToSrgb", m_ui.menuOptionConvertToSrgb);
    m_options.bind("OnlyChanged", m_ui.menuOptionOnlyChanged);
    m_options.bind("OpenCatalogWhenDone", m_ui.menuOptionOpenCatalog);
    m_options.bind("SmoothThumbnails", m_ui.menuOptionSmoothThumbnails);
    m_options.bind("HeifPictures", m_ui.menuOptionHeifPictures);
    m_options.bind("Recursive", m_ui.menuOptionRecursive);
}

void TformMain::restoreSourceFolder(const QString& storedDirectory)
{
    if (storedDirectory.isEmpty() || !m_ui.directorylistboxOriginal->setDirectory(storedDirectory)) {
        m_messages.showMessage(
            QStringLiteral("前回終了時のディレクトリ") + storedDirectory + QStringLiteral(" がありません！"),
            MessageKind::Warning, MessageButtons::Ok);
    }
    // Every start begins with the thumbnail folder on the source folder, whether or not the list
    // moved.
    m_ui.directorylistboxThumbnail->setDirectory(m_ui.directorylistboxOriginal->directory());
}

void TformMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    if (m_centreWhenShown)
        centreOnScreen(*this);
}

void TformMain::closeEvent(QCloseEvent* event)
{
    // A run serves the event queue itself: it is stopped, and the window closes once it has ended.
    if (m_running) {
        m_closeAfterRun = true;
        stopRun();
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

bool TformMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui.editLocation && !m_destroying) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            hideLocation(true);
            return true;
        }
        // Clicking elsewhere puts the path away, as a file manager's path bar does; its own
        // context menu or a box about the path does not.
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                hideLocation(false);
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusOut && !m_destroying) {
        // Leaving the box for another control of the window; opening a menu (with the mouse or
        // from the keyboard, where the menu bar holds the focus while it is navigated) or
        // switching to another window is not leaving it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && reason != Qt::MenuBarFocusReason) {
            if (watched == m_ui.editSizeX)
                editSizeXExit();
            else if (watched == m_ui.editSizeY)
                editSizeYExit();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Handlers

bool TformMain::sizeBoxAccepted(QLineEdit* box)
{
    const auto refusal = thumbnailSideRefusal(parseInteger(box->text()));
    if (!refusal)
        return true;
    m_messages.showMessage(refusal->message, MessageKind::Warning, MessageButtons::Yes);
    box->setFocus();
    box->setText(QString::number(refusal->replacement));
    return false;
}

void TformMain::editSizeXExit()
{
    handle([this] { sizeBoxAccepted(m_ui.editSizeX); });
}

void TformMain::editSizeYExit()
{
    handle([this] { sizeBoxAccepted(m_ui.editSizeY); });
}

void TformMain::menuFileSelectAllClick()
{
    handle([this] {
        if (m_running)
            return;
        if (m_ui.filelistboxOriginal->count() == 0) {
            m_messages.showMessage(QStringLiteral("このディレクトリにはJPEGファイルがありません！"),
                MessageKind::Warning, MessageButtons::Ok);
            return;
        }
        // The program's own thumbnails in the folder are not pictures to convert.
        const QString folder = m_ui.filelistboxOriginal->directory();
        const ThumbnailRecord record = ThumbnailRecord::read(folder);
        m_ui.filelistboxOriginal->selectEntries(
            [&](const QString& name) { return !isOwnThumbnailIn(record, folder, name); });
        m_ui.filelistboxOriginal->update();
    });
}

void TformMain::filelistboxOriginalClick()
{
    handle([this] {
        const QListWidgetItem* focused = m_ui.filelistboxOriginal->currentItem();
        if (!focused || !focused->isSelected())
            return;
        m_preview->LoadAndPreview(joinPath(m_ui.directorylistboxOriginal->directory(), focused->text()));
    });
}

void TformMain::directorylistboxOriginalChange()
{
    handle([this] {
        // The last run's summary was about the folder shown until now.
        const QString folder = m_ui.directorylistboxOriginal->directory();
        if (folder != m_summaryFolder) {
            if (!m_ui.statusPanel0->text().isEmpty())
                m_ui.statusPanel0->clear();
            m_summaryFolder = folder;
        }
        m_ui.directorylistboxThumbnail->setDirectory(folder);
        m_ui.directorylistboxThumbnail->refresh();
        showBrowserButtonForFolder();
        watchShownFolders();
    });
}

void TformMain::directorylistboxThumbnailChange()
{
    handle([this] {
        const QString source = m_ui.directorylistboxOriginal->directory();
        const QString thumbnails = m_ui.directorylistboxThumbnail->directory();
        const auto refusal = thumbnailFolderRefusal(source, thumbnails);
        if (!refusal)
            return;
        m_messages.showMessage(*refusal, MessageKind::Warning, MessageButtons::Ok);
        // Setting the list back raises this check again, which then accepts. A source folder
        // that has gone leaves the list where it is rather than asking again and again.
        if (m_ui.directorylistboxThumbnail->setDirectory(source))
            m_ui.directorylistboxThumbnail->refresh();
    });
    handle([this] { watchShownFolders(); });
}

void TformMain::MakeSubDirClick()
{
    handle([this] {
        if (m_running)
            return;
        const QString name = m_ui.editThumDirName->text();
        if (name.isEmpty() || !QDir::current().mkdir(name)) {
            m_messages.showMessage(
                QStringLiteral("ディレクトリを作成できません！"), MessageKind::Warning, MessageButtons::Ok);
            return;
        }
        m_ui.directorylistboxOriginal->refresh();
        m_ui.directorylistboxThumbnail->refresh();
    });
}

void TformMain::menuFileSaveClick()
{
    // The run serves the event queue while it works: a second start from there is refused.
    if (m_running)
        return;
    // The last run's summary stays in the status bar until this one.
    if (!m_ui.statusPanel0->text().isEmpty())
        m_ui.statusPanel0->clear();
    bool catalogShown = false;
    handle([&] {
        // The boxes are checked again here: a run may start while one of them still has the focus.
        if (!sizeBoxAccepted(m_ui.editSizeX) || !sizeBoxAccepted(m_ui.editSizeY))
            return;
        const SectionedOptions options(m_options, htmlOptions());
        const RunRequest request = runRequest();
        if (m_ui.menuOptionRecursive->isChecked()) {
            catalogShown = runTree(request, options);
            return;
        }
        const std::unique_ptr<CatalogWriter> catalog = makeHtmlCatalog(pageStyleOf(options), options);
        // With nothing selected the run only says so: nothing is locked and the button stays
        // the create button, since there is nothing to stop.
        std::optional<RunInProgress> running;
        if (request.selectedCount() > 0)
            running.emplace(*this);
        const std::stop_token stop = running ? m_runStop.get_token() : std::stop_token();
        Conversion(*m_observer, m_messages, options, catalog.get()).run(request, stop);
        catalogShown = running && request.catalogOn && running->filesShown();
    });
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        emit runEnded();
        close();
        return;
    }
    if (catalogShown && m_ui.menuOptionOpenCatalog->isChecked())
        openCatalogAfterRun();
    if (m_refreshAfterRun)
        menuFileRefreshClick();
    emit runEnded();
}

bool TformMain::runTree(const RunRequest& request, const OptionsSource& options)
{
    // Every folder of the tree, the one shown too, takes all its pictures but the program's own
    // thumbnails, as the batch command's --recursive does: a selection in the list belongs to one
    // folder, and the tree's pages are the same whichever front end made them.
    const QString root = QDir::cleanPath(request.sourceFolder);
    const QString thumbnailSubfolder = sameFolder(root, request.thumbnailFolder)
        ? QString()
        : QFileInfo(QDir::cleanPath(request.thumbnailFolder)).fileName();
    const RunInProgress running(*this);
    const TreeRequest tree { root, thumbnailSubfolder, request.catalogOn, 0 };
    TreeRun(
        *m_observer, m_messages, options, [&] { return makeHtmlCatalog(pageStyleOf(options), options); },
        [&](RunObserver& log) { return writeAlbumPages(root, options, log); })
        .run(tree, m_runStop.get_token());
    return request.catalogOn && running.filesShown();
}

void TformMain::openCatalogAfterRun()
{
    handle([this] {
        const QString folder = m_ui.directorylistboxOriginal->directory();
        // A run stopped before its first page was finished has no catalog to show.
        if (catalogPageExists(folder, htmlOptions()))
            openCatalogInBrowser(folder, htmlOptions(), *m_opener, m_messages);
    });
}

void TformMain::menuFileRefreshClick()
{
    if (m_running) {
        m_refreshAfterRun = true;
        return;
    }
    m_refreshAfterRun = false;
    handle([this] {
        DirectoryListBox* sourceFolders = m_ui.directorylistboxOriginal;
        DirectoryListBox* thumbnailFolders = m_ui.directorylistboxThumbnail;
        // A folder removed meanwhile: the list goes up to the nearest folder still there, which
        // takes the thumbnail list along.
        QString folder = sourceFolders->directory();
        if (!QFileInfo(folder).isDir()) {
            do
                folder = QDir::cleanPath(folder + QStringLiteral("/.."));
            while (!sourceFolders->setDirectory(folder) && folder != QDir::rootPath());
        } else {
            sourceFolders->follow();
            m_ui.filelistboxOriginal->follow();
        }
        if (!QFileInfo(thumbnailFolders->directory()).isDir()) {
            thumbnailFolders->setDirectory(sourceFolders->directory());
        } else {
            thumbnailFolders->follow();
            m_ui.filelistboxThumbnail->follow();
        }
        watchShownFolders();
    });
}

void TformMain::watchShownFolders()
{
    if (m_watcher)
        m_watcher->watch({ m_ui.directorylistboxOriginal->directory(), m_ui.directorylistboxThumbnail->directory() });
}

void TformMain::showBrowserButtonForFolder()
{
    if (m_running || !m_html)
        return;
    m_ui.bitbtnHTML->setEnabled(catalogPageExists(m_ui.directorylistboxOriginal->directory(), *m_html));
}

void TformMain::menuFileGoToClick()
{
    if (m_running)
        return;
    QLineEdit* box = m_ui.editLocation;
    box->setText(m_ui.directorylistboxOriginal->directory());
    box->show();
    box->raise();
    box->setFocus(Qt::ShortcutFocusReason);
    box->selectAll();
}

void TformMain::goToTypedLocation()
{
    handle([this] {
        const FolderLocation location = locationOfTypedPath(m_ui.editLocation->text());
        // A path that leads nowhere keeps the box open, to be put right.
        if (location.folder.isEmpty() || openFolder(location))
            hideLocation(true);
    });
}

void TformMain::hideLocation(bool focusFolders)
{
    QLineEdit* box = m_ui.editLocation;
    if (box->isHidden())
        return;
    const bool hadFocus = box->hasFocus();
    box->hide();
    if (focusFolders && hadFocus)
        m_ui.directorylistboxOriginal->setFocus(Qt::OtherFocusReason);
}

bool TformMain::openFolder(const FolderLocation& location)
{
    if (m_running)
        return false;
    if (!QFileInfo(location.folder).isDir() || !m_ui.directorylistboxOriginal->setDirectory(location.folder)) {
        m_messages.showMessage(QStringLiteral("ディレクトリがありません！"), MessageKind::Warning, MessageButtons::Ok);
        return false;
    }
    if (location.names.isEmpty())
        return true;
    FileListBox* files = m_ui.filelistboxOriginal;
    files->selectEntries([&](const QString& name) { return location.names.contains(name); });
    const QList<QListWidgetItem*> selected = files->selectedItems();
    if (!selected.isEmpty()) {
        files->setCurrentItem(selected.first(), QItemSelectionModel::NoUpdate);
        files->scrollToItem(selected.first());
    }
    return true;
}

void TformMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_running && !droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TformMain::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_running && !droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TformMain::dropEvent(QDropEvent* event)
{
    const QStringList paths = droppedPaths(event->mimeData());
    if (m_running || paths.isEmpty())
        return;
    event->acceptProposedAction();
    handle([&] { openFolder(locationOfDrop(paths)); });
}

void TformMain::stopRun()
{
    if (m_running)
        m_runStop.request_stop();
}

void TformMain::setRunControlsEnabled(bool enabled)
{
    // The run's folders, its list, its thumbnail box and its thumbnail names stay as they were
    // when it started: a prefix and suffix emptied in the middle of a run into the source folder
    // would name thumbnails after other pictures of the folder and replace them.
    for (QWidget* control : std::initializer_list<QWidget*> { m_ui.drivecomboboxOriginal, m_ui.directorylistboxOriginal,
             m_ui.filelistboxOriginal, m_ui.bitbtnAll, m_ui.directorylistboxThumbnail, m_ui.MakeSubDir, m_ui.editSizeX,
             m_ui.editSizeY, m_ui.editPreamble, m_ui.editPostamble, m_ui.editLocation })
        control->setEnabled(enabled);
    if (!enabled)
        hideLocation(false);
    m_ui.menuFileSelectAll->setEnabled(enabled);
    m_ui.menuFileSave->setEnabled(enabled);
    m_ui.menuFileGoTo->setEnabled(enabled);
    m_ui.menuFileRefresh->setEnabled(enabled);
    // A run's thumbnails and its record all follow one orientation setting, one colour setting
    // and one rule for what is made again.
    m_ui.menuOptionAutoRotate->setEnabled(enabled);
    m_ui.menuOptionConvertToSrgb->setEnabled(enabled);
    m_ui.menuOptionOnlyChanged->setEnabled(enabled);
    m_ui.menuOptionSmoothThumbnails->setEnabled(enabled);
    m_ui.menuOptionHeifPictures->setEnabled(enabled);
    m_ui.menuOptionRecursive->setEnabled(enabled);
}

const OptionsSource& TformMain::htmlOptions() const
{
    if (!m_html)
        throw Error(QStringLiteral("HTMLの設定のウィンドウがありません"));
    return *m_html;
}

void TformMain::showWindow(QWidget* window)
{
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void TformMain::menuFileExitClick()
{
    close();
}

void TformMain::menuDisplayLogViewerClick()
{
    showWindow(m_logViewer);
}

void TformMain::menuDisplayHTMLSettingClick()
{
    showWindow(m_html);
}

void TformMain::menuIgnoreSizeSettingClick()
{
    showWindow(m_ignoreSize);
}

void TformMain::menuOptionWarningClick()
{
    m_values.Warning = !m_values.Warning;
    m_ui.menuOptionWarning->setChecked(m_values.Warning);
}

void TformMain::setDocumentOpener(DocumentOpener& opener)
{
    m_opener = &opener;
}

void TformMain::bitbtnHTMLClick()
{
    handle([this] {
        if (m_running)
            return;
        openCatalogInBrowser(m_ui.directorylistboxOriginal->directory(), htmlOptions(), *m_opener, m_messages);
    });
}

void TformMain::menuHelpInJapClick()
{
    handle([this] { openManual(QCoreApplication::applicationDirPath(), *m_opener, m_messages); });
}

void TformMain::menuHelpVersionClick()
{
    handle([this] { showVersionBox(m_messages); });
}

// ---- What a run works on

RunRequest TformMain::runRequest() const
{
    RunRequest request;
    request.sourceFolder = m_ui.directorylistboxOriginal->directory();
    request.thumbnailFolder = m_ui.directorylistboxThumbnail->directory();
    request.unreadableNames = listUnreadableJpegNames(request.sourceFolder,
        m_ui.menuOptionHeifPictures->isChecked() ? ListedPictures::JpegAndHeif : ListedPictures::Jpeg);
    const FileListBox* list = m_ui.filelistboxOriginal;
    request.entryNames.reserve(list->count());
    request.selected.reserve(size_t(list->count()));
    for (int i = 0; i < list->count(); ++i) {
        request.entryNames.append(list->item(i)->text());
        request.selected.push_back(list->item(i)->isSelected());
    }
    request.catalogOn = m_ui.checkboxHTML->isChecked();
    return request;
}

} // namespace orvinet
