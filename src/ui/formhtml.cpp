/*
 * Builds the dialog for the HTML options, five tabs of controls at fixed pixel places, and ties
 * each control to a named option. The constructor builds the pages, then bindFields() registers a
 * reader and a writer per option in m_options, then FormCreate() loads the stored values through
 * them; this order is needed because each step uses what the one before made. Saving goes the
 * other way, with the dialog handing out texts through optionText(). The two count boxes are kept
 * in step with their UpDown, whose position, not the text in the box, is the value that gets
 * saved.
 */
#include "formhtml.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>

#include "base/integerconversion.h"
#include "base/messagesink.h"
#include "settings/optionsstore.h"
#include "settings/regutl.h"
#include "settings/settingsstore.h"
#include "ui/dialogfonts.h"
#include "ui/updown.h"
#include "ui/widgetgeometry.h"

namespace orvinet {

namespace {

// Serves both as the object name and as the name under which the window's place is stored, so
// changing it loses the places already saved.
const QString kWindowName = QStringLiteral("formHTML");

// What an emptied or mistyped count box falls back to. These are deliberately not the defaults
// of Column and Row (5 and 4).
const QString kColumnResetText = QStringLiteral("4");
const QString kRowResetText = QStringLiteral("5");

// The place is relative to the parent, as in the three helpers below: a control inside a group
// counts from the group's corner, not from the page's.
QGroupBox* groupBox(QWidget* parent, const char* name, const QString& title, int l, int t, int w, int h)
{
    return placed(new QGroupBox(title, parent), name, l, t, w, h);
}

QLineEdit* editBox(QWidget* parent, const char* name, int l, int t, int w, int h)
{
    return placed(new QLineEdit(parent), name, l, t, w, h);
}

QCheckBox* checkBox(
    QWidget* parent, const char* name, const QString& caption, int l, int t, int w, int h, const QString& hint = {})
{
    auto* box = placed(new QCheckBox(caption, parent), name, l, t, w, h);
    // With no hint given the tool tip is empty, and Qt then shows none.
    box->setToolTip(hint);
    return box;
}

QPlainTextEdit* memo(QWidget* parent, const char* name, int l, int t, int w, int h, bool wrapLines)
{
    auto* area = placed(new QPlainTextEdit(parent), name, l, t, w, h);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    if (!wrapLines) {
        // Both scroll bars: long lines stay whole and the area scrolls sideways.
        area->setLineWrapMode(QPlainTextEdit::NoWrap);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    area->setFont(memoFont());
    return area;
}

// A control and the option it holds. Not a pair: the pair's forwarding constructor would take
// the name as a plain array, and the compiler could no longer check it.
template <typename Control> struct BoundControl
{
    OptionName name;
    Control* control;
};

// Adapts the dialog to the store's loading, which hands over one value at a time.

} // namespace

TformHTML::TformHTML(MessageSink& sink, QWidget* parent)
    : QDialog(parent)
    , m_sink(sink)
{
    setObjectName(kWindowName);
    setWindowTitle(QStringLiteral("HTMLの詳細設定"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setFont(windowFont());
    setStyleSheet(groupBoxStyleSheet());
    setFixedSize(537, 402);

    // The dialog has a fixed size, so the controls are placed by pixel and no layout manages them.
    // A control added to a page needs a free spot of its own.
    m_ui.pagecontrolHTML = placed(new QTabWidget(this), "pagecontrolHTML", 8, 8, 521, 385);
    buildBasicPage();
    buildExpertPage();
    buildHeaderFooterPage();
    buildImageHtmlPage();
    buildPageStylePage();
    m_ui.pagecontrolHTML->setCurrentIndex(0);

    // Sits over the page control's lower right corner.
    m_ui.bitbtnExit = placed(
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("閉じる(&X)"), this),
        "bitbtnExit", 416, 352, 97, 25);
    // Push buttons in a QDialog are auto-default, so without this Enter in one of the edit boxes
    // could press the button and close the dialog.
    m_ui.bitbtnExit->setAutoDefault(false);
    // The button is a child of the dialog and not of a page, so it is there on every tab; raising
    // it keeps it above the tab widget it overlaps.
    m_ui.bitbtnExit->raise();
    connect(m_ui.bitbtnExit, &QPushButton::clicked, this, &QWidget::close);

    // Needs the finished controls, and has to precede FormCreate(), whose loading reaches the
    // controls only through these bindings.
    bindFields();

    FormCreate();
}

// The child controls are deleted by the base class, after this class's own part is gone. A signal
// from a dying edit box would then run a handler on members that no longer exist.
TformHTML::~TformHTML()
{
    // A box that has the focus is left as the window goes: its handlers must not reach a dialog
    // that is half destroyed.
    for (QLineEdit* box : { m_ui.spineditColumn, m_ui.spineditRow, m_ui.editIndexName, m_ui.editIndexExt })
        box->disconnect(this);
}

void TformHTML::buildBasicPage()
{
    // Made without a parent: addTab() takes the page over, and it is deleted with the tab widget.
    // The other pages are made the same way.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabsheetBasic"));
    m_ui.tabsheetBasic = page;
    m_ui.pagecontrolHTML->addTab(page, QStringLiteral("基本"));

    m_ui.groupboxTitle = groupBox(page, "groupboxTitle", QStringLiteral("タイトル"), 8, 0, 497, 49);
    m_ui.editTitle = editBox(m_ui.groupboxTitle, "editTitle", 8, 16, 481, 26);
    m_ui.editTitle->setText(QStringLiteral("JPEG File Catalog"));
    m_ui.checkboxDirName = checkBox(page, "checkboxDirName", QStringLiteral("フォルダ名を追加"), 16, 48, 153, 17,
        QStringLiteral("タイトルにカレントディレクトリ名を追加する"));
    m_ui.checkboxDateTime = checkBox(
        page, "checkboxDateTime", QStringLiteral("作成日時"), 240, 48, 121, 17, QStringLiteral("作成日時を入れる"));
    m_ui.checkboxDateTime->setChecked(true);

    m_ui.groupboxComment = groupBox(page, "groupboxComment", QStringLiteral("コメント"), 8, 72, 497, 49);
    m_ui.editComment = editBox(m_ui.groupboxComment, "editComment", 8, 16, 481, 26);

    // Table layout. "行数" labels Column (thumbnails per row) and "列数" labels Row (rows per
    // page): the captions are as the users know them.
    auto* table = groupBox(page, "groupboxTableLayout", QStringLiteral("テーブル配置"), 8, 128, 257, 97);
    m_ui.groupboxTableLayout = table;
    m_ui.labelColumn = placed(new QLabel(QStringLiteral("行数"), table), "labelColumn", 16, 24, 28, 13);
    m_ui.labelColumn->setToolTip(QStringLiteral("テーブルの行数"));
    m_ui.spineditColumn = editBox(table, "spineditColumn", 56, 24, 33, 23);
    // The text is set before the UpDown exists and before textChanged is connected further down,
    // so spineditColumnChange() does not run on a half-built page.
    m_ui.spineditColumn->setText(QStringLiteral("5"));
    m_ui.updownColumn = placed(new UpDown(m_ui.spineditColumn, 1, 100, 5, table), "updownColumn", 89, 24, 15, 23);
    m_ui.labelRow = placed(new QLabel(QStringLiteral("列数"), table), "labelRow", 16, 56, 28, 13);
    m_ui.labelRow->setToolTip(QStringLiteral("テーブルの列数"));
    m_ui.spineditRow = editBox(table, "spineditRow", 56, 56, 33, 23);
    m_ui.spineditRow->setText(QStringLiteral("4"));
    m_ui.updownRow = placed(new UpDown(m_ui.spineditRow, 1, 100, 4, table), "updownRow", 89, 56, 15, 23);
    // Matches the single-page choice checked below: the rows per page matter only with several
    // pages. radiogroupSingleMultiPageClick() switches these controls later.
    for (QWidget* rowControl : { static_cast<QWidget*>(m_ui.labelRow), static_cast<QWidget*>(m_ui.spineditRow),
             static_cast<QWidget*>(m_ui.updownRow) })
        rowControl->setEnabled(false);

    m_ui.radiogroupSingleMultiPage = groupBox(table, "radiogroupSingleMultiPage", QString(), 128, 8, 121, 65);
    m_ui.radiogroupItems = new QButtonGroup(m_ui.radiogroupSingleMultiPage);
    const QString items[] = { QStringLiteral("単独のページ"), QStringLiteral("複数のページ") };
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(items[i], m_ui.radiogroupSingleMultiPage);
        item->setObjectName(QStringLiteral("radiogroupSingleMultiPageItem%1").arg(i));
        item->setGeometry(8, 12 + 24 * i, 109, 20);
        // The button's id is its page mode, 0 for a single page and 1 for several, and it is this
        // id that is stored as "SingleMultiPage". Changing the order of the items would change
        // what stored settings mean.
        m_ui.radiogroupItems->addButton(item, i);
    }
    m_ui.radiogroupItems->button(0)->setChecked(true);
    // Connected only after the first button is checked, because the handler also reaches
    // checkboxPageNum, which is created after this. A switch toggles two buttons; the test for
    // checked lets the handler run once, for the button that went on.
    connect(m_ui.radiogroupItems, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            radiogroupSingleMultiPageClick();
    });
    m_ui.checkboxPageNum = checkBox(table, "checkboxPageNum", QStringLiteral("頁番号で表示"), 144, 72, 97, 17,
        QStringLiteral("ページリンクを番号で表示"));
    m_ui.checkboxPageNum->setEnabled(false);

