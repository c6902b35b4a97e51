/*
 * Turns option texts into numbers and flags on each call, through the optionText a subclass
 * supplies.
 */
#include "optionssource.h"

#include "base/integerconversion.h"

namespace orvinet {

qint32 OptionsSource::integer(OptionName name) const
{
    return parseInteger(text(name));
}

bool OptionsSource::flag(OptionName name) const
{
    // Text that does not parse counts as off instead of raising.
    return tryParseInteger(text(name)).value_or(0) != 0;
}

QString MapOptionsSource::optionText(const OptionField& field) const
{
    const auto it = m_values.constFind(optionName(field));
    // An empty text that was set still hides the default.
    return it != m_values.cend() ? *it : defaultText(field);
}

void MapOptionsSource::set(OptionName name, const QString& value)
{
    m_values.insert(optionName(name.field()), value);
}

} // namespace orvinet
