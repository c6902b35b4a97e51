/*
 * Checks the small dialog that asks for a minimum image width and height. Text is typed into two
 * boxes, OK converts both, and only if both are valid integers are they written to the shared
 * ProgramValues, valuesAccepted emitted and the dialog hidden. Data flows one way, from the boxes
 * to the values, so reopening shows the last typed text. A signal spy counts the acceptances and
 * the recording sink captures the warning for bad input.
 */
#include <algorithm>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "dialogtestsupport.h"
#include "settings/programvalues.h"
#include "ui/formignoresizesetting.h"

namespace orvinet::test {
namespace {

// Holds the form ready for each test. The order of the members matters: the form is given the
// values and the spy is given the form, so each must be constructed before the one that uses it.
class IgnoreSizeTest : public DialogTest
{
protected:
    void type(const QString& x, const QString& y)
    {
        typeOver(form.controls().editX, x);
        typeOver(form.controls().editY, y);
    }

    // Both start at 200, which no accepted case uses, so an unchanged value is easy to tell from a
    // written one.
    ProgramValues values { .IgnoreX = 200, .IgnoreY = 200 };
    TformIgnoreSizeSetting form { sink, values };
    QSignalSpy accepted { &form, &TformIgnoreSizeSetting::valuesAccepted };
};

TEST_F(IgnoreSizeTest, OpensEmptyAtItsDesignedPlace)
{
    form.show();
    EXPECT_EQ(form.controls().editX->text(), "");
    EXPECT_EQ(form.controls().editY->text(), "");
    EXPECT_EQ(form.pos(), QPoint(263, 191));
    // The designed size, wider only when this machine's serif face needs more for the usage line.
    const QLabel* usage = form.controls().labelUsage;
    // The label's left offset is added twice, to leave the same margin on the right as on the
    // left.
    const int needed = usage->x() + usage->sizeHint().width() + usage->x();
    EXPECT_EQ(form.size(), QSize(std::max(412, needed), 123));
    EXPECT_EQ(form.windowTitle(), "Ignore Size Setting");
}

// The usage line is shown whole: its text fits the label, and the label fits the dialog.
TEST_F(IgnoreSizeTest, UsageLineIsShownWhole)
{
    form.show();
    const QLabel* usage = form.controls().labelUsage;
    EXPECT_EQ(usage->text(), "The Mivra ignores images which is smaller than following size.");
    const QSize needed = usage->sizeHint();
    EXPECT_GE(usage->width(), needed.width());
    EXPECT_GE(usage->height(), needed.height());
    EXPECT_TRUE(form.rect().contains(usage->geometry())) << usage->geometry().width();
    // it stays clear of the boxes below it
    EXPECT_LE(usage->geometry().bottom(), form.controls().editX->geometry().top());
}

// The two typed texts, whether OK accepts them, and the values expected afterwards. A refused case
// lists 200 and 200, the starting values.
struct Typed
{
    const char* x;
    const char* y;
    bool taken;
    qint32 ignoreX;
    qint32 ignoreY;
};

void PrintTo(const Typed& t, std::ostream* os)
{
    *os << "X \"" << t.x << "\" Y \"" << t.y << '"';
}

class IgnoreSizeOk : public IgnoreSizeTest, public ::testing::WithParamInterface<Typed>
{
};

// Both texts have to be converted before either value is written. With "100" and an empty height,
// IgnoreX must stay 200 although the width alone is valid.
TEST_P(IgnoreSizeOk, TakesBothIntegersOrNeither)
{
    form.show();
    type(QString::fromUtf8(GetParam().x), QString::fromUtf8(GetParam().y));
    form.controls().bitbtnOK->click();

    EXPECT_EQ(values.IgnoreX, GetParam().ignoreX);
    EXPECT_EQ(values.IgnoreY, GetParam().ignoreY);
    if (GetParam().taken) {
        EXPECT_EQ(accepted.count(), 1);
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(sink.boxes.empty());
    } else {
        EXPECT_EQ(accepted.count(), 0); // the menu is not refreshed
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(sink.boxes,
            (std::vector<RecordingMessageSink::Box> {
                { QStringLiteral("値が不正です！"), MessageKind::Warning, MessageButtons::Ok } }));
    }
    // the texts stay as typed either way
    EXPECT_EQ(form.controls().editX->text(), QString::fromUtf8(GetParam().x));
    EXPECT_EQ(form.controls().editY->text(), QString::fromUtf8(GetParam().y));
}

// "$10" is read as hexadecimal and gives 16, and zero and negative numbers are accepted.
// 2147483647 is the largest 32-bit integer, so one more is refused, as is "1O0", which contains
// the letter O.
INSTANTIATE_TEST_SUITE_P(TypedSizes, IgnoreSizeOk,
    ::testing::Values(Typed { "100", "80", true, 100, 80 }, Typed { "0", "-5", true, 0, -5 },
        Typed { "$10", "2147483647", true, 16, 2147483647 }, Typed { "", "", false, 200, 200 },
        Typed { "100", "", false, 200, 200 }, // the width alone is not taken
        Typed { "", "80", false, 200, 200 }, Typed { "1O0", "80", false, 200, 200 },
        Typed { "100", "2147483648", false, 200, 200 }));

// Return inside a box acts as OK here. The second round types other numbers and leaves with Esc,
// so IgnoreX must still be 120 and the signal count still 1.
TEST_F(IgnoreSizeTest, EnterPressesOkAndEscCancels)
{
    form.show();
    type(QStringLiteral("120"), QStringLiteral("90"));
    QTest::keyClick(form.controls().editY, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    EXPECT_EQ(values.IgnoreX, 120);
    EXPECT_FALSE(form.isVisible());

    form.show();
    type(QStringLiteral("1"), QStringLiteral("2"));
    QTest::keyClick(form.controls().editX, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(values.IgnoreX, 120);
    EXPECT_EQ(accepted.count(), 1);
}

// Cancelling discards nothing but the effect: the values stay at 200, while the boxes keep 300 and
// 400 for the next opening.
TEST_F(IgnoreSizeTest, CancelKeepsTheTypedTextsForTheNextOpening)
{
    form.show();
    type(QStringLiteral("300"), QStringLiteral("400"));
    form.controls().bitbtnCancel->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(values.IgnoreX, 200);
    EXPECT_EQ(values.IgnoreY, 200);
    EXPECT_EQ(accepted.count(), 0);

    form.show();
    EXPECT_EQ(form.controls().editX->text(), "300");
    EXPECT_EQ(form.controls().editY->text(), "400");
    form.close(); // the close box cancels too
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(values.IgnoreX, 200);
}

// IgnoreX is changed behind the dialog's back after OK. If opening the dialog filled the boxes
// from the values, editX would show 7 instead of 100.
TEST_F(IgnoreSizeTest, ReopeningAfterOkShowsTheTextsLastTyped)
{
    form.show();
    type(QStringLiteral("100"), QStringLiteral("80"));
    form.controls().bitbtnOK->click();
    values.IgnoreX = 7; // the boxes are never filled from the values
    form.show();
    EXPECT_EQ(form.controls().editX->text(), "100");
    EXPECT_EQ(form.controls().editY->text(), "80");
}

} // namespace
} // namespace orvinet::test
