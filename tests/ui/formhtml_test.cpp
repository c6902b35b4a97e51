/*
 * Drives real TformHTML dialogs through clicks, keys and direct control changes, and compares what
 * the boxes show with what a reader gets from text(), optionText() and integer(). The two may
 * differ while a count is being typed, so many tests check both before and after the box is left.
 * The dialog loads its stored values in the constructor and writes them back in FormDestroy().
 * Stored values must therefore be written before a dialog is built, and a restart is played by
 * destroying one dialog after FormDestroy() and building another. The parameterised suites run one
 * scenario over a table of typed or stored texts.
 */
#include <map>
#include <string>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "dialogtestsupport.h"
#include "optionsettings.h"
#include "settings/optiontable.h"
#include "settings/settingsstore.h"
#include "ui/formhtml.h"
#include "ui/updown.h"

namespace orvinet::test {
namespace {

// Holds only helpers; each test builds its own dialog, because some must prepare the store before
// the constructor reads it.
class FormHtmlTest : public DialogTest
{
protected:
    // Picks the HTML entries out of the option table instead of naming them, so a field added to
    // the table is covered by the tests that loop over this list. The pointers refer to the
    // table's own entries.
    static std::vector<const OptionField*> htmlFields()
    {
        std::vector<const OptionField*> fields;
        for (const auto& field : optionFields()) {
            if (field.section == OptionSection::Html)
                fields.push_back(&field);
        }
        return fields;
    }

    // Clicks the radio button, so the dialog's own handling of a user's choice runs. The index is
    // a button id in the group; button() gives null for an id the group does not have, so pass
    // only 0 or 1.
    static void selectPageMode(const TformHTML& form, int index)
    {
        form.controls().radiogroupItems->button(index)->click();
    }

    // Four flags in a fixed order: label, box, spinner, page number check box. The tests compare
    // them with std::vector<bool>(4, ...), so a control added here means changing the 4 there too.
    static std::vector<bool> rowControlsEnabled(const TformHTML& form)
    {
        const auto& ui = form.controls();
        return { ui.labelRow->isEnabled(), ui.spineditRow->isEnabled(), ui.updownRow->isEnabled(),
            ui.checkboxPageNum->isEnabled() };
    }

    // Call this before building the dialog that is to see the value; a dialog already built has
    // done its loading.
    void writeStored(const QString& name, const QString& text)
    {
        SettingsStore store;
        store.WriteTextValue(QStringLiteral("formHTML"), name, text);
    }
};

// With nothing stored, each HTML option must answer the default from the option table, and nothing
// may be reported to the user.
TEST_F(FormHtmlTest, FirstStartShowsTheDefaultsCentredOnTheFirstPage)
{
    TformHTML form(sink);
    for (const OptionField* field : htmlFields())
        EXPECT_EQ(form.optionText(*field), defaultText(*field)) << field->name;
    // The defaults are the reverse of the reset values: an untouched Column is 5 and a reset one
    // 4, while an untouched Row is 4 and a reset one 5. Later tests can therefore tell a reset
    // from a box nobody touched.
    EXPECT_EQ(form.controls().spineditColumn->text(), "5");
    EXPECT_EQ(form.controls().spineditRow->text(), "4");
    EXPECT_EQ(rowControlsEnabled(form), std::vector<bool>(4, false));
    EXPECT_EQ(form.controls().pagecontrolHTML->currentWidget(), form.controls().tabsheetBasic);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("HTMLの詳細設定"));
    EXPECT_EQ(form.size(), QSize(537, 402));

