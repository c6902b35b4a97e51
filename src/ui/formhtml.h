#pragma once

#include <QDialog>

#include "optionbindings.h"
#include "settings/optionssource.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace orvinet {

class MessageSink;
class UpDown;

// The HTML settings dialog. Its controls hold the catalog options; readers ask it for a value at
// the moment they need it, so an edit shows in the next fragment written, with no apply step.
class TformHTML : public QDialog, public OptionsSource
{
    Q_OBJECT
public:
    // FormCreate: geometry restored from the store or centred, the options loaded, the page-number
    // box enabled to match the page mode. A store failure is shown by the general error report
    // and ends the loading at that value.
    explicit TformHTML(MessageSink& sink, QWidget* parent = nullptr);
    ~TformHTML() override;

    // The options in the store's text forms, from the controls as they are now. Column and Row
    // always answer a number from 1 to 100.
    QString optionText(const OptionField& field) const override;

    // Called once at shutdown: geometry and options are written when the settings store exists.
    // A failure is shown by the general error report.
    void FormDestroy();

    void LoadHtmlOptions();
    void SaveHtmlOptions();

    // The controls, under the names the rest of the program and the tests use.
    struct Controls
    {
        QTabWidget* pagecontrolHTML = nullptr;
        QPushButton* bitbtnExit = nullptr;

        QWidget* tabsheetBasic = nullptr;
        QGroupBox* groupboxTitle = nullptr;
        QLineEdit* editTitle = nullptr;
        QCheckBox* checkboxDirName = nullptr;
        QCheckBox* checkboxDateTime = nullptr;
        QGroupBox* groupboxComment = nullptr;
        QLineEdit* editComment = nullptr;
        QGroupBox* groupboxTableLayout = nullptr;
        QLabel* labelColumn = nullptr;
        QLineEdit* spineditColumn = nullptr;
        UpDown* updownColumn = nullptr;
        QLabel* labelRow = nullptr;
        QLineEdit* spineditRow = nullptr;
        UpDown* updownRow = nullptr;
        QGroupBox* radiogroupSingleMultiPage = nullptr;
        QButtonGroup* radiogroupItems = nullptr; // ids 0 and 1
        QCheckBox* checkboxPageNum = nullptr;
        QGroupBox* groupboxJPEG = nullptr;
        QCheckBox* checkboxName = nullptr;
        QCheckBox* checkboxFileSize = nullptr;
        QCheckBox* checkboxPictureSize = nullptr;
        QCheckBox* checkboxNumbering = nullptr;
        QCheckBox* checkboxDateTaken = nullptr; // DateTakenInfo
        QCheckBox* checkboxCamera = nullptr; // CameraInfo
        QCheckBox* checkboxTitle = nullptr; // TitleInfo
        QGroupBox* groupboxHTMLFileName = nullptr;
        QLineEdit* editIndexName = nullptr;
        QLabel* labelDot = nullptr;
        QLineEdit* editIndexExt = nullptr;
        QGroupBox* groupboxSortOrder = nullptr;
        QComboBox* comboboxSortOrder = nullptr; // SortOrder: 0 by name, 1 by date taken, 2 by file time
        QCheckBox* checkboxNoAlt = nullptr;
        QCheckBox* checkboxCentering = nullptr;
        QCheckBox* checkboxImgBorder = nullptr;
        QCheckBox* checkboxNewPage = nullptr;
        QGroupBox* groupboxMaintainerName = nullptr;
        QLineEdit* editMaintainerName = nullptr;
        QGroupBox* groupboxMaintainerEmail = nullptr;
        QLineEdit* editMaintainerEmail = nullptr;

        QWidget* tabsheetExpert = nullptr;
        QPlainTextEdit* memoHEADBlock = nullptr;
        QLineEdit* editBODYOption = nullptr;
        QLineEdit* editTABLEOption = nullptr;
        QLineEdit* editTROption = nullptr;
        QLineEdit* editTDOption = nullptr;

        QWidget* tabsheetHeaderFooter = nullptr;
        QPlainTextEdit* memoHeader = nullptr;
        QPlainTextEdit* memoFooter = nullptr;

        QWidget* ImageHTML = nullptr;
        QPlainTextEdit* memoImgHTML = nullptr;
        QCheckBox* checkboxImgHTML = nullptr;

        QWidget* tabsheetPageStyle = nullptr;
        QGroupBox* radiogroupPageStyle = nullptr;
        QButtonGroup* radiogroupPageStyleItems = nullptr; // ids 0 classic, 1 modern
        QGroupBox* groupboxDisplayCopy = nullptr;
        QSpinBox* spineditDisplaySize = nullptr; // DisplaySize
        QCheckBox* checkboxLinkOriginal = nullptr; // LinkOriginal
    };
    const Controls& controls() const { return m_ui; }

    // The page mode as the radio group holds it: 0 one page, 1 several pages, -1 none selected.
    int pageModeIndex() const;
    // Selects an item (clamped to -1..1); a change runs the page-mode handler.
    void setPageModeIndex(int index);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildBasicPage();
    void buildExpertPage();
    void buildHeaderFooterPage();
    void buildImageHtmlPage();
    void buildPageStylePage();
    void FormCreate();

    void radiogroupSingleMultiPageClick();
    void spineditColumnChange();
    void spineditRowChange();
    void editIndexNameChange();
    void editIndexExtChange();

    // The count boxes: a reader follows the text at every change; the text itself is mended
    // (reset or brought into range) when the user leaves the box or closes the dialog.
    void followCountText(QLineEdit* edit, UpDown* updown, const QString& resetText);
    void settleCountText(QLineEdit* edit, UpDown* updown, const QString& resetText);
    void settleColumnText();
    void settleRowText();

    void bindFields();

    MessageSink& m_sink;
    Controls m_ui;
    OptionBindings m_options { OptionSection::Html };
};

} // namespace orvinet