    auto* jpeg = groupBox(page, "groupboxJPEG", QStringLiteral("JPEG ファイル情報"), 8, 227, 257, 73);
    m_ui.groupboxJPEG = jpeg;
    m_ui.checkboxName = checkBox(jpeg, "checkboxName", QStringLiteral("ファイル名"), 8, 16, 129, 17);
    m_ui.checkboxName->setChecked(true);
    m_ui.checkboxFileSize = checkBox(jpeg, "checkboxFileSize", QStringLiteral("ファイルサイズ"), 8, 32, 129, 17);
    m_ui.checkboxPictureSize = checkBox(jpeg, "checkboxPictureSize", QStringLiteral("画像のサイズ"), 144, 16, 105, 17);
    m_ui.checkboxNumbering = checkBox(jpeg, "checkboxNumbering", QStringLiteral("通し番号"), 144, 32, 105, 17);
    // What the picture says of itself, read from its EXIF, XMP or IPTC data.
    m_ui.checkboxDateTaken = checkBox(jpeg, "checkboxDateTaken", QStringLiteral("撮影日時"), 8, 48, 81, 17,
        QStringLiteral("写真の撮影日時 (EXIF) を表示"));
    m_ui.checkboxCamera = checkBox(jpeg, "checkboxCamera", QStringLiteral("カメラ"), 92, 48, 69, 17,
        QStringLiteral("撮影したカメラのメーカーと機種を表示"));
    m_ui.checkboxTitle = checkBox(jpeg, "checkboxTitle", QStringLiteral("タイトル"), 164, 48, 85, 17,
        QStringLiteral("写真に付けられたタイトルや説明を表示"));