    // Centred on the whole primary screen, not on the area a task bar leaves free. On a 1920 x
    // 1080 screen the division gives (691, 339), the half pixel of 691.5 being dropped.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form.pos(), QPoint((screen.width() - 537) / 2, (screen.height() - 402) / 2));
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(sink.errorReports.empty());
}

// The page style is chosen on a fifth tab; the four tabs before it keep their controls.
TEST_F(FormHtmlTest, PageStyleIsChosenOnItsOwnTabAndStartsClassic)
{
    TformHTML form(sink);
    const auto& ui = form.controls();
    ASSERT_EQ(ui.pagecontrolHTML->count(), 5);
    EXPECT_EQ(ui.pagecontrolHTML->widget(4), ui.tabsheetPageStyle);
    EXPECT_EQ(ui.pagecontrolHTML->widget(3), ui.ImageHTML);
    EXPECT_TRUE(ui.radiogroupPageStyleItems->button(0)->isChecked());
    EXPECT_EQ(form.text("PageStyle"), "0");
    // Clicked there and back, so that the answer is seen to follow the buttons both ways and not
    // just to leave its default.
    ui.radiogroupPageStyleItems->button(1)->click();
    EXPECT_EQ(form.text("PageStyle"), "1");
    ui.radiogroupPageStyleItems->button(0)->click();
    EXPECT_EQ(form.text("PageStyle"), "0");

    // The copy the modern picture pages show, on the same tab: 2048 pixels and the original
    // linked at first; 0 shows the original.
    EXPECT_EQ(ui.spineditDisplaySize->parentWidget()->parentWidget(), ui.tabsheetPageStyle);
    // Two parents up, because the control sits in a container that itself sits on the tab page.
    EXPECT_EQ(ui.checkboxLinkOriginal->parentWidget()->parentWidget(), ui.tabsheetPageStyle);
    EXPECT_EQ(form.text("DisplaySize"), "2048");
    EXPECT_EQ(form.text("LinkOriginal"), "1");
    // This box takes a number through setValue(), unlike spineditColumn and spineditRow, which are
    // line edits with a separate spinner despite the similar names.
    ui.spineditDisplaySize->setValue(0);
    ui.checkboxLinkOriginal->click();
    EXPECT_EQ(form.text("DisplaySize"), "0");
    EXPECT_EQ(form.text("LinkOriginal"), "0");
}

TEST_F(FormHtmlTest, PageModeEnablesTheRowControlsAndKeepsTheirValues)
{
    TformHTML form(sink);
    form.show();
    const auto& ui = form.controls();

    selectPageMode(form, 1);
    EXPECT_EQ(rowControlsEnabled(form), std::vector<bool>(4, true));
    typeOver(ui.spineditRow, QStringLiteral("7"));
    ui.checkboxPageNum->click();

    selectPageMode(form, 0);
    EXPECT_EQ(rowControlsEnabled(form), std::vector<bool>(4, false));
    // Mode 0 only greys the controls. Row still answers the typed 7 and PageNum the clicked 1, so
    // going back to mode 1 finds the user's values again.
    EXPECT_EQ(form.text("Row"), "7");
    EXPECT_EQ(form.text("PageNum"), "1");
    EXPECT_EQ(form.text("SingleMultiPage"), "0");

    selectPageMode(form, 1);
    EXPECT_EQ(rowControlsEnabled(form), std::vector<bool>(4, true));
    EXPECT_EQ(form.text("SingleMultiPage"), "1");
}

// One typed text for a name box. The control is given by its Qt object name, since a table of
// constants cannot point into a dialog that does not exist yet.
struct TextReset
{
    const char* control;
    const char* typed;
    const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const TextReset& c, std::ostream* os)
{
    *os << c.control << " typed \"" << c.typed << '"';
}

class FormHtmlTextReset : public FormHtmlTest, public ::testing::WithParamInterface<TextReset>
{
};

// Name boxes differ from count boxes: an emptied one is filled again while the user is still in
// it, so nothing here leaves the box before the check.
TEST_P(FormHtmlTextReset, BoxIsRefilledAtOnce)
{
    TformHTML form(sink);
    form.show();
    auto* edit = form.findChild<QLineEdit*>(QString::fromLatin1(GetParam().control));
    // findChild() gives null for a misspelt object name; the assertion ends the test before the
    // pointer is used.
    ASSERT_NE(edit, nullptr);

    typeOver(edit, QString::fromUtf8(GetParam().typed));

    EXPECT_EQ(edit->text(), QString::fromUtf8(GetParam().shown));
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(sink.errorReports.empty());
}

// The last case is the counterpart: a text that is not empty stays as typed.
INSTANTIATE_TEST_SUITE_P(NameBoxes, FormHtmlTextReset,
    ::testing::Values(TextReset { "editIndexName", "", "index" }, TextReset { "editIndexExt", "", "html" },
        TextReset { "editIndexName", "top", "top" }));

// How the user leaves a count box: for another control, with Return, or by closing the dialog
// (its button, its close box, Esc).
enum class Leaving { OtherControl, Return, ExitButton, CloseBox, Escape };

// Leaves the box in one of the ways the dialog must notice. The OtherControl way depends on the
// window being active, as focus changes reach the controls only then; the caller waits for that
// first.
void leave(TformHTML& form, QLineEdit* edit, Leaving how)
{
    switch (how) {
    case Leaving::OtherControl:
        form.controls().editTitle->setFocus();
        break;
    case Leaving::Return:
        QTest::keyClick(edit, Qt::Key_Return);
        break;
    case Leaving::ExitButton:
        // click() moves no focus by itself, so the box has not lost the focus when the button's
        // handler starts.
        form.controls().bitbtnExit->click();
        break;
    case Leaving::CloseBox:
        form.close();
        break;
    case Leaving::Escape:
        // Sent to the box and not to the dialog, as the key would arrive from a user who is still
        // typing.
        QTest::keyClick(edit, Qt::Key_Escape);
        break;
    }
}

// What is shown and what is answered differ while the box holds no usable count: after "x" in
// Column the box shows "x" and a reader gets "4". Leaving the box brings the two together.
struct CountReset
{
    const char* control;
    const char* typed; // after the text is selected; "\b" is Backspace
    const char* shownWhileTyping;
    const char* answered; // what a reader gets, while typing and after
    const char* shownAfterLeaving;
};

void PrintTo(const CountReset& c, std::ostream* os)
{
    *os << c.control << " typed \"" << c.typed << '"';
}

class FormHtmlCountReset : public FormHtmlTest, public ::testing::WithParamInterface<std::tuple<CountReset, Leaving>>
{
};

// A count box keeps what is typed into it while it is being typed: Backspace then "3" is 3. A text
// that is no number is reset to "4" (Column) or "5" (Row) when the user leaves the box or closes
// the dialog, and a reader gets that value meanwhile.
TEST_P(FormHtmlCountReset, BoxIsResetWhenLeft)
{
    const auto& [c, how] = GetParam();
    TformHTML form(sink);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    selectPageMode(form, 1); // the Row box takes keys only when it is enabled
    // Compared as std::string, because comparing two const char* would compare addresses and not
    // the text.
    const bool column = std::string(c.control) == "spineditColumn";
    QLineEdit* edit = column ? form.controls().spineditColumn : form.controls().spineditRow;
    const OptionName name = column ? OptionName("Column") : OptionName("Row");

    // Selecting everything makes the first key replace the old count. With "\b3" the box goes from
    // "5" to empty to "3"; a box refilled the moment it became empty would end up with the 3
    // beside a 4.
    edit->setFocus();
    edit->selectAll();
    for (const char* key = c.typed; *key; ++key) {
        if (*key == '\b')
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, QString(QChar::fromLatin1(*key)));
    }
    // Checked before the box is left: the typed text stands untouched although a reader already
    // gets the mended value.
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.shownWhileTyping));
    EXPECT_EQ(form.text(name), QString::fromUtf8(c.answered));

    leave(form, edit, how);
    // The box can still be read after the dialog was closed, since closing only hides the dialog
    // and its controls live on.
    EXPECT_EQ(edit->text(), QString::fromUtf8(c.shownAfterLeaving));
    EXPECT_EQ(form.text(name), QString::fromUtf8(c.answered));
    EXPECT_TRUE(sink.boxes.empty());
    EXPECT_TRUE(sink.errorReports.empty());

    // what is stored at shutdown is the value answered
    form.FormDestroy();
    // Read through a new store with an empty fallback, so a value that was never written fails as
    // an empty text instead of passing by chance.
    EXPECT_EQ(SettingsStore().ReadTextValue(
                  QStringLiteral("formHTML"), QString::fromLatin1(column ? "Column" : "Row"), QString()),
        QString::fromUtf8(c.answered));
}

