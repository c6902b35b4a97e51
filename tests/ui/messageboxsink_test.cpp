// The boxes of the windowed program, looked at as they are built and shown, never run.

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "qtprinters.h"
#include "ui/messageboxsink.h"

namespace orvinet::test {
namespace {

// One kind of box and how it should look. When errorReport is true, kind and buttons are not used,
// because that box is made from its text alone.
struct BoxCase
{
    const char* name;
    MessageKind kind;
    MessageButtons buttons;
    bool errorReport;
    const char* caption;
    QMessageBox::Icon icon;
    const char* buttonText;
};

// Found by GoogleTest through the type's namespace; it prints the row's name in place of its raw
// bytes.
void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageBoxes : public ::testing::TestWithParam<BoxCase>
{
};

TEST_P(MessageBoxes, HaveTheirCaptionIconAndOneCentredButton)
{
    const BoxCase& c = GetParam();
    // Line breaks are kept; markup is shown as it is, never interpreted.
    const QString text = QStringLiteral("<b>一行目</b>\n(二行目).");
    // Both makers hand over ownership, so the box is destroyed at the end of the test even when an
    // ASSERT returns early.
    const std::unique_ptr<QMessageBox> box
        = c.errorReport ? makeErrorReportBox(text) : makeMessageBox(text, c.kind, c.buttons);

    EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(box->icon(), c.icon);
    EXPECT_EQ(box->text(), text);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    ASSERT_EQ(box->buttons().size(), 1);
    QAbstractButton* button = box->buttons().front();
    EXPECT_EQ(button->text(), QString::fromUtf8(c.buttonText));
    EXPECT_EQ(box->defaultButton(), button);

    box->show(); // not run: nothing waits on it
    // The layout and the window frame have their final sizes only once the box is on screen, so
    // the measurements come after this wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    // mapTo turns the button's centre into the box's coordinates. One pixel of difference is
    // allowed for whole-number rounding: the centre of a rectangle 80 wide is 39, while half its
    // width is 40.
    const int buttonMiddle = button->mapTo(box.get(), button->rect().center()).x();
    EXPECT_LE(std::abs(buttonMiddle - box->width() / 2), 1) << "the button stands in the middle of its row";
    const QRect screen = box->screen()->geometry();
    const QRect frame = box->frameGeometry();
    // The frame is centred on the screen by size: 400 wide on a screen of 1920 starts at 760. A
    // box larger than the screen would give a negative result, so it starts at 0 and keeps its top
    // left corner visible.
    EXPECT_EQ(frame.topLeft(),
        QPoint(std::max(0, (screen.width() - frame.width()) / 2), std::max(0, (screen.height() - frame.height()) / 2)));
    box->hide();
}

INSTANTIATE_TEST_SUITE_P(Kinds, MessageBoxes,
    ::testing::Values(
        BoxCase { "WarningOk", MessageKind::Warning, MessageButtons::Ok, false, "警告", QMessageBox::Warning, "OK" },
        BoxCase {
            "WarningYes", MessageKind::Warning, MessageButtons::Yes, false, "警告", QMessageBox::Warning, "はい(&Y)" },
        BoxCase { "InformationOk", MessageKind::Information, MessageButtons::Ok, false, "情報",
            QMessageBox::Information, "OK" },
        BoxCase { "ErrorReport", MessageKind::Warning, MessageButtons::Ok, true, "Orvinet 2.0J", QMessageBox::Critical,
            "OK" }),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// Each box has a single button, and Esc has to lead to that one, in the plain message and in the
// error report alike.
TEST(MessageBoxKeys, OkIsAlsoTakenByEsc)
{
    const auto box = makeMessageBox(QStringLiteral("text"), MessageKind::Warning, MessageButtons::Ok);
    EXPECT_EQ(box->escapeButton(), box->buttons().front());
    const auto report = makeErrorReportBox(QStringLiteral("text"));
    EXPECT_EQ(report->escapeButton(), report->buttons().front());
}

} // namespace
} // namespace orvinet::test
