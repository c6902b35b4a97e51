#include "optiontable.h"

#include <cstdlib>

#include <QDir>

namespace orvinet {

const OptionField* findOptionField(QStringView name)
{
    for (const auto& field : kOptionFields) {
        if (QLatin1StringView(field.name.data(), qsizetype(field.name.size())) == name)
            return &field;
    }
    return nullptr;
}

const OptionField& optionField(std::string_view name)
{
    for (const auto& field : kOptionFields) {
        if (field.name == name)
            return field;
    }
    std::abort(); // a misspelt name in the program itself
}

QString optionName(const OptionField& field)
{
    return QString::fromLatin1(field.name.data(), qsizetype(field.name.size()));
}

QString sectionName(OptionSection section)
{
    return section == OptionSection::Main ? QStringLiteral("formMain") : QStringLiteral("formHTML");
}

QString defaultText(const OptionField& field)
{
    if (field.name == "Directory")
        return QDir::homePath();
    return QString::fromUtf8(field.defaultText.data(), qsizetype(field.defaultText.size()));
}

} // namespace orvinet
