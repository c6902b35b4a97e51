#pragma once

#include <QHash>
#include <QString>

#include "optiontable.h"

namespace orvinet {

// Where readers get option values, at the moment they need them. A window answers from its
// controls; the batch command and tests from a map. Values are in the store's text forms
// (flags "1"/"0", numbers in decimal, multi-line text joined by CR LF).
class OptionsSource
{
public:
    virtual ~OptionsSource() = default;
    virtual QString optionText(const OptionField& field) const = 0;

    QString text(OptionName name) const { return optionText(name.field()); }
    // Parsed by the integer conversion of text; raises Error for text that is not an integer.
    qint32 integer(OptionName name) const;
    // A flag is on when its text is a non-zero number.
    bool flag(OptionName name) const;
};

// Every option at its default until set. Used by the batch command and by tests.
class MapOptionsSource : public OptionsSource
{
public:
    QString optionText(const OptionField& field) const override;
    void set(OptionName name, const QString& value);

private:
    QHash<QString, QString> m_values;
};

} // namespace orvinet