// Nine typed texts times five ways of leaving make 45 tests, so each text is tried against each
// way.
INSTANTIATE_TEST_SUITE_P(TypedAndLeft, FormHtmlCountReset,
    ::testing::Combine(
        ::testing::Values(CountReset { "spineditColumn", "\b3", "3", "3", "3" },
            CountReset { "spineditRow", "\b3", "3", "3", "3" }, CountReset { "spineditColumn", "\b", "", "4", "4" },
            CountReset { "spineditRow", "\b", "", "5", "5" }, CountReset { "spineditColumn", "x", "x", "4", "4" },
            CountReset { "spineditRow", "x", "x", "5", "5" },
            // the "5" is a number until the letter follows it
            CountReset { "spineditColumn", "5a", "5a", "4", "4" },
            // too large for 32 bits at the last digit
            CountReset { "spineditRow", "3000000000", "3000000000", "5", "5" },
            // a lone "-" is no number yet; the digit makes it one, clamped to 1
            CountReset { "spineditColumn", "-2", "-2", "1", "1" }),
        ::testing::Values(
            Leaving::OtherControl, Leaving::Return, Leaving::ExitButton, Leaving::CloseBox, Leaving::Escape)));

// Return is never pressed here, yet the reset values are already answered. The spinners have moved
// from their starting 5 and 4 to the same 4 and 5, so a step would start from the answered count.
TEST_F(FormHtmlTest, ResetCountIsWhatTheCatalogGets)
{
    TformHTML form(sink);
    form.show();
    selectPageMode(form, 1);
    typeOver(form.controls().spineditColumn, QStringLiteral("x"));
    typeOver(form.controls().spineditRow, QString());
    EXPECT_EQ(form.text("Column"), "4");
    EXPECT_EQ(form.text("Row"), "5");
    EXPECT_EQ(form.controls().updownColumn->position(), 4);
    EXPECT_EQ(form.controls().updownRow->position(), 5);
}