    auto* fileName = groupBox(page, "groupboxHTMLFileName", QStringLiteral("HTML ファイル名"), 8, 301, 185, 49);
    m_ui.groupboxHTMLFileName = fileName;
    m_ui.editIndexName = editBox(fileName, "editIndexName", 8, 16, 97, 26);
    m_ui.editIndexName->setText(QStringLiteral("index"));
    m_ui.labelDot = placed(new QLabel(QStringLiteral("."), fileName), "labelDot", 112, 24, 11, 21);
    m_ui.labelDot->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ui.editIndexExt = editBox(fileName, "editIndexExt", 128, 15, 49, 26);
    m_ui.editIndexExt->setText(QStringLiteral("html"));

    // Beside the file name, clear of the close button over the page's lower right corner.
    m_ui.groupboxSortOrder = groupBox(page, "groupboxSortOrder", QStringLiteral("並び順"), 200, 301, 193, 49);
    m_ui.comboboxSortOrder = placed(new QComboBox(m_ui.groupboxSortOrder), "comboboxSortOrder", 8, 16, 177, 26);
    // The position in this list is the number stored as "SortOrder": 0 by name, 1 by date taken, 2
    // by file date. A further order belongs at the end, and its number also has to be let through
    // in bindFields().
    m_ui.comboboxSortOrder->addItems(
        { QStringLiteral("名前順"), QStringLiteral("撮影日時順"), QStringLiteral("ファイルの日時順") });
    m_ui.comboboxSortOrder->setToolTip(QStringLiteral("カタログに並べる順序"));

