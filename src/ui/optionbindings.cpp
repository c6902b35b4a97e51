/*
 * Maps option names to pairs of functions that read and write the control holding the option. The
 * bind overloads for controls wrap the control in two lambdas and forward to the general one,
 * which stores them; optionText and setOptionText both find them through bindingOf. The lambdas
 * keep plain pointers, so the controls must still exist whenever an option is read or set.
 */
#include "optionbindings.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>

#include "base/integerconversion.h"

namespace orvinet {

QString memoText(const QPlainTextEdit* memo)
{
    // The raw text: the plain-text form would turn non-breaking spaces of the user's HTML into
    // blanks.
    const QString text = memo->document()->toRawText();
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // Raw text marks a paragraph end with U+2029 and a line break inside a paragraph with
        // U+2028. Each grows to two characters, so the result can outgrow the reserved size, which
        // is only a start.
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            result += QStringLiteral("\r\n");
        else
            result += c;
    }
    return result;
}

void setMemoText(QPlainTextEdit* memo, const QString& text)
{
    QString lines = text;
    // "a\r\nb" becomes "a\nb", which the memo holds as two paragraphs, and memoText turns it back
    // into "a\r\nb".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memo->setPlainText(lines);
}

OptionBindings::OptionBindings(OptionSection section)
    : m_section(section)
{ }

void OptionBindings::bind(OptionName name, QLineEdit* edit)
{
    bind(
        name, [edit] { return edit->text(); }, [edit](const QString& text) { edit->setText(text); });
}

void OptionBindings::bind(OptionName name, QPlainTextEdit* memo)
{
    bind(
        name, [memo] { return memoText(memo); }, [memo](const QString& text) { setMemoText(memo, text); });
}

void OptionBindings::bind(OptionName name, QCheckBox* box)
{
    // Text that is not a number counts as 0 and clears the box, while any nonzero number ticks it
    // and is read back as "1".
    bind(
        name, [box] { return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); },
        [box](const QString& text) { box->setChecked(tryParseInteger(text).value_or(0) != 0); });
}

void OptionBindings::bind(OptionName name, QAction* checkableItem)
{
    bind(
        name, [checkableItem] { return checkableItem->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); },
        [checkableItem](const QString& text) { checkableItem->setChecked(tryParseInteger(text).value_or(0) != 0); });
}

void OptionBindings::bind(OptionName name, std::function<QString()> get, std::function<void(const QString&)> set)
{
    // Binding a name again replaces the earlier entry. The key leaves out the section, which is
    // why bindingOf compares that first.
    m_bindings.insert(optionName(name.field()), Binding { std::move(get), std::move(set) });
}

const OptionBindings::Binding* OptionBindings::bindingOf(const OptionField& field) const
{
    if (field.section != m_section)
        return nullptr;
    const auto it = m_bindings.constFind(optionName(field));
    // The pointer leads into the hash and holds only until the next bind.
    return it != m_bindings.cend() ? &*it : nullptr;
}

QString OptionBindings::optionText(const OptionField& field) const
{
    const Binding* binding = bindingOf(field);
    return binding ? binding->get() : defaultText(field);
}

void OptionBindings::setOptionText(const OptionField& field, const QString& text)
{
    const Binding* binding = bindingOf(field);
    // Calling an empty std::function throws, hence the test. The getter is called without one, so
    // each binding needs a getter.
    if (binding && binding->set)
        binding->set(text);
}

} // namespace orvinet