// Like CountReset but without a control, as each case is run in both count boxes.
struct TypedCount
{
    const char* typed;
    const char* shownWhileTyping;
    const char* answered; // what a reader gets, while typing and after
    const char* shownAfterLeaving;
};

void PrintTo(const TypedCount& c, std::ostream* os)
{
    *os << "typed \"" << c.typed << '"';
}

class FormHtmlCountRange : public FormHtmlTest, public ::testing::WithParamInterface<TypedCount>
{
};

// A count outside 1..100 is clamped: the catalog never gets a column or row count below 1.
TEST_P(FormHtmlCountRange, CountIsClampedToTheSpinnerRange)
{
    TformHTML form(sink);
    form.show();
    selectPageMode(form, 1);
    // Both boxes are tried in one dialog within one test; the trace adds the option's name to a
    // failure, which would otherwise not tell which box it was.
    for (const OptionName name : { OptionName("Column"), OptionName("Row") }) {
        SCOPED_TRACE(name);
        QLineEdit* edit = name == "Column" ? form.controls().spineditColumn : form.controls().spineditRow;
        typeOver(edit, QString::fromUtf8(GetParam().typed));
        // The reader is asked before the box is looked at, so the next check also shows that
        // reading a clamped value does not rewrite the text being typed: for "150" the answer is
        // 100 and the box still says 150.
        EXPECT_EQ(form.text(name), QString::fromUtf8(GetParam().answered));
        EXPECT_EQ(edit->text(), QString::fromUtf8(GetParam().shownWhileTyping));

        QTest::keyClick(edit, Qt::Key_Return); // editing finished
        EXPECT_EQ(edit->text(), QString::fromUtf8(GetParam().shownAfterLeaving));
        EXPECT_EQ(form.text(name), QString::fromUtf8(GetParam().answered));
        EXPECT_GE(form.integer(name), 1);
    }
    EXPECT_TRUE(form.isVisible()); // Return in a box does not close the dialog
    EXPECT_TRUE(sink.boxes.empty());
}

// The two edges, 1 and 100, must pass unchanged, and a value beyond each edge must come back to
// it.
INSTANTIATE_TEST_SUITE_P(TypedCounts, FormHtmlCountRange,
    ::testing::Values(TypedCount { "0", "0", "1", "1" }, TypedCount { "150", "150", "100", "100" },
        TypedCount { "1", "1", "1", "1" }, TypedCount { "100", "100", "100", "100" }));