    m_ui.checkboxNoAlt = checkBox(page, "checkboxNoAlt", QStringLiteral("ALT文非表示"), 280, 144, 105, 17,
        QStringLiteral("画像のヒントを表示させない"));
    m_ui.checkboxCentering = checkBox(
        page, "checkboxCentering", QStringLiteral("センタリング"), 400, 144, 105, 17, QStringLiteral("センタリング"));
    m_ui.checkboxImgBorder = checkBox(page, "checkboxImgBorder", QStringLiteral("画像枠"), 280, 168, 113, 17,
        QStringLiteral("サムネイルに枠を付ける"));
    m_ui.checkboxNewPage = checkBox(page, "checkboxNewPage", QStringLiteral("New Page"), 400, 168, 105, 17,
        QStringLiteral("新しいウィンドウを開いて画像を表示"));

    m_ui.groupboxMaintainerName
        = groupBox(page, "groupboxMaintainerName", QStringLiteral("制作者名"), 272, 200, 233, 49);
    m_ui.editMaintainerName = editBox(m_ui.groupboxMaintainerName, "editMaintainerName", 8, 16, 217, 26);
    m_ui.groupboxMaintainerEmail
        = groupBox(page, "groupboxMaintainerEmail", QStringLiteral("制作者 E-mail"), 272, 256, 233, 49);
    m_ui.editMaintainerEmail = editBox(m_ui.groupboxMaintainerEmail, "editMaintainerEmail", 8, 16, 217, 26);

    // Connected last, when the boxes have their first texts and their UpDowns exist.
    connect(m_ui.spineditColumn, &QLineEdit::textChanged, this, &TformHTML::spineditColumnChange);
    connect(m_ui.spineditRow, &QLineEdit::textChanged, this, &TformHTML::spineditRowChange);
    connect(m_ui.editIndexName, &QLineEdit::textChanged, this, &TformHTML::editIndexNameChange);
    connect(m_ui.editIndexExt, &QLineEdit::textChanged, this, &TformHTML::editIndexExtChange);
    // A count typed outside 1..100 is answered as the nearest end of the range at once, and a
    // text that is no number as the box's reset value; the box shows that number as soon as the
    // user leaves it.
    connect(m_ui.spineditColumn, &QLineEdit::editingFinished, this, [this] { settleColumnText(); });
    connect(m_ui.spineditRow, &QLineEdit::editingFinished, this, [this] { settleRowText(); });
}

void TformHTML::buildExpertPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabsheetExpert"));
    m_ui.tabsheetExpert = page;
    m_ui.pagecontrolHTML->addTab(page, QStringLiteral("詳細"));

