#include "optionssource.h"

#include "base/integerconversion.h"

namespace orvinet {

qint32 OptionsSource::integer(std::string_view name) const
{
    return parseInteger(text(name));
}

bool OptionsSource::flag(std::string_view name) const
{
    return tryParseInteger(text(name)).value_or(0) != 0;
}

QString MapOptionsSource::optionText(const OptionField& field) const
{
    const auto it = m_values.constFind(optionName(field));
    return it != m_values.cend() ? *it : defaultText(field);
}

void MapOptionsSource::set(std::string_view name, const QString& value)
{
    set(optionField(name), value);
}

void MapOptionsSource::set(const OptionField& field, const QString& value)
{
    m_values.insert(optionName(field), value);
}

} // namespace orvinet
