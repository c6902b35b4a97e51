/*
 * Looks options up in the compiled-in table and converts its Latin-1 names and UTF-8 defaults to
 * QString.
 */
#include "optiontable.h"

#include <QDir>

namespace orvinet {

const OptionField* findOptionField(QStringView name)
{
    for (const auto& field : kOptionFields) {
        // The match is exact and case-sensitive: "drive" does not find Drive.
        if (QLatin1StringView(field.name.data(), qsizetype(field.name.size())) == name)
            return &field;
    }
    return nullptr;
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
    // The home folder is known only at run time, so the constexpr table holds "" here.
    if (field.name == optionField("Directory").name)
        return QDir::homePath();
    return QString::fromUtf8(field.defaultText.data(), qsizetype(field.defaultText.size()));
}

} // namespace orvinet
