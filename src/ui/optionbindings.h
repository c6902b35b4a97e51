#pragma once

#include <functional>

#include <QHash>
#include <QString>

#include "settings/optionsstore.h"
#include "settings/optionssource.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace orvinet {

// Which control of a window holds which option of its section. The window answers readers and
// takes loaded values through this one table; options of other sections answer their defaults
// and are not taken.
class OptionBindings : public OptionsSource, public OptionsTarget
{
public:
    explicit OptionBindings(OptionSection section);

    void bind(OptionName name, QLineEdit* edit);
    void bind(OptionName name, QPlainTextEdit* memo); // lines joined by CR LF
    void bind(OptionName name, QCheckBox* box); // "1" / "0"
    void bind(OptionName name, QAction* checkableItem); // "1" / "0"
    // An option held by something other than one control. An empty setter ignores loaded values.
    void bind(OptionName name, std::function<QString()> get, std::function<void(const QString&)> set);

    QString optionText(const OptionField& field) const override;
    void setOptionText(const OptionField& field, const QString& text) override;

private:
    struct Binding
    {
        std::function<QString()> get;
        std::function<void(const QString&)> set;
    };
    const Binding* bindingOf(const OptionField& field) const;

    OptionSection m_section;
    QHash<QString, Binding> m_bindings;
};

// A memo's text as typed, every line end as CR LF; and the other way round.
QString memoText(const QPlainTextEdit* memo);
void setMemoText(QPlainTextEdit* memo, const QString& text);

} // namespace orvinet