    auto* head = groupBox(page, "groupboxHEAD", QStringLiteral("<HEAD></HEAD>ブロック"), 8, 8, 497, 81);
    m_ui.memoHEADBlock = memo(head, "memoHEADBlock", 8, 16, 481, 57, true);
    auto* body = groupBox(page, "groupboxBODY", QStringLiteral(" <BODY> オプション"), 8, 96, 497, 49);
    m_ui.editBODYOption = editBox(body, "editBODYOption", 8, 16, 481, 26);
    auto* table = groupBox(page, "groupboxTABLE", QStringLiteral(" <TABLE> オプション"), 8, 152, 497, 49);
    m_ui.editTABLEOption = editBox(table, "editTABLEOption", 8, 16, 481, 26);
    auto* tr = groupBox(page, "groupboxTR", QStringLiteral(" <TR> オプション"), 8, 208, 497, 49);
    m_ui.editTROption = editBox(tr, "editTROption", 8, 16, 481, 26);
    auto* td = groupBox(page, "groupboxTD", QStringLiteral(" <TD> オプション"), 8, 264, 497, 49);
    m_ui.editTDOption = editBox(td, "editTDOption", 8, 16, 481, 26);
}

void TformHTML::buildHeaderFooterPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabsheetHeaderFooter"));
    m_ui.tabsheetHeaderFooter = page;
    m_ui.pagecontrolHTML->addTab(page, QStringLiteral("ヘッダとフッタ"));

    auto* header = groupBox(page, "groupboxHeader", QStringLiteral("ヘッダのコード"), 8, 8, 497, 145);
    m_ui.memoHeader = memo(header, "memoHeader", 8, 16, 481, 121, true);
    auto* footer = groupBox(page, "groupboxFooter", QStringLiteral("フッタのコード"), 8, 160, 497, 145);
    m_ui.memoFooter = memo(footer, "memoFooter", 8, 16, 481, 121, true);
}

void TformHTML::buildImageHtmlPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ImageHTML"));
    m_ui.ImageHTML = page;
    m_ui.pagecontrolHTML->addTab(page, QStringLiteral("画像表示用HTML"));

    auto* group = groupBox(page, "groupboxImgHTML", QStringLiteral("画像表示用HTMLのひな型"), 8, 8, 497, 297);
    // The template is shown unwrapped with both scroll bars, unlike the other memos, so that its
    // lines appear as they are written.
    m_ui.memoImgHTML = memo(group, "memoImgHTML", 8, 24, 481, 265, false);
    m_ui.checkboxImgHTML
        = checkBox(page, "checkboxImgHTML", QStringLiteral("画像表示用HTMLを作成する"), 16, 312, 209, 17);
}

void TformHTML::buildPageStylePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tabsheetPageStyle"));
    m_ui.tabsheetPageStyle = page;
    m_ui.pagecontrolHTML->addTab(page, QStringLiteral("ページのスタイル"));

    m_ui.radiogroupPageStyle
        = groupBox(page, "radiogroupPageStyle", QStringLiteral("カタログのスタイル"), 8, 8, 497, 161);
    m_ui.radiogroupPageStyleItems = new QButtonGroup(m_ui.radiogroupPageStyle);
    const std::pair<QString, QString> items[] = {
        { QStringLiteral("クラシック (従来のページ)"),
            QStringLiteral("表によるページを Shift_JIS で作成します。これまでのページとまったく同じです。") },
        { QStringLiteral("モダン (スマートフォン・高解像度画面向け)"),
            QStringLiteral("画面の幅に合わせて並ぶ UTF-8 のページと、2 倍サイズのサムネイル (@2x) を作成します。") },
    };
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(items[i].first, m_ui.radiogroupPageStyle);
        item->setObjectName(QStringLiteral("radiogroupPageStyleItem%1").arg(i));
        // Each choice takes 64 pixels, with its note 22 below the button: buttons at 24 and 88,
        // notes at 46 and 110.
        item->setGeometry(16, 24 + 64 * i, 465, 20);
        auto* note = new QLabel(items[i].second, m_ui.radiogroupPageStyle);
        note->setObjectName(QStringLiteral("labelPageStyleNote%1").arg(i));
        note->setWordWrap(true);
        note->setGeometry(36, 46 + 64 * i, 445, 34);
        // The id is the number stored as "PageStyle": 0 for the classic page, 1 for the modern
        // one.
        m_ui.radiogroupPageStyleItems->addButton(item, i);
    }
    m_ui.radiogroupPageStyleItems->button(0)->setChecked(true);

    // What the modern picture pages show: a copy for the screen instead of the original.
    m_ui.groupboxDisplayCopy
        = groupBox(page, "groupboxDisplayCopy", QStringLiteral("モダンの画像表示用ページ"), 8, 176, 497, 105);
    placed(new QLabel(QStringLiteral("表示用コピーの長辺 (ピクセル)："), m_ui.groupboxDisplayCopy), "labelDisplaySize",
        16, 26, 209, 20);
    m_ui.spineditDisplaySize = placed(new QSpinBox(m_ui.groupboxDisplayCopy), "spineditDisplaySize", 232, 24, 81, 23);
    const OptionField& displaySize = optionField("DisplaySize");
    // The limits come from the option's own entry, so the box and the option agree. They have to
    // be set before the value, because a new QSpinBox goes only to 99 and would cut a larger
    // default down to that.
    m_ui.spineditDisplaySize->setRange(displaySize.minimum.value_or(0), displaySize.maximum.value_or(0));
    m_ui.spineditDisplaySize->setSingleStep(256);
    m_ui.spineditDisplaySize->setValue(parseInteger(defaultText(displaySize)));
    auto* note = placed(new QLabel(QStringLiteral("0 にすると元の画像をそのまま表示します。"), m_ui.groupboxDisplayCopy),
        "labelDisplaySizeNote", 16, 50, 465, 20);
    note->setWordWrap(true);
    m_ui.checkboxLinkOriginal = checkBox(m_ui.groupboxDisplayCopy, "checkboxLinkOriginal",
        QStringLiteral("元の画像をダウンロードできるようにする"), 16, 76, 465, 17);
    m_ui.checkboxLinkOriginal->setChecked(true);
}

