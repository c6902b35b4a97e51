#pragma once

#include <string_view>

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

    QString text(std::string_view name) const { return optionText(optionField(name)); }
    // Parsed by the integer conversion of text; raises Error for text that is not an integer.
    qint32 integer(std::string_view name) const;
    // A flag is on when its text is a non-zero number.
    bool flag(std::string_view name) const;
};

// Every option at its default until set. Used by the batch command and by tests.
class MapOptionsSource : public OptionsSource
{
public:
    QString optionText(const OptionField& field) const override;
    void set(std::string_view name, const QString& value);
    void set(const OptionField& field, const QString& value);

private:
    QHash<QString, QString> m_values;
};

} // namespace orvinet