// The minus is put in front of a digit already there, so the text never passes through a lone "-".
// The result "-5" is a number below the range and is clamped to 1, not reset to 4 as a text that
// is no number would be.
TEST_F(FormHtmlTest, NegativeCountIsAnsweredAsOne)
{
    TformHTML form(sink);
    form.show();
    QLineEdit* edit = form.controls().spineditColumn;
    typeOver(edit, QStringLiteral("5"));
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Minus); // a lone "-" would be reset; in front of a digit it is a number
    EXPECT_EQ(edit->text(), "-5");
    EXPECT_EQ(form.text("Column"), "1");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), "1");
}

TEST_F(FormHtmlTest, SpinnerArrowsStepWithinTheRangeAndWriteTheBox)
{
    TformHTML form(sink);
    form.show();
    const auto& ui = form.controls();

    ui.updownColumn->upButton()->click();
    EXPECT_EQ(ui.spineditColumn->text(), "6");
    // The arrow keys in the box step the same count as the spinner's buttons: 6, then 5, then 4.
    QTest::keyClick(ui.spineditColumn, Qt::Key_Down);
    QTest::keyClick(ui.spineditColumn, Qt::Key_Down);
    EXPECT_EQ(ui.spineditColumn->text(), "4");

    // At either end a step stays put; it does not wrap round to the other end.
    typeOver(ui.spineditColumn, QStringLiteral("100"));
    ui.updownColumn->upButton()->click();
    EXPECT_EQ(ui.spineditColumn->text(), "100");

    typeOver(ui.spineditColumn, QStringLiteral("1"));
    ui.updownColumn->downButton()->click();
    EXPECT_EQ(ui.spineditColumn->text(), "1");

    typeOver(ui.spineditColumn, QStringLiteral("250")); // out of range, then stepped
    ui.updownColumn->downButton()->click();
    // The typed 250 is first clamped to 100 and then stepped down, which gives 99 and not 249 or
    // 100.
    EXPECT_EQ(ui.spineditColumn->text(), "99");
}