void TformHTML::FormCreate()
{
    runReportingErrors(m_sink, [this] {
        // Makes the store's key on the first run, before anything is read from it.
        if (!RegKeyExists(settingsKeyPath()))
            RegMakeKey(settingsKeyPath());
        if (!restoreWindowPlace(*this, kWindowName))
            centreOnScreen(*this);
        LoadHtmlOptions();
        // Set here as well because setPageModeIndex() returns early when the loaded mode is the
        // one already shown, and the click handler that normally sets this does not run then.
        m_ui.checkboxPageNum->setEnabled(pageModeIndex() >= 1);
    });
}

// Has to be called while the controls still exist, since it reads the window's place and the
// options from them; the destructor does not call it. The options are saved only when
// storeWindowPlace() reports success.
void TformHTML::FormDestroy()
{
    runReportingErrors(m_sink, [this] {
        if (storeWindowPlace(*this, kWindowName))
            SaveHtmlOptions();
    });
}

void TformHTML::LoadHtmlOptions()
{
    SettingsStore store(settingsKeyPath());
    loadOptions(store, OptionSection::Html, m_options);
}

void TformHTML::SaveHtmlOptions()
{
    SettingsStore store(settingsKeyPath());
    // Loading goes straight to m_options, but saving is given the dialog itself, whose
    // optionText() passes each request on to m_options.
    saveOptions(store, OptionSection::Html, *this);
}

int TformHTML::pageModeIndex() const
{
    // Gives -1 when no button is checked, a state that setPageModeIndex() can bring about.
    return m_ui.radiogroupItems->checkedId();
}

