/*
 * Lays out a fixed-size dialog at pixel positions and, on OK, parses its two boxes and writes them
 * straight into the ProgramValues it was given. The sink and the values are held by reference, so
 * both must outlive the dialog. Acceptance ends in accept(); Cancel, Esc and the close box all
 * meet in bitbtnCancelClick(), which writes nothing.
 */
#include "formignoresizesetting.h"

#include <algorithm>
#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "ui/widgetgeometry.h"
#include "settings/programvalues.h"
#include "base/integerconversion.h"
#include "base/messagesink.h"
#include "ui/dialogfonts.h"

namespace orvinet {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* result = new QLabel(text, parent);
    result->setObjectName(QString::fromLatin1(name));
    // The font comes before adjustSize(), which measures the text in whatever face is set at that
    // moment.
    result->setFont(serifFont(true));
    result->move(left, top);
    result->adjustSize();
    return result;
}

} // namespace

TformIgnoreSizeSetting::TformIgnoreSizeSetting(MessageSink& sink, ProgramValues& values, QWidget* parent)
    : QDialog(parent)
    , m_sink(sink)
    , m_values(values)
{
    setObjectName(QStringLiteral("formIgnoreSizeSetting"));
    setWindowTitle(QStringLiteral("Ignore Size Setting"));
    // CustomizeWindowHint drops the default title bar buttons, leaving just those named here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(windowFont());
    setFixedSize(412, 123);
    move(263, 191); // its place is never stored

    m_ui.labelUsage
        = placed(new QLabel(QStringLiteral("The Mivra ignores images which is smaller than following size."), this),
            "labelUsage", 8, 8, 388, 17);
    m_ui.labelUsage->setFont(serifFont(true));
    // Runs after the label has its font and the dialog its 412 pixels, since it measures the one
    // and may widen the other.
    fitUsageLine();
    m_ui.labelX = label(this, "labelX", QStringLiteral("X"), 24, 40);
    m_ui.editX = placed(new QLineEdit(this), "editX", 48, 40, 49, 25);
    m_ui.labelY = label(this, "labelY", QStringLiteral("Y"), 128, 40);
    m_ui.editY = placed(new QLineEdit(this), "editY", 144, 40, 49, 25);
    for (QLineEdit* box : { m_ui.editX, m_ui.editY })
        box->setFont(serifFont());

    m_ui.bitbtnOK
        = placed(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK(&O)"), this),
            "bitbtnOK", 152, 88, 89, 25);
    m_ui.bitbtnOK->setDefault(true);
    m_ui.bitbtnCancel = placed(
        new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel(&C)"), this),
        "bitbtnCancel", 272, 88, 105, 25);
    // Without auto-default, Enter still presses OK while Cancel has the focus.
    m_ui.bitbtnCancel->setAutoDefault(false);
    connect(m_ui.bitbtnOK, &QPushButton::clicked, this, &TformIgnoreSizeSetting::bitbtnOKClick);
    connect(m_ui.bitbtnCancel, &QPushButton::clicked, this, &TformIgnoreSizeSetting::bitbtnCancelClick);

    setTabOrder(m_ui.editX, m_ui.editY);
    setTabOrder(m_ui.editY, m_ui.bitbtnOK);
    setTabOrder(m_ui.bitbtnOK, m_ui.bitbtnCancel);
    m_ui.editX->setFocus();
}

void TformIgnoreSizeSetting::fitUsageLine()
{
    // The serif face the desktop picks may be wider or taller than the one the layout was drawn
    // for: the line grows to its text, and the dialog widens with it rather than cut it short.
    QLabel* usage = m_ui.labelUsage;
    const QSize needed = usage->sizeHint();
    usage->resize(std::max(usage->width(), needed.width()), std::max(usage->height(), needed.height()));
    // The left margin is repeated on the right: 8 + 388 + 8 = 404 fits within 412, while a 420
    // pixel line gives 436 and widens the dialog to that.
    const int width = usage->x() + usage->width() + usage->x();
    if (width > this->width())
        setFixedSize(width, height());
}

void TformIgnoreSizeSetting::bitbtnOKClick()
{
    // Both values are taken together or not at all, so the menu never shows a pair the user did
    // not confirm.
    const std::optional<qint32> x = tryParseInteger(m_ui.editX->text());
    const std::optional<qint32> y = tryParseInteger(m_ui.editY->text());
    if (!x || !y) {
        m_sink.showMessage(QStringLiteral("値が不正です！"), MessageKind::Warning, MessageButtons::Ok);
        // The dialog stays open with both texts as typed, ready to be corrected.
        return;
    }
    m_values.IgnoreX = *x;
    m_values.IgnoreY = *y;
    // Emitted after both assignments, so a directly connected slot reads the new pair.
    emit valuesAccepted();
    accept();
}

void TformIgnoreSizeSetting::bitbtnCancelClick()
{
    // The base class is named because the override of reject() calls this method; an unqualified
    // call would recurse without end.
    QDialog::reject();
}

void TformIgnoreSizeSetting::reject()
{
    bitbtnCancelClick(); // Esc and the close box
}

} // namespace orvinet