TEST_F(FormHtmlTest, EveryOptionSurvivesARestart)
{
    // Every field away from its default; texts with the characters most likely to be lost.
    std::map<std::string, QString> expected;
    {
        // The first dialog lives in its own block, so it is gone before the second one loads.
        TformHTML form(sink);
        const auto& ui = form.controls();
        ui.editTitle->setText(QStringLiteral("旅の写真 <b>2024</b> & \"more\""));
        // Blanks at both ends would vanish if the text were trimmed on its way to the store or
        // back.
        ui.editComment->setText(QStringLiteral("  blanks kept  "));
        ui.updownColumn->setPositionAndText(12);
        ui.updownRow->setPositionAndText(7);
        ui.editIndexName->setText(QStringLiteral("katalog"));
        ui.editIndexExt->setText(QStringLiteral("htm"));
        ui.editMaintainerName->setText(QStringLiteral("山田 太郎"));
        ui.editMaintainerEmail->setText(QStringLiteral("taro@example.jp"));
        ui.memoHEADBlock->setPlainText(QStringLiteral("<meta name=\"a\">\n<style>td{}</style>"));
        ui.editBODYOption->setText(QStringLiteral("bgcolor=\"#ffffff\""));
        ui.editTABLEOption->setText(QStringLiteral("border=1"));
        ui.editTROption->setText(QStringLiteral("align=center"));
        ui.editTDOption->setText(QStringLiteral("width=100"));
        ui.memoImgHTML->setPlainText(QStringLiteral("<html>\n<!--**** IMAGE Insert ****-->\n</html>\n"));
        // Reading a plain text edit with toPlainText() turns a non-breaking space into an ordinary
        // blank, and trailing empty lines are easily dropped; this text would show either loss.
        ui.memoHeader->setPlainText(QStringLiteral("<p>ヘッダ\u00a0(nbsp)</p>\n\n"));
        ui.memoFooter->setPlainText(QStringLiteral("\nfooter"));
        form.setPageModeIndex(1);
        ui.radiogroupPageStyleItems->button(1)->setChecked(true);
        ui.spineditDisplaySize->setValue(1280);
        ui.comboboxSortOrder->setCurrentIndex(1);
        // Flipped instead of set to a fixed state, so each box leaves its default whichever way
        // that default is.
        for (QCheckBox* box : { ui.checkboxPageNum, ui.checkboxDirName, ui.checkboxCentering, ui.checkboxImgBorder,
                 ui.checkboxNewPage, ui.checkboxNoAlt, ui.checkboxImgHTML, ui.checkboxName, ui.checkboxFileSize,
                 ui.checkboxPictureSize, ui.checkboxNumbering, ui.checkboxDateTime, ui.checkboxLinkOriginal,
                 ui.checkboxDateTaken, ui.checkboxCamera, ui.checkboxTitle })
            box->setChecked(!box->isChecked());
        form.move(40, 50);

        // Keeps what the first dialog answers as the expected values. A field still on its default
        // would pass after the restart even if it were never stored, so it fails here; an HTML
        // option new to the table therefore needs a value set above.
        for (const OptionField* field : htmlFields()) {
            expected[std::string(field->name)] = form.optionText(*field);
            EXPECT_NE(form.optionText(*field), defaultText(*field)) << field->name;
        }
        // The texts went in with "\n" and are answered with "\r\n", the line end a reader must
        // expect from the multi-line boxes.
        EXPECT_EQ(expected["HEADBlock"], "<meta name=\"a\">\r\n<style>td{}</style>");
        EXPECT_EQ(expected["Header"], QStringLiteral("<p>ヘッダ\u00a0(nbsp)</p>\r\n\r\n"));
        // This call does the storing; hiding the dialog writes nothing.
        form.FormDestroy();
    }

    TformHTML restarted(sink);
    for (const OptionField* field : htmlFields())
        EXPECT_EQ(restarted.optionText(*field), expected[std::string(field->name)]) << field->name;
    EXPECT_EQ(restarted.controls().spineditColumn->text(), "12");
    EXPECT_EQ(restarted.controls().spineditRow->text(), "7");
    EXPECT_EQ(rowControlsEnabled(restarted), std::vector<bool>(4, true));
    // A stored place wins over centring on the screen.
    EXPECT_EQ(restarted.pos(), QPoint(40, 50));
    EXPECT_TRUE(sink.errorReports.empty());
}

struct StoredPageMode
{
    const char* stored;
    int index;
    bool rowControlsOn;
};

void PrintTo(const StoredPageMode& c, std::ostream* os)
{
    *os << "stored \"" << c.stored << '"';
}

class FormHtmlStoredPageMode : public FormHtmlTest, public ::testing::WithParamInterface<StoredPageMode>
{
};

// The row controls must be right straight after construction, with no click to trigger the change.
TEST_P(FormHtmlStoredPageMode, RadioGroupAndEnablingFollowTheLoad)
{
    writeStored(QStringLiteral("SingleMultiPage"), QString::fromLatin1(GetParam().stored));
    TformHTML form(sink);
    EXPECT_EQ(form.pageModeIndex(), GetParam().index);
    EXPECT_EQ(form.text("SingleMultiPage"), QString::number(GetParam().index));
    EXPECT_EQ(rowControlsEnabled(form), std::vector<bool>(4, GetParam().rowControlsOn));
}

// An index past the last button becomes the last one, so 5 gives 1. A negative one means no button
// is chosen: -3 gives -1, which is also what a reader gets, and the row controls stay off.
INSTANTIATE_TEST_SUITE_P(StoredIndexes, FormHtmlStoredPageMode,
    ::testing::Values(StoredPageMode { "0", 0, false }, StoredPageMode { "1", 1, true },
        StoredPageMode { "5", 1, true }, StoredPageMode { "-3", -1, false }));