void TformHTML::setPageModeIndex(int index)
{
    // A number outside the range goes to the nearest end: 7 becomes 1 and -5 becomes -1, which
    // stands for no button checked.
    index = std::clamp(index, -1, 1);
    if (index == pageModeIndex())
        return;
    if (index >= 0) {
        m_ui.radiogroupItems->button(index)->setChecked(true); // runs the handler
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted for
    // the loop and put back afterwards.
    m_ui.radiogroupItems->setExclusive(false);
    for (QAbstractButton* item : m_ui.radiogroupItems->buttons())
        item->setChecked(false);
    m_ui.radiogroupItems->setExclusive(true);
    // Called directly because unchecking raises idToggled with checked false, which the connected
    // handler passes over.
    radiogroupSingleMultiPageClick();
}

void TformHTML::radiogroupSingleMultiPageClick()
{
    // The state with no button checked, -1, counts as a single page here.
    const bool multiPage = pageModeIndex() > 0;
    m_ui.labelRow->setEnabled(multiPage);
    m_ui.spineditRow->setEnabled(multiPage);
    m_ui.updownRow->setEnabled(multiPage);
    m_ui.checkboxPageNum->setEnabled(multiPage);
}

void TformHTML::spineditColumnChange()
{
    followCountText(m_ui.spineditColumn, m_ui.updownColumn, kColumnResetText);
}

void TformHTML::spineditRowChange()
{
    followCountText(m_ui.spineditRow, m_ui.updownRow, kRowResetText);
}

void TformHTML::settleColumnText()
{
    settleCountText(m_ui.spineditColumn, m_ui.updownColumn, kColumnResetText);
}

void TformHTML::settleRowText()
{
    settleCountText(m_ui.spineditRow, m_ui.updownRow, kRowResetText);
}

// Runs on each change of the text and moves only the position, never the text. In the Column box,
// "12" gives position 12 and an emptied box gives 4 while it still looks empty. settleCountText()
// relies on the position having been set here.
void TformHTML::followCountText(QLineEdit* edit, UpDown* updown, const QString& resetText)
{
    // A box emptied or holding a part of a number is left as it is while the user types in it
    // (Backspace then "3" must give 3, not a reset "4" followed by "3"); a reader meanwhile gets
    // the value the box will be reset to when the user leaves it.
    const std::optional<qint32> value = tryParseInteger(edit->text());
    updown->setPosition(value ? *value : parseInteger(resetText));
}

// Brings the text into line with the position once typing is over. With "250" in the box the
// position has been held at 100, so the text becomes "100"; an empty Column box becomes "4". A
// text that already matches is left alone, so settling twice does no harm.
void TformHTML::settleCountText(QLineEdit* edit, UpDown* updown, const QString& resetText)
{
    const std::optional<qint32> value = tryParseInteger(edit->text());
    if (!value)
        edit->setText(resetText); // comes back through followCountText with a number
    else if (*value != updown->position())
        edit->setText(QString::number(updown->position()));
}

void TformHTML::hideEvent(QHideEvent* event)
{
    // Closing the dialog leaves a box as leaving the box does: the next opening shows the value in
    // use.
    settleColumnText();
    settleRowText();
    QDialog::hideEvent(event);
}

void TformHTML::editIndexNameChange()
{
    // Unlike the count boxes, an emptied name is refilled at once, while the user is still in the
    // box. Setting the text raises textChanged again, and that inner call finds a text and stops.
    if (m_ui.editIndexName->text().isEmpty())
        m_ui.editIndexName->setText(defaultText(optionField("IndexName")));
}

void TformHTML::editIndexExtChange()
{
    if (m_ui.editIndexExt->text().isEmpty())
        m_ui.editIndexExt->setText(defaultText(optionField("IndexExt")));
}

void TformHTML::bindFields()
{
    // The names are those of the stored options and do not always follow the control's name.
    // "Title" is the catalog's heading in editTitle, while "TitleInfo" further down is the check
    // box for the title found in each picture.
    const BoundControl<QLineEdit> edits[] = {
        { "Title", m_ui.editTitle },
        { "Comment", m_ui.editComment },
        { "IndexName", m_ui.editIndexName },
        { "IndexExt", m_ui.editIndexExt },
        { "MaintainerName", m_ui.editMaintainerName },
        { "MaintainerEmail", m_ui.editMaintainerEmail },
        { "BODYOption", m_ui.editBODYOption },
        { "TABLEOption", m_ui.editTABLEOption },
        { "TROption", m_ui.editTROption },
        { "TDOption", m_ui.editTDOption },
    };
    const BoundControl<QPlainTextEdit> memos[] = {
        { "HEADBlock", m_ui.memoHEADBlock },
        { "ImgHTML", m_ui.memoImgHTML },
        { "Header", m_ui.memoHeader },
        { "Footer", m_ui.memoFooter },
    };
    const BoundControl<QCheckBox> boxes[] = {
        { "PageNum", m_ui.checkboxPageNum },
        { "DirName", m_ui.checkboxDirName },
        { "Centering", m_ui.checkboxCentering },
        { "ImgBorder", m_ui.checkboxImgBorder },
        { "NewPage", m_ui.checkboxNewPage },
        { "NoAlt", m_ui.checkboxNoAlt },
        { "CreateImgHTML", m_ui.checkboxImgHTML },
        { "LinkOriginal", m_ui.checkboxLinkOriginal },
        { "NameInfo", m_ui.checkboxName },
        { "FileSizeInfo", m_ui.checkboxFileSize },
        { "PictureSizeInfo", m_ui.checkboxPictureSize },
        { "NumberingInfo", m_ui.checkboxNumbering },
        { "DateAndTime", m_ui.checkboxDateTime },
        { "DateTakenInfo", m_ui.checkboxDateTaken },
        { "CameraInfo", m_ui.checkboxCamera },
        { "TitleInfo", m_ui.checkboxTitle },
    };
    for (const auto& [name, edit] : edits)
        m_options.bind(name, edit);
    for (const auto& [name, memo] : memos)
        m_options.bind(name, memo);
    for (const auto& [name, box] : boxes)
        m_options.bind(name, box);
    // The lambdas capture the pointer by value, because the loop variable is gone by the time they
    // are called.
    for (UpDown* updown : { m_ui.updownColumn, m_ui.updownRow }) {
        m_options.bind(
            updown == m_ui.updownColumn ? OptionName("Column") : OptionName("Row"),
            [updown] { return QString::number(updown->position()); },
            [updown](const QString& text) {
                // Loading has to change the box as well, hence setPositionAndText() and not the
                // setPosition() used while the user types. A stored text that is no number leaves
                // the present position.
                updown->setPositionAndText(tryParseInteger(text).value_or(updown->position()));
            });
    }
    // A stored text that is no number means a single page, and other numbers are brought into
    // range by setPageModeIndex(): "5" selects several pages.
    m_options.bind(
        "SingleMultiPage", [this] { return QString::number(pageModeIndex()); },
        [this](const QString& text) { setPageModeIndex(tryParseInteger(text).value_or(0)); });
    m_options.bind(
        "PageStyle", [this] { return QString::number(std::max(m_ui.radiogroupPageStyleItems->checkedId(), 0)); },
        [this](const QString& text) {
            // Only 1 selects the modern page. Any other number selects the classic one, and so
            // does a text that is no number, since an empty optional never equals 1.
            m_ui.radiogroupPageStyleItems->button(tryParseInteger(text) == 1 ? 1 : 0)->setChecked(true);
        });
    // A combo box with nothing chosen reports -1, which is stored as 0, the order by name.
    m_options.bind(
        "SortOrder", [this] { return QString::number(std::max(m_ui.comboboxSortOrder->currentIndex(), 0)); },
        [this](const QString& text) {
            // Any number but the two other orders is the order by name, as the run reads it.
            const std::optional<qint32> order = tryParseInteger(text);
            m_ui.comboboxSortOrder->setCurrentIndex(order == 1 || order == 2 ? *order : 0);
        });
    m_options.bind(
        "DisplaySize", [this] { return QString::number(m_ui.spineditDisplaySize->value()); },
        [this](const QString& text) {
            // A text that is no number keeps the value shown; a number beyond the limits is
            // brought to the nearest one by the spin box.
            m_ui.spineditDisplaySize->setValue(tryParseInteger(text).value_or(m_ui.spineditDisplaySize->value()));
        });
}

// What saving reads: the text comes from the reader bound to the field in bindFields(), so it is
// the control's state at that moment.
QString TformHTML::optionText(const OptionField& field) const
{
    return m_options.optionText(field);
}

} // namespace orvinet