// Mended silently during the load: empty names get their fixed texts back, 150 is clamped to 100,
// and "0x0A" is read as a hexadecimal number, giving 10.
TEST_F(FormHtmlTest, StoredValuesOutsideWhatTheBoxesHoldAreMended)
{
    writeStored(QStringLiteral("IndexName"), QString());
    writeStored(QStringLiteral("IndexExt"), QString());
    writeStored(QStringLiteral("Column"), QStringLiteral("150"));
    writeStored(QStringLiteral("Row"), QStringLiteral("0x0A"));
    TformHTML form(sink);
    EXPECT_EQ(form.controls().editIndexName->text(), "index");
    EXPECT_EQ(form.controls().editIndexExt->text(), "html");
    EXPECT_EQ(form.controls().spineditColumn->text(), "100");
    EXPECT_EQ(form.controls().spineditRow->text(), "10");
    EXPECT_TRUE(sink.errorReports.empty());
}

// The order's choice shows the stored order; a number that is no order is the order by name, as
// the run reads it, and is stored as that.
TEST_F(FormHtmlTest, TheOrderChoiceFollowsTheStoredOrder)
{
    const struct
    {
        const char* stored;
        int shown;
    } cases[] = { { "0", 0 }, { "1", 1 }, { "2", 2 }, { "3", 0 }, { "-1", 0 }, { "date", 0 } };
    // A new dialog for each row, because the stored order is looked at only when a dialog is
    // built.
    for (const auto& c : cases) {
        writeStored(QStringLiteral("SortOrder"), QString::fromLatin1(c.stored));
        TformHTML form(sink);
        EXPECT_EQ(form.controls().comboboxSortOrder->currentIndex(), c.shown) << c.stored;
        EXPECT_EQ(form.text("SortOrder"), QString::number(c.shown)) << c.stored;
        EXPECT_EQ(form.controls().comboboxSortOrder->itemText(c.shown),
            (QStringList { u"名前順"_qs, u"撮影日時順"_qs, u"ファイルの日時順"_qs }).at(c.shown));
    }
    EXPECT_TRUE(sink.errorReports.empty());
}

// Unlike 150, which is clamped, 40000 does not fit a signed 16-bit number (at most 32767) and
// stops the load with one report. Title was read before Column and is kept; Column keeps its
// default 5, and MaintainerName, which comes later, stays empty.
TEST_F(FormHtmlTest, CountBeyondSixteenBitsEndsTheLoadThere)
{
    writeStored(QStringLiteral("Title"), QStringLiteral("loaded before"));
    writeStored(QStringLiteral("Column"), QStringLiteral("40000"));
    writeStored(QStringLiteral("MaintainerName"), QStringLiteral("never loaded"));
    TformHTML form(sink);
    ASSERT_EQ(sink.errorReports.size(), 1u);
    EXPECT_EQ(sink.errorReports[0], QStringLiteral("範囲ﾁｪｯｸｴﾗｰ."));
    EXPECT_EQ(form.text("Title"), "loaded before");
    EXPECT_EQ(form.text("MaintainerName"), "");
    EXPECT_EQ(form.text("Column"), "5");
}

// Building the dialog creates the store file. If that file is gone at shutdown, FormDestroy() must
// neither create it again nor report an error.
TEST_F(FormHtmlTest, NothingIsStoredWhenTheStoreWentAway)
{
    {
        TformHTML form(sink);
        ASSERT_TRUE(storeExists()); // made at creation
        QFile::remove(storePath());
        form.controls().editTitle->setText(QStringLiteral("lost"));
        form.FormDestroy();
    }
    EXPECT_FALSE(storeExists());
    EXPECT_TRUE(sink.errorReports.empty());
}

// The same dialog object is shown again, so both the typed title and the chosen tab are still
// there.
TEST_F(FormHtmlTest, ClosingOnlyHidesAndKeepsTheValues)
{
    TformHTML form(sink);
    form.show();
    form.controls().pagecontrolHTML->setCurrentIndex(2);
    form.controls().editTitle->setText(QStringLiteral("kept"));
    form.controls().bitbtnExit->click();
    EXPECT_FALSE(form.isVisible());
    form.show();
    EXPECT_EQ(form.text("Title"), "kept");
    EXPECT_EQ(form.controls().pagecontrolHTML->currentIndex(), 2);
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    // nothing reaches the store before shutdown
    EXPECT_EQ(
        SettingsStore().ReadTextValue(QStringLiteral("formHTML"), QStringLiteral("Title"), QStringLiteral("none")),
        "none");
}

} // namespace
} // namespace orvinet::test
